#pragma once
// HealthBar: the floating bar over a character. Each damage lowers the bar and adds to a
// running damage counter, shown while hits keep coming and cleared `counterTime` seconds
// after the last one. The bar faces the active camera every frame.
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
