/*
 * Start records the image's own alpha as the target, and Update scales it by the share of fadeTime
 * gone until that share reaches 1.
 */
#include "game/flow/fademe.h"

#include <algorithm>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"

namespace shift::game {

using platform::Image;
using platform::Time;

SHIFT_REGISTER(fademe) { r.field<&fademe::fadeTime>("fadeTime"); }

void fademe::Start() {
  Image* image = getComponent<Image>();
  if (!image) return;
  targetAlpha_ = image->color.a;
  elapsed_ = 0;
  fading_ = true;
  // Without a positive fadeTime the image keeps its full alpha from the start.
  image->color.a = fadeTime > 0 ? 0.0f : targetAlpha_;
}

void fademe::Update() {
  if (!fading_) return;
  Image* image = getComponent<Image>();
  if (!image) {
    fading_ = false;
    return;
  }
  elapsed_ += Time::unscaledDeltaTime();
  float t = fadeTime > 0 ? std::min(1.0f, elapsed_ / fadeTime) : 1.0f;
  // With a target of 0.8 and 0.25 of 0.5 seconds gone, t is 0.5 and the alpha 0.4.
  image->color.a = targetAlpha_ * t;
  if (t >= 1) fading_ = false;
}

}  // namespace shift::game
