#pragma once
// TargetSpawner: keeps the sea in front of the submarine populated so enemies keep coming. It
// keeps `count` of its copies alive (one more every growEvery seconds of game time, up to
// maxCount), placing each new one ahead of the submarine: spawnDistance units out, within
// spawnAngle degrees of its heading, at a height between minHeight and maxHeight (or the
// entry's own range in enemyHeights: guns on the floor, mines at the submarine's depth). Copies left
// more than despawnDistance behind are removed (they score nothing) and replaced ahead. Every
// pickupEvery seconds it also drops one of the pickups a little ahead of the submarine.
#include <vector>

#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class TargetSpawner : public platform::Behaviour {
  SHIFT_CLASS(TargetSpawner, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> submarine;
  platform::List<platform::TemplateRef> enemies;  // picked in turn
  platform::List<platform::TemplateRef> pickups;  // picked in turn
  int count = 4;
  int maxCount = 10;
  float growEvery = 30;
  platform::Vec2 spawnDistance{140, 260};
  float spawnAngle = 40;
  float minHeight = 0;
  float maxHeight = 0;
  platform::List<platform::Vec2> enemyHeights;  // per entry of enemies: its own height range (else the above)
  float despawnDistance = 300;
  float pickupEvery = 20;
  platform::Vec2 pickupDistance{40, 80};

  void Start() override;
  void Update() override;

  // How many copies it keeps alive now.
  int wanted() const;

 private:
  platform::SceneObject& spawn(const platform::TemplateRef& t, platform::Vec2 distance, float minY, float maxY);
  std::vector<platform::Ref<platform::SceneObject>> alive_;
  int nextEnemy_ = 0;
  int nextPickup_ = 0;
  float startTime_ = 0;
  float nextPickupTime_ = 0;
};

}  // namespace shift::game
