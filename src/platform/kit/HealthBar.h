#pragma once
// HealthBar: the floating bar over a character. Each damage lowers the bar and adds to a
// running damage counter, shown while hits keep coming and cleared `counterTime` seconds
// after the last one. The bar faces the active camera every frame. A bar floating in the world
// shows its value through `fillBar`, a part whose local x scale is the fraction left (build
// the part with its pivot at its left end so it shrinks toward that end); once empty, the
// bar's own children (its frame and fill) hide.
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace shift::platform {

class HealthBar : public Component {
  SHIFT_CLASS(HealthBar, Component)

 public:
  float maxValue = 100;
  float value = 100;
  Ref<Image> fill;              // its fill amount shows value / maxValue (optional)
  Ref<Text> damageCounterText;  // shows the running damage counter (optional)
  Ref<SceneObject> fillBar;     // a world part scaled along x to value / maxValue (optional)
  float counterTime = 1.5f;     // seconds after the last hit before the counter clears
  bool faceCamera = true;
  float damageCounter = 0;      // damage summed since the counter last cleared

  // Lowers the bar by `amount` (not below 0) and adds it to the running counter.
  void TakeDamage(float amount);
  // Sets the bar to `current` of `maximum` (e.g. from the character it sits on).
  void setValues(float current, float maximum);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void show();
  float sinceHit_ = 0;
};

}  // namespace shift::platform
