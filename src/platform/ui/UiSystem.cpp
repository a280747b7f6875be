/*
 * Builds one scene's list of drawable interface graphics and uses that same list to find what a
 * touch hits. refresh sorts the root canvases, walk appends their graphics back to front, and
 * applyLooks then tints those of held or hovered controls. raycast reads the list from its end, so
 * its answer is only as fresh as the last refresh. routePointers refreshes before handling touches
 * and keeps one Pointer slot per finger, so moves and releases go to the handlers found at the
 * press. Keyboard and pad focus is handed to focus_.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace shift::platform {
namespace {

// pathOf fills an array of this fixed size, so its climb through the parents stops after this many
// levels.
constexpr int kMaxDepth = 64;
// A held control's pictures keep this much of their colour, and the control shrinks to this
// size about its centre: it reads as pushed in. A hovered control's pictures move this far
// toward white.
constexpr float kPressedShade = 0.68f;
// A corner 100 pixels from the centre is drawn 94 pixels from it.
constexpr float kPressedScale = 0.94f;
constexpr float kHoverLift = 0.2f;

// An object without a parent takes its place from the scene's list of roots. The result is -1 when
// the transform is not in the list searched.
int indexAmongSiblings(const Transform& t) {
  if (const Transform* parent = t.parent()) {
    const auto& list = parent->children();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == &t) return static_cast<int>(i);
    return -1;
  }
  const auto& roots = t.object().scene().roots();
  for (size_t i = 0; i < roots.size(); ++i)
    if (&roots[i]->transform() == &t) return static_cast<int>(i);
  return -1;
}

// Collects indices from the object upward, then reverses them so the root comes first: the third
// child of the second root gives 1, 2. Only the first depth entries of path are set.
int pathOf(const Transform& t, std::array<int, kMaxDepth>& path) {
  int depth = 0;
  for (const Transform* p = &t; p && depth < kMaxDepth; p = p->parent()) path[static_cast<size_t>(depth++)] = indexAmongSiblings(*p);
  std::reverse(path.begin(), path.begin() + depth);
  return depth;
}

// Scene order (depth first) of two objects.
bool hierarchyBefore(const Transform& a, const Transform& b) {
  std::array<int, kMaxDepth> pa, pb;
  int da = pathOf(a, pa), db = pathOf(b, pb);
  // A parent's path is a prefix of its child's, so the parent sorts first: 1, then 1 2, then 2.
  return std::lexicographical_compare(pa.begin(), pa.begin() + da, pb.begin(), pb.begin() + db);
}

bool drawsBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return hierarchyBefore(a->transform(), b->transform());
}

// The nearest component at or above o that takes events of this type.
Component* findHandler(SceneObject* o, PointerEventType type) {
  // Components are asked in order on each object before moving to its parent, and disabled ones
  // are passed over, so a handler further up can still take the event. A null object gives
  // nullptr, which lets callers pass a missed hit straight in.
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->object().components()) {
      if (!c->isActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && h->handlesPointer(type)) return c.get();
    }
  return nullptr;
}

// The target was chosen at the press, perhaps many frames ago. It is checked again here because it
// may since have gone, been disabled or stopped taking this type.
void send(const Ref<Component>& target, PointerEventType type, const PointerEventData& data) {
  Component* c = target.getOrNull();
  if (!c || !c->isActiveAndEnabled()) return;
  auto* h = dynamic_cast<PointerHandler*>(c);
  if (!h || !h->handlesPointer(type)) return;
  Scene::guarded(*c, pointerEventName(type), [&] { h->onPointer(type, data); });
}

// Held by a finger, or by the key or pad button of the action it shows.
bool shownHeld(const Selectable& control) {
  return control.isPressed() || (!control.showsAction.empty() && Actions::held(control.showsAction));
}

bool inside(const UiElement& e, Vec2 p) {
  RectTransform* rt = e.graphic->rectTransform();
  if (!rt) return false;
  // The point is brought into the rectangle's own space, so turned and scaled elements are tested
  // by their real shape.
  Vec2 local = Vec2(rt->transform().inverseTransformPoint(Vec3(p, 0)));
  return rt->rect().contains(local);
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  // clear() keeps a vector's capacity, so refresh refills the same memory frame after frame unless
  // the interface outgrows it.
  canvases_.reserve(16);
  order_.reserve(16);
  elements_.reserve(128);
}

UiSystem* UiSystem::current() {
  if (!Engine::hasCurrent()) return nullptr;
  return Engine::current().activeScene().system<UiSystem>();
}

void UiSystem::addCanvas(Canvas& canvas) {
  // A canvas listed twice would have its graphics drawn twice, so adding it again does nothing.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UiSystem::addEventSystem(EventSystem& eventSystem) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), &eventSystem) == eventSystems_.end())
    eventSystems_.push_back(&eventSystem);
}

void UiSystem::removeEventSystem(EventSystem& eventSystem) {
  eventSystems_.erase(std::remove(eventSystems_.begin(), eventSystems_.end(), &eventSystem), eventSystems_.end());
}

// The earliest added system wins; when it is removed, the next in the list takes over.
EventSystem* UiSystem::eventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

void UiSystem::refresh() {
  order_.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) order_.push_back(c);
  // Insertion sort: stable, in place, and the list is short and nearly sorted frame to frame.
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && drawsBefore(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  elements_.clear();
  for (Canvas* c : order_) {
    // Layout must come before the walk, which reads the rectangles to compute corners. The looks
    // come last because the hover test raycasts against the finished list.
    c->applyLayout();
    walk(c->object(), *c, 1, true, {});
  }
  applyLooks();
}

void UiSystem::applyLooks() {
  hovered_ = nullptr;
  // Only a mouse at rest over the screen hovers: a finger is never anywhere between touches.
  if (Input::mouseHovers() && !Input::getMouseButton(0)) {
    if (Graphic* hit = raycast(Vec2(Input::mousePosition()))) {
      // The hovered control is the one that would receive a press here. If the nearest taker of
      // PointerDown is not a Selectable, nothing is hovered.
      auto* control = dynamic_cast<Selectable*>(findHandler(&hit->object(), PointerEventType::PointerDown));
      if (control && control->isInteractable()) hovered_ = control;
    }
  }
  for (UiElement& e : elements_) {
    // walk records no slider as a control, so a slider may become hovered_ without its own
    // graphics lightening.
    if (!e.control) continue;
    if (shownHeld(*e.control))
      e.look = UiElement::Look::Pressed;
    else if (e.control == hovered_)
      e.look = UiElement::Look::Hovered;
    // The look is recorded on every graphic of the control, but only images are tinted; text keeps
    // its colour.
    if (e.look == UiElement::Look::Normal || !componentAs<Image>(e.graphic)) continue;
    // This is the list's copy of the colour, rebuilt by each refresh. Tinting the graphic's own
    // colour would darken it further every frame.
    Color& c = e.color;
    if (e.look == UiElement::Look::Pressed) {
      c.r *= kPressedShade;
      c.g *= kPressedShade;
      c.b *= kPressedShade;
    } else {
      // Each channel covers a fifth of its distance to 1: 0.5 becomes 0.6, and 1 stays 1.
      c.r += (1 - c.r) * kHoverLift;
      c.g += (1 - c.g) * kHoverLift;
      c.b += (1 - c.b) * kHoverLift;
    }
  }
}

// alpha, blocks and scope are passed by value, so what an object changes reaches its descendants
// but not its siblings. An inactive object ends the walk for its whole subtree.
void UiSystem::walk(SceneObject& o, Canvas& root, float alpha, bool blocks, ControlScope scope) {
  if (!o.activeInHierarchy()) return;
  // refresh has already laid out the root. Every other rectangle is laid out here, before its
  // corners are taken and before its children, which are placed within it. A disabled nested
  // canvas drops everything below it.
  if (&o != &root.object()) {
    if (Canvas* nested = o.getComponent<Canvas>(); nested && !nested->enabled()) return;
    if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
  }
  for (auto& c : o.components()) {
    auto* group = componentAs<CanvasGroup>(c.get());
    if (!group || !group->enabled()) continue;
    // Opacities multiply: a group at 0.5 inside another at 0.5 leaves 0.25. Once a group turns
    // raycasts off, no group further down can turn them back on.
    alpha *= math::clamp01(group->alpha);
    blocks = blocks && group->blocksRaycasts;
  }
  // A slider is dragged, not pushed: it keeps its look so the handle stays under the finger.
  if (auto* control = o.getComponent<Selectable>();
      control && control->isInteractable() && !componentAs<Slider>(control)) {
    // An inner control replaces the outer one for its subtree. A control that is not interactable
    // leaves the outer one in force.
    scope.control = control;
    if (auto* rt = o.getComponent<RectTransform>()) scope.centre = o.transform().transformPoint(Vec3(rt->rect().center(), 0));
    else scope.centre = o.transform().position();
  }
  for (auto& c : o.components()) {
    auto* g = componentAs<Graphic>(c.get());
    if (!g || !g->enabled()) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    UiElement e;
    e.graphic = g;
    e.canvas = &root;
    Rect r = rt->rect();
    const Transform& t = o.transform();
    e.corners = {t.transformPoint({r.xMin(), r.yMin(), 0}), t.transformPoint({r.xMin(), r.yMax(), 0}),
                 t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.yMin(), 0})};
    e.color = g->color;
    e.color.a *= alpha;
    e.blocksRaycasts = blocks;
    e.control = scope.control;
    // Held controls sink toward their centre; the hit test keeps the unsunk rectangle, so a
    // finger at the rim stays on the control.
    if (scope.control && shownHeld(*scope.control))
      for (Vec3& p : e.corners) p = scope.centre + (p - scope.centre) * kPressedScale;
    elements_.push_back(e);
  }
  for (Transform* child : o.transform().children()) walk(child->object(), root, alpha, blocks, scope);
}

Graphic* UiSystem::raycast(Vec2 screen) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const UiElement& e = *it;
    // Handlers earlier in this frame may have switched things off since the refresh.
    if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.graphic->isActiveAndEnabled() || !e.canvas->enabled())
      continue;
    if (inside(e, screen)) return e.graphic;
  }
  return nullptr;
}

// Free slots carry the id -1, so pointer(-1) finds an unused one.
UiSystem::Pointer* UiSystem::pointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// Forgets the presses without sending PointerUp or EndDrag. A finger still down then has no slot,
// and its events are ignored until it begins a new touch.
void UiSystem::releaseAll() {
  for (Pointer& p : pointers_) p = Pointer{};
}

void UiSystem::routePointers() {
  EventSystem* es = eventSystem();
  if (!es || !es->isActiveAndEnabled() || !es->hasActiveModule()) {
    releaseAll();
    return;
  }
  if (Input::touchCount() == 0) return;
  refresh();
  const float threshold = static_cast<float>(std::max(0, es->dragThreshold));
  for (const Touch& t : Input::touches()) {
    PointerEventData data;
    data.pointerId = t.fingerId;
    data.position = t.position;
    data.delta = t.deltaPosition;
    data.pressPosition = t.pressPosition;

    if (t.phase == TouchPhase::Began) {
      // A slot still holding this finger's id is reused before a free one is taken, so one id
      // never occupies two slots. With all ten in use, the touch is ignored.
      Pointer* p = pointer(t.fingerId);
      if (!p) p = pointer(-1);
      if (!p) continue;
      Graphic* hit = raycast(t.position);
      SceneObject* o = hit ? &hit->object() : nullptr;
      Input::setTouchOverUi(t.fingerId, o != nullptr);
      *p = Pointer{};
      p->id = t.fingerId;
      p->pressed = o;
      p->pressPosition = t.position;
      data.pressedObject = data.currentObject = o;
      // Each type looks for its own handler, so a press on a button inside a draggable panel can
      // send the click to the button and the drag to the panel.
      p->down = findHandler(o, PointerEventType::PointerDown);
      p->up = findHandler(o, PointerEventType::PointerUp);
      p->click = findHandler(o, PointerEventType::PointerClick);
      p->drag = findHandler(o, PointerEventType::Drag);
      send(p->down, PointerEventType::PointerDown, data);
      continue;
    }

    Pointer* p = pointer(t.fingerId);
    if (!p) continue;
    data.pressedObject = p->pressed.getOrNull();
    data.dragging = p->dragging;
    if (t.phase == TouchPhase::Moved && p->drag) {
      // Distance is measured from the press, not from the last move: with a threshold of 10, two
      // moves of 6 in one direction start the drag on the second. BeginDrag is followed by Drag in
      // the same frame.
      if (!p->dragging && glm::length(t.position - p->pressPosition) >= threshold) {
        p->dragging = data.dragging = true;
        send(p->drag, PointerEventType::BeginDrag, data);
      }
      if (p->dragging) send(p->drag, PointerEventType::Drag, data);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Graphic* hit = raycast(t.position);
      data.currentObject = hit ? &hit->object() : nullptr;
      send(p->up, PointerEventType::PointerUp, data);
      // The release must resolve to the same click handler as the press, though it may land on
      // another child of it. A started drag or a cancelled touch gives no click.
      if (t.phase == TouchPhase::Ended && !p->dragging && p->click &&
          findHandler(data.currentObject, PointerEventType::PointerClick) == p->click.getOrNull())
        send(p->click, PointerEventType::PointerClick, data);
      if (p->dragging) {
        data.dragging = false;
        send(p->drag, PointerEventType::EndDrag, data);
      }
      *p = Pointer{};
    }
  }
}

void UiSystem::navigate() {
  EventSystem* es = eventSystem();
  if (!es || !es->isActiveAndEnabled() || !es->hasActiveModule()) return;
  focus_.navigate(*this);
}

// routePointers skips its refresh on frames without touches, so the list is also rebuilt here for
// each frame.
void UiSystem::lateFrame(float) { refresh(); }

void UiSystem::beginGui() { Gui::beginFrame(); }

void UiSystem::endGui() {
  // Over everything else the frame draws, so a dialog's own drawing cannot hide it.
  focus_.drawFocus();
  Gui::endFrame();
}

}  // namespace shift::platform
