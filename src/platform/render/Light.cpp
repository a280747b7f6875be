/*
 * Registers Light's fields for reflection, works out how its brightness falls off with distance,
 * and adds it to or removes it from the scene's RenderWorld, if there is one, as it is enabled,
 * disabled or destroyed.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/reflect/Reflect.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Light) {
  r.enumField<&Light::type>("type", {"Directional", "Point"});
  r.field<&Light::color>("color");
  r.field<&Light::intensity>("intensity");
  r.field<&Light::range>("range");
  r.field<&Light::shadows>("shadows");
}

float Light::attenuationAt(float d) const {
  if (type == LightType::Directional) return intensity;
  if (range <= 0 || d >= range) return 0;
  // At half the range k is 0.75, which leaves 0.5625 of the intensity.
  const float k = 1 - (d / range) * (d / range);
  return intensity * k * k;
}

void Light::OnEnable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->add(*this);
}
void Light::OnDisable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->remove(*this);
}
void Light::OnDestroy() { OnDisable(); }

}  // namespace shift::platform
