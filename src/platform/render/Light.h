#pragma once
// Light: the directional sun (shining along its object's +z) or a point light
// (sirens, lamps) with a range.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

enum class LightType { Directional, Point };

class Light : public Component {
  SHIFT_CLASS(Light, Component)

 public:
  LightType type = LightType::Point;
  Color color;
  float intensity = 1;
  float range = 10;         // point lights reach no further than this
  bool shadows = false;

  // Light reaching a point at distance d from a point light, 0..intensity (1 - (d/range)^2, squared).
  float attenuationAt(float d) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace shift::platform
