#pragma once
// Pointer events of the user interface and the interface of what receives them.
//
// The event system sends each event to the topmost raycast-target graphic under the
// pointer and from there up the hierarchy to the nearest component that handles that
// kind of event, so a button's own child image or label does not swallow its click.
//   PointerDown  the finger went down (nearest Down handler);
//   PointerUp    it went up or was cancelled (to whatever received its PointerDown);
//   PointerClick it went up over the same click handler it went down on, without a drag;
//   BeginDrag / Drag / EndDrag  it moved further than the drag threshold, each move after
//                that, and its release (to the nearest Drag handler at the press).
#include "platform/core/Math.h"

namespace shift::platform {

class SceneObject;

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Name of an event type ("PointerDown", ...) for log lines.
const char* pointerEventName(PointerEventType type);

struct PointerEventData {
  // Finger id (0 is also the mouse).
  int pointerId = 0;
  // Screen pixels, origin bottom-left.
  Vec2 position{0};
  // Movement since the previous frame.
  Vec2 delta{0};
  // Where the finger went down.
  Vec2 pressPosition{0};
  // True between BeginDrag and EndDrag.
  bool dragging = false;
  // The raycast target hit at the press and the one under the pointer now (may be null).
  SceneObject* pressedObject = nullptr;
  SceneObject* currentObject = nullptr;
};

// Mixed into components (built-in controls or game behaviours) that take pointer events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // True when this component takes events of that type (events bubble past it otherwise).
  virtual bool handlesPointer(PointerEventType type) const = 0;
  // Receives one event.
  virtual void onPointer(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace shift::platform
