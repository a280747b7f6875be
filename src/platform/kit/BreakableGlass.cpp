/*
 * Replaces a pane with loose physical shards when it breaks. The shards come from a randomly
 * chosen prepared template or, when there are none, from a randomly chosen cutting pattern that is
 * generated on first need and then kept. Break drives the sequence: build the shards inactive, set
 * material and mass, activate them, throw them apart, schedule their removal and destroy the pane.
 */
#include "platform/kit/BreakableGlass.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(BreakableGlass) {
  r.field<&BreakableGlass::slowdownCoefficient>("slowdownCoefficient");
  r.field<&BreakableGlass::breakByVelocity>("breakByVelocity");
  r.field<&BreakableGlass::breakVelocity>("breakVelocity");
  r.field<&BreakableGlass::breakByImpulse>("breakByImpulse");
  r.field<&BreakableGlass::breakImpulse>("breakImpulse");
  r.field<&BreakableGlass::paneSize>("paneSize");
  r.countField<&BreakableGlass::shardSetCount>("shardSetCount", 64);
  r.countField<&BreakableGlass::shardsPerSet>("shardsPerSet", 256);
  r.field<&BreakableGlass::shatteredVersions>("shatteredVersions");
  r.field<&BreakableGlass::shardMaterial>("shardMaterial");
  r.field<&BreakableGlass::shardMass>("shardMass");
  r.field<&BreakableGlass::breakSound>("breakSound");
  r.field<&BreakableGlass::breakSoundLifetime>("breakSoundLifetime");
  r.field<&BreakableGlass::shardLifetime>("shardLifetime");
  r.field<&BreakableGlass::burstSpeed>("burstSpeed");
  r.method<&BreakableGlass::Break>("Break");
}

// Either enabled test is enough. The impulse test compares speed times mass, so with breakImpulse
// at 10 a body of mass 2 breaks the pane from speed 5 upward.
bool BreakableGlass::breaksOn(float speed, float mass) const {
  if (breakByVelocity && speed >= breakVelocity) return true;
  return breakByImpulse && speed * mass >= breakImpulse;
}

// The patterns are cut once and cached, so later changes to paneSize or the shard counts do not
// alter them.
const std::vector<std::vector<BreakableGlass::Shard>>& BreakableGlass::shardSets() {
  if (sets_.empty()) cut();
  return sets_;
}

// Every pattern starts as one piece covering the pane, and each split adds exactly one piece, so
// the loop ends at perSet pieces that still tile the pane without gaps.
void BreakableGlass::cut() {
  const int setCount = std::max(shardSetCount, 1);
  const int perSet = std::clamp(shardsPerSet, 1, 256);
  sets_.assign(static_cast<size_t>(setCount), {});
  for (auto& set : sets_) {
    set.push_back({Vec2(0), Vec2(paneSize.x, paneSize.y)});
    // Split the largest piece each time, across its longer side, somewhere in its middle
    // half: the pieces stay varied without slivers too thin to see.
    while (static_cast<int>(set.size()) < perSet) {
      auto big = std::max_element(set.begin(), set.end(),
                                  [](const Shard& a, const Shard& b) { return a.size.x * a.size.y < b.size.x * b.size.y; });
      Shard s = *big;
      const float f = Random::range(0.25f, 0.75f);
      Shard a = s, b = s;
      if (s.size.x >= s.size.y) {
        // The two parts keep the outer edges of the piece. A piece 2 wide centred on 0 with f =
        // 0.25 gives widths 0.5 and 1.5, centred on -0.75 and 0.25.
        a.size.x = s.size.x * f;
        b.size.x = s.size.x - a.size.x;
        a.center.x = s.center.x - s.size.x * 0.5f + a.size.x * 0.5f;
        b.center.x = s.center.x + s.size.x * 0.5f - b.size.x * 0.5f;
      } else {
        a.size.y = s.size.y * f;
        b.size.y = s.size.y - a.size.y;
        a.center.y = s.center.y - s.size.y * 0.5f + a.size.y * 0.5f;
        b.center.y = s.center.y + s.size.y * 0.5f - b.size.y * 0.5f;
      }
      *big = a;
      // Must follow the write through big, because growing the vector may invalidate that
      // iterator.
      set.push_back(b);
    }
  }
}

