/*
 * Dispatches pointer events to bound methods and code callbacks. For one event type, onPointer()
 * runs the scene data's bindings first, then each matching entry in the order added, its bindings
 * before its listeners. handlesPointer() looks at the same two sources, so a type with neither is
 * not claimed.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Bindings.h"

namespace shift::platform {

SHIFT_REGISTER(EventTrigger) {
  r.field<&EventTrigger::pointerDown>("pointerDown");
  r.field<&EventTrigger::pointerUp>("pointerUp");
  r.field<&EventTrigger::pointerClick>("pointerClick");
  r.field<&EventTrigger::beginDrag>("beginDrag");
  r.field<&EventTrigger::drag>("drag");
  r.field<&EventTrigger::endDrag>("endDrag");
}

const List<MethodBinding>& EventTrigger::bindingsFor(PointerEventType type) const {
  switch (type) {
    case PointerEventType::PointerDown: return pointerDown;
    case PointerEventType::PointerUp: return pointerUp;
    case PointerEventType::PointerClick: return pointerClick;
    case PointerEventType::BeginDrag: return beginDrag;
    case PointerEventType::Drag: return drag;
    case PointerEventType::EndDrag: return endDrag;
  }
  // Reached only by a value that matches no case above; it gets the pointerDown list.
  return pointerDown;
}

EventTrigger::Entry& EventTrigger::addEntry(PointerEventType type) {
  triggers.push_back(Entry{type, {}, {}});
  return triggers.back();
}

EventTrigger::Entry& EventTrigger::addListener(PointerEventType type,
                                               std::function<void(const PointerEventData&)> f) {
  Entry& e = addEntry(type);
  e.addListener(std::move(f));
  return e;
}

bool EventTrigger::handlesPointer(PointerEventType type) const {
  if (!bindingsFor(type).empty()) return true;
  // An entry counts even while its callback and listeners are empty, so addEntry() alone makes the
  // trigger claim that type.
  for (const Entry& e : triggers)
    if (e.eventID == type) return true;
  return false;
}

void EventTrigger::onPointer(PointerEventType type, const PointerEventData& data) {
  const char* what = pointerEventName(type);
  invokeBindings(*this, what, bindingsFor(type));
  // Index loops: a callback may add entries.
  for (size_t i = 0; i < triggers.size(); ++i) {
    // The size is read again on each pass, so an entry of this type appended by a callback still
    // runs for the current event.
    if (triggers[static_cast<long>(i)].eventID != type) continue;
    invokeBindings(*this, what, triggers[static_cast<long>(i)].callback);
    for (size_t j = 0; j < triggers[static_cast<long>(i)].listeners.size(); ++j)
      Scene::guarded(*this, what, [&] { triggers[static_cast<long>(i)].listeners[j](data); });
  }
}

}  // namespace shift::platform
