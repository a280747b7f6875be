/*
 * Holds a displayed health value and a tally of recent damage, and writes both to the optional
 * widgets through show. Drawing happens on change, not per frame: the methods that alter the value
 * or the tally call show afterwards. Update only times out the tally, and LateUpdate only turns
 * the bar.
 */
#include "platform/kit/HealthBar.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/kit/CharacterBase.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"

namespace shift::platform {

SHIFT_REGISTER(HealthBar) {
  r.field<&HealthBar::maxValue>("maxValue");
  r.field<&HealthBar::value>("value");
  r.field<&HealthBar::fill>("fill");
  r.field<&HealthBar::damageCounterText>("damageCounterText");
  r.field<&HealthBar::fillBar>("fillBar");
  r.field<&HealthBar::counterTime>("counterTime");
  r.field<&HealthBar::faceCamera>("faceCamera");
  r.field<&HealthBar::damageCounter>("damageCounter", Access::ReadOnly);
  r.method<&HealthBar::TakeDamage>("TakeDamage");
}

void HealthBar::Start() {
  // Reads the maximum rather than the current health: CharacterBase::Start fills health to that
  // same maximum, so the result does not depend on which Start runs first.
  if (auto* c = object().getComponentInParent<CharacterBase>()) setValues(c->maxHealth, c->maxHealth);
  show();
}

void HealthBar::setValues(float current, float maximum) {
  maxValue = maximum;
  value = current;
  show();
}

void HealthBar::TakeDamage(float amount) {
  value = std::max(0.0f, value - amount);
  damageCounter += amount;
  // Each hit restarts the wait: with counterTime at 1.5, hits of 15 at 0 and 1 second show -15,
  // then -30, and clear at about 2.5 seconds.
  sinceHit_ = 0;
  show();
}

void HealthBar::Update() {
  if (damageCounter == 0) return;
  sinceHit_ += Time::deltaTime();
  if (sinceHit_ >= counterTime) {
    damageCounter = 0;
    show();
  }
}

void HealthBar::LateUpdate() {
  if (!faceCamera) return;
  if (const Camera* cam = Camera::main()) transform().setRotation(cam->transform().rotation());
}

void HealthBar::show() {
  // A maximum of 0 or less counts as empty, which avoids dividing by zero.
  const float fraction = maxValue > 0 ? std::clamp(value / maxValue, 0.0f, 1.0f) : 0;
  if (Image* img = fill.getOrNull()) img->setFillAmount(fraction);
  if (SceneObject* bar = fillBar.getOrNull()) {
    // An empty bar hides with its frame rather than shrink to nothing (a zero scale has no
    // inverse to shade), so no empty frame hangs over a fallen character.
    for (int i = 0; i < transform().childCount(); ++i) transform().getChild(i).object().setActive(fraction > 0);
    bar->setActive(fraction > 0);
    Vec3 s = bar->transform().localScale();
    s.x = fraction;
    bar->transform().setLocalScale(s);
  }
  if (Text* t = damageCounterText.getOrNull())
    t->setText(damageCounter > 0 ? fmt::format("-{}", static_cast<int>(damageCounter + 0.5f)) : std::string());
}

}  // namespace shift::platform
