#pragma once
// ShotController: the hit-scan shot of the machine guns (the submarine's and the enemy turrets').
// Its rigid body carries it (a Mover on the template launches it). Every frame it sweeps a ray
// over the path flown since the last frame; a hit strictly closer than that path's length damages
// the hit hierarchy's IDamageable, leaves hitEffectPrefab at the point and deactivates the shot.
// Then it draws its trail: back to where it was enabled for the first trailLength units, then a
// constant trailLength behind it. A hit shot stays as an inactive object unless removeAfterHit
// (scene data) is 0 or more, so a long fight does not pile them up.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class LineRenderer;
}

namespace shift::game {

class ShotController : public platform::Behaviour {
  SHIFT_CLASS(ShotController, platform::Behaviour)

 public:
  float damageValue = 0;
  platform::TemplateRef hitEffectPrefab;
  platform::Vec3 previousPosition{0};
  platform::Vec3 startPosition{0};
  platform::Ref<platform::LineRenderer> trailRenderer;  // on its own object, two points
  float trailLength = 0;
  float removeAfterHit = -1;  // seconds after a hit until the inactive shot is removed; below 0 never

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // The sweep over the path flown since the last frame.
  void DoHitScan();
};

}  // namespace shift::game
