#pragma once
// A picture in the element's rectangle: a sprite by name, tinted, optionally filled
// only in part (a progress bar or gauge).
#include <string>

#include "platform/ui/Graphic.h"

namespace shift::platform {

class Image : public Graphic {
  SHIFT_CLASS(Image, Graphic)

 public:
  enum class FillMethod { None, Horizontal, Vertical };

  // Sprite name (a texture in content/); empty draws a plain coloured rectangle.
  std::string sprite;
  // None draws the whole sprite; Horizontal and Vertical draw the fillAmount part of it.
  FillMethod fillMethod = FillMethod::None;
  // Drawn fraction, 0..1; written through setFillAmount, which clamps.
  float fillAmount = 1;
  // 0 fills from the left (bottom), 1 from the right (top).
  int fillOrigin = 0;

  // Sets the fill amount clamped to [0, 1].
  void setFillAmount(float value);
  // Changes the sprite.
  void setSprite(std::string name) { sprite = std::move(name); }

  // Clamps a fill amount that came from the scene data.
  void Awake() override;
};

}  // namespace shift::platform