SceneObject& BreakableGlass::buildShards(const std::vector<Shard>& set) {
  Scene& scene = object().scene();
  SceneObject& root = scene.createObject(object().name() + " (Shattered)");
  root.setActive(false);
  const Transform& t = transform();
  root.transform().setPositionAndRotation(t.position(), t.rotation());
  // The pane's world scale goes on the root, so shard centres and sizes can stay in the pane's own
  // unscaled units.
  root.transform().setLocalScale(t.lossyScale());
  for (size_t i = 0; i < set.size(); ++i) {
    SceneObject& shard = scene.createObject("Shard " + std::to_string(i), &root);
    shard.setLayer(object().layer());
    shard.transform().setLocalPosition(Vec3(set[i].center, 0));
    auto& mr = shard.addComponent<MeshRenderer>();
    mr.mesh = "box";
    mr.meshScale = Vec3(set[i].size, paneSize.z);
    auto& box = shard.addComponent<BoxCollider>();
    box.size = Vec3(set[i].size, paneSize.z);
    shard.addComponent<Rigidbody>();
  }
  return root;
}

// Expects normal to have unit length and root to be active already, as the search for bodies does
// not ask for inactive ones.
void BreakableGlass::burst(SceneObject& root, const Vec3& middle, const Vec3& normal) {
  for (Rigidbody* rb : root.getComponentsInChildren<Rigidbody>()) {
    Vec3 out = rb->transform().position() - middle;
    // Removes the part along the normal, leaving the direction within the pane's plane.
    out -= normal * glm::dot(out, normal);
    const float len = glm::length(out);
    // A shard at the very middle has no outward direction; the length check avoids dividing by
    // zero.
    out = len > 1e-4f ? out / len : Vec3(0);
    // Mostly off a face, a little outward: the pane bursts rather than slides apart.
    Vec3 dir = normal * Random::range(-1.0f, 1.0f) + out * Random::range(0.2f, 0.8f);
    const float dl = glm::length(dir);
    // If the random parts nearly cancel out, the shard is sent straight up instead.
    dir = dl > 1e-4f ? dir / dl : Vec3(0, 1, 0);
    // With burstSpeed 5, shards leave at 2 to 5 units per second and spin at up to 10 radians per
    // second about each axis.
    rb->setVelocity(dir * burstSpeed * Random::range(0.4f, 1.0f));
    const float spin = 2 * burstSpeed;
    rb->setAngularVelocity(
        Vec3(Random::range(-spin, spin), Random::range(-spin, spin), Random::range(-spin, spin)));
  }
}

void BreakableGlass::Break() {
  // Destroying the pane comes last, so the flag keeps a repeated call from producing a second set
  // of shards.
  if (broken_ || object().isDestroyed()) return;
  broken_ = true;
  Scene& scene = object().scene();
  const Transform& t = transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Vec3 scale = t.lossyScale();

  // The shards are built (or copied) inactive and posed first, so their bodies enter the
  // world where the pane stood rather than at the origin.
  SceneObject* root = nullptr;
  if (!shatteredVersions.empty()) {
    // The integer Random::range has to leave out its upper bound here and in the pattern choice
    // below, or the index would run one past the end.
    const TemplateRef& chosen = shatteredVersions.at(static_cast<size_t>(
        Random::range(0, static_cast<int>(shatteredVersions.size()))));
    root = &scene.instantiate(chosen, pos, rot);
    root->transform().setLocalScale(scale);
  } else {
    const auto& sets = shardSets();
    const auto& set = sets[static_cast<size_t>(Random::range(0, static_cast<int>(sets.size())))];
    root = &buildShards(set);
  }
  // The true argument is needed because the root is still inactive. Template shards get their own
  // materials replaced as well.
  for (MeshRenderer* mr : root->getComponentsInChildren<MeshRenderer>(true)) {
    mr->materialNames.clear();
    mr->materialNames.push_back(shardMaterial);
  }
  // The mass applies to each shard and is not divided among them, so a pattern with more pieces
  // weighs more in total.
  for (Rigidbody* rb : root->getComponentsInChildren<Rigidbody>(true)) rb->mass = shardMass;
  root->setActive(true);
  // Runs after activation, so the bodies are live when they get their velocities. At zero or
  // below, the shards get no push and start from rest.
  if (burstSpeed > 0) burst(*root, pos, rot * Vec3(0, 0, 1));
  shattered_ = root;
  scene.destroy(*root, shardLifetime);

  if (breakSound) {
    SceneObject& sound = scene.instantiate(breakSound, pos, rot);
    scene.destroy(sound, breakSoundLifetime);
  }
  scene.destroy(object());
}

}  // namespace shift::platform
