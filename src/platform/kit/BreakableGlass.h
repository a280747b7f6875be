#pragma once
// BreakableGlass: a glass pane that a moving body can smash. The body's own behaviour
// reads the break settings and calls Break(); the pane then swaps itself for a shattered
// version: one of its pre-cut shard sets (or of the shattered templates given in the scene
// data), chosen at random, at the pane's position, orientation and scale.
//
// Shard sets are cut when the pane wakes, from paneSize: the rectangle is split again and
// again at random places into shardsPerSet rectangular shards, each a thin box as thick
// as the pane. Breaking gives every shard the shard material and mass, lets them fall,
// removes them after shardLifetime, optionally places the break-sound emitter for its
// lifetime, and removes the intact pane at the end of the frame. The shards burst apart as
// they fall: each leaves at up to burstSpeed, away from the pane's middle and off one face
// or the other, spinning; shards that only fell would stand on each other like bricks.
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {

class BreakableGlass : public Component {
  SHIFT_CLASS(BreakableGlass, Component)

 public:
  // One shard of a cut: a rectangle of the pane (pane-local centre and size).
  struct Shard {
    Vec2 center{0};
    Vec2 size{0};
  };

  float slowdownCoefficient = 0.8f;  // the body carries on at its pre-impact velocity times this
  bool breakByVelocity = true;
  float breakVelocity = 5;           // units per second of relative velocity that break the pane
  bool breakByImpulse = false;
  float breakImpulse = 10;           // mass x units per second that break the pane

  Vec3 paneSize{2, 2, 0.05f};        // width, height and thickness in the pane's local units
  int shardSetCount = 3;             // pre-cut shattered versions
  int shardsPerSet = 12;
  List<TemplateRef> shatteredVersions;  // hand-made shattered versions; used instead of the cut sets
  std::string shardMaterial = "#C8E6F0B0";
  float shardMass = 0.2f;            // kg, of every shard
  TemplateRef breakSound;            // placed on breaking when set
  float breakSoundLifetime = 2;      // seconds the emitter stays
  float shardLifetime = 4;           // seconds the shards stay
  float burstSpeed = 2.5f;           // units per second the shards fly apart at most (0: they only fall)

  // True when an impact of relative speed `speed` by a body of `mass` breaks the pane: the
  // velocity test first (speed >= breakVelocity), then the impulse test (speed x mass >= breakImpulse).
  bool breaksOn(float speed, float mass) const;
  // Shatters the pane as described above; a second call (in the same frame) does nothing.
  void Break();
  // True once Break ran.
  bool broken() const { return broken_; }
  // The root of the shards Break placed (nullptr before, or once they are gone).
  SceneObject* shatteredObject() const { return shattered_.getOrNull(); }
  // The pre-cut shard sets (cut in Awake, or on first use).
  const std::vector<std::vector<Shard>>& shardSets();

  void Awake() override { shardSets(); }

 private:
  void cut();
  SceneObject& buildShards(const std::vector<Shard>& set);
  void burst(SceneObject& root, const Vec3& middle, const Vec3& normal);
  std::vector<std::vector<Shard>> sets_;
  bool broken_ = false;
  Ref<SceneObject> shattered_;
};

}  // namespace shift::platform
