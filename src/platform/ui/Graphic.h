#pragma once
// Something a canvas draws in its element's rectangle (an image or a text), and what
// the pointer hits: a graphic with raycastTarget set catches the pointer where it is
// drawn and hides what lies under it from the pointer.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class RectTransform;

class Graphic : public Component {
  SHIFT_CLASS(Graphic, Component)

 public:
  // Tint (multiplied by the canvas groups' opacity when drawn).
  Color color;
  // True: the pointer hits this graphic.
  bool raycastTarget = true;

  // The element's rectangle, or nullptr when the object has none (then it is neither drawn nor hit).
  RectTransform* rectTransform() const;

 protected:
  Graphic() = default;
};

}  // namespace shift::platform
