#pragma once
// AttackerMarker: the HUD's arrow toward whoever last shot the player's car from off the screen.
// Every frame it looks at the recent hits of the active cars of `cars` (each attacker's latest,
// CarScript.recentHits) and takes the newest of the last `showSeconds` whose attacker (or, once
// it is gone, the place its shot came from) lies outside the main camera's view, so one enemy
// firing from the screen does not hide the one behind. The `arrow` stands on the screen's edge, `margin`
// canvas units in, on the line from the centre toward the attacker, and points at it; an
// attacker behind the camera shows at the bottom edge of its side. Over the last `fadeSeconds`
// the arrow fades out. An attacker on the screen, no hit yet, or no camera hides the arrow.
//
// Scene layout it counts on: `arrow` is an Image on an element anchored at the middle of a
// full-screen element (its parent), drawn pointing up.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Image;
}

namespace shift::game {

class CarScript;

class AttackerMarker : public platform::Behaviour {
  SHIFT_CLASS(AttackerMarker, platform::Behaviour)

 public:
  platform::List<platform::Ref<CarScript>> cars;  // the player's cars whose hits it shows
  platform::Ref<platform::Image> arrow;           // the arrow, drawn pointing up
  float showSeconds = 3;                          // how long a hit is marked
  float fadeSeconds = 1;                          // the end of that time, fading out
  float margin = 70;                              // from the screen's edge, canvas units
  bool shown = false;                             // the arrow is up (read-only)
  float pointing = 0;                             // its turn, degrees counter-clockwise from up (read-only)

  // Hidden until the first hit.
  void Start() override;
  // After the cameras have moved: places, turns and fades the arrow, or hides it.
  void LateUpdate() override;

 private:
  void hide();
  // The attacker's place in the main camera's viewport (z < 0 behind it).
  static platform::Vec3 viewportPoint(const platform::Vec3& world);
  float baseAlpha_ = 1;
};

}  // namespace shift::game
