#pragma once
// Pointer events bound to methods, on any element: per event type, method bindings from
// the scene data, plus entries that code appends at run time (each with bindings and
// code callbacks that receive the pointer data). The trigger takes only the event
// types it has bindings or entries for; other events pass on to its ancestors.
#include <functional>
#include <vector>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {

class EventTrigger : public Component, public PointerHandler {
  SHIFT_CLASS(EventTrigger, Component)

 public:
  struct Entry {
    PointerEventType eventID = PointerEventType::PointerDown;
    // Methods called, in order, for each event of this type.
    List<MethodBinding> callback;
    // Code callbacks called after them.
    std::vector<std::function<void(const PointerEventData&)>> listeners;

    // Adds a code callback.
    void addListener(std::function<void(const PointerEventData&)> f) { listeners.push_back(std::move(f)); }
  };

  // Bindings set by the scene data, one list per event type.
  List<MethodBinding> pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;
  // Entries added by code, called after the scene data's bindings in the order added.
  List<Entry> triggers;

  // Appends an entry for the event type and returns it.
  Entry& addEntry(PointerEventType type);
  // Appends an entry that calls f for the event type.
  Entry& addListener(PointerEventType type, std::function<void(const PointerEventData&)> f);

  bool handlesPointer(PointerEventType type) const override;
  void onPointer(PointerEventType type, const PointerEventData& data) override;

 private:
  const List<MethodBinding>& bindingsFor(PointerEventType type) const;
};

}  // namespace shift::platform
