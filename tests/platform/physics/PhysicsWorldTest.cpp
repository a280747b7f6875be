// The physics world: bodies falling and resting, triggers, collisions, ray casts, layers,
// kinematic switching, continuous collision, determinism and bad data.
#include <cmath>
#include <cstring>

#include "platform/physics/PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/setup/FrameOrder.h"
#include "support/AllocationCounter.h"

namespace shift::testing {
namespace {

using platform::Vec3;

// The ground's top face is y = 0 (centre -0.5, height 1), so a unit box at rest has its centre at
// 0.5. At 0.02 s a step, 150 steps give 3 s, far more than the fall of 2.5 units needs.
TEST_F(PhysicsTest, ABoxFallsAndComesToRestOnTheGround) {
  ground();
  auto& b = box("Box", {0, 3, 0}, {1, 1, 1}, 1);
  steps(150);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b.getComponent<platform::Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

// --- triggers -------------------------------------------------------------------------------

enum class Leave { FallThrough, DisableObject, DestroyObject, DisableTrigger };
struct TriggerCase {
  const char* name;
  Leave leave;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, ReportsEnterStayEachStepAndExitOnce) {
  // A ball held still inside a trigger volume; then it leaves in the case's way.
  auto& volume = box("Volume", {0, 0, 0}, {4, 4, 4});
  // The flag is changed after box() has already activated the volume, so the test also relies on
  // the world picking up a change to a collider that is in it.
  volume.getComponent<platform::BoxCollider>()->isTrigger = true;
  auto& inVolume = volume.addComponent<ContactRecorder>();
  auto& b = ball("Ball", {0, 0, 0}, 0.5f, 1);
  // Without gravity the ball stays at the volume's centre, so the exit below can only come from
  // the way of leaving under test.
  b.getComponent<platform::Rigidbody>()->useGravity = false;
  auto& onBall = b.addComponent<ContactRecorder>();
  steps(10);
  EXPECT_EQ(inVolume.triggerEnter, 1);
  EXPECT_EQ(onBall.triggerEnter, 1);
  EXPECT_EQ(inVolume.lastTriggerOther, b.getComponent<platform::SphereCollider>());
  // Ten steps ran; the bound of 8 leaves room for the step that reports the enter and one more.
  EXPECT_GE(inVolume.triggerStay, 8);
  EXPECT_EQ(inVolume.triggerExit, 0);
  switch (GetParam().leave) {
    // At 100 units/s the ball drops 2 units a step. It is clear of the volume once its centre is
    // below -2.5 (half height 2 plus radius 0.5), so it still overlaps at -2 and is out at -4,
    // after two steps.
    case Leave::FallThrough: b.getComponent<platform::Rigidbody>()->setVelocity({0, -100, 0}); break;
    case Leave::DisableObject: b.setActive(false); break;
    // Past this switch the test reads only the volume's recorder, because in this case the ball
    // and its own recorder are gone.
    case Leave::DestroyObject: scene().destroy(b); break;
    case Leave::DisableTrigger: volume.getComponent<platform::BoxCollider>()->setEnabled(false); break;
  }
  int stayBefore = inVolume.triggerStay;
  steps(20);
  EXPECT_EQ(inVolume.triggerExit, 1);
  EXPECT_EQ(inVolume.triggerEnter, 1);
  // The fast fall may still overlap for a step or two before the exit, so up to two late stays are
  // accepted; more would mean the pair outlived the contact.
  EXPECT_LE(inVolume.triggerStay - stayBefore, 2);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, TriggerTest,
                         ::testing::Values(TriggerCase{"FallThrough", Leave::FallThrough},
                                           TriggerCase{"DisableObject", Leave::DisableObject},
                                           TriggerCase{"DestroyObject", Leave::DestroyObject},
                                           TriggerCase{"DisableTrigger", Leave::DisableTrigger}),
                         [](const auto& p) { return std::string(p.param.name); });

// The volume spans y = 1.5 to 2.5 in the box's path. If it were solid the box would rest on it
// with its centre at 3.0 instead of reaching the ground at 0.5.
TEST_F(PhysicsTest, TriggersDoNotStopBodies) {
  ground();
  auto& volume = box("Volume", {0, 2, 0}, {4, 1, 4});
  volume.getComponent<platform::BoxCollider>()->isTrigger = true;
  auto& b = box("Box", {0, 5, 0}, {1, 1, 1}, 1);
  steps(150);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

// --- collisions -----------------------------------------------------------------------------

TEST_F(PhysicsTest, CollisionEnterReportsTheOtherObjectAndTheImpactVelocity) {
  auto& g = ground();
  auto& onGround = g.addComponent<ContactRecorder>();
  // Dropped from 5 m above contact: about sqrt(2 g h) = 9.9 m/s at impact.
  auto& b = ball("Ball", {0, 5.5f, 0}, 0.5f, 2);
  auto& onBall = b.addComponent<ContactRecorder>();
  // The 5 m fall takes about 1 s, or some 50 of these 80 steps, which leaves about 30 steps of
  // resting contact for the stay count checked below.
  steps(80);
  ASSERT_EQ(onBall.collisionEnter, 1);
  EXPECT_EQ(onBall.lastEnterObject, &g);
  // ground() builds its box with mass 0, which adds no Rigidbody, so the collision has none to
  // report.
  EXPECT_EQ(onBall.lastEnter.rigidbody, nullptr);
  EXPECT_NEAR(onBall.lastEnter.relativeVelocity.y, 9.9f, 0.5f);  // the ground seen from the ball: coming up
  EXPECT_GT(onBall.lastEnter.contactCount, 0);
  EXPECT_GT(onBall.lastEnter.normal().y, 0.9f);  // pushes the ball up
  EXPECT_NEAR(onBall.lastEnter.point().y, 0.0f, 0.1f);
  ASSERT_EQ(onGround.collisionEnter, 1);
  // The same contact seen from the ground: the other object is now the ball, which does have a
  // body, and the normal points the opposite way.
  EXPECT_EQ(onGround.lastEnterObject, &b);
  EXPECT_EQ(onGround.lastEnter.rigidbody, b.getComponent<platform::Rigidbody>());
  EXPECT_LT(onGround.lastEnter.normal().y, -0.9f);
  EXPECT_GT(onBall.collisionStay, 10);
  // Deactivating the ball while it still rests on the ground has to end the contact for the ground
  // too, not just when the two move apart.
  b.setActive(false);
  steps(1);
  EXPECT_EQ(onGround.collisionExit, 1);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  auto& g = ground();
  g.setLayer(8);
  auto& b = box("Box", {0, 2, 0}, {1, 1, 1}, 1);
  b.setLayer(9);
  platform::Physics::ignoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(platform::Physics::getIgnoreLayerCollision(9, 8));
  steps(60);
  // In 1.2 s of free fall the box drops about 7 units from y = 2; had the ground held it, it would
  // be at 0.5.
  EXPECT_LT(b.transform().position().y, -2.0f);
}

// --- ray casts ------------------------------------------------------------------------------

struct RayCase {
  const char* name;
  // Bit n lets layer n be hit, so ~layerBit(3) admits every layer but 3, and 0 admits none.
  uint32_t mask;
  bool hitTriggers;
  const char* expected;  // nearest object hit, or "" for none
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestHitOnTheMaskedLayers) {
  // Along +z: a trigger at 5 (layer 0), a wall on layer 3 at 10, a body's child collider on layer 4 at 15.
  auto& trigger = box("Trigger", {0, 0, 5}, {2, 2, 0.5f});
  trigger.getComponent<platform::BoxCollider>()->isTrigger = true;
  box("Wall", {0, 0, 10}, {2, 2, 0.5f}).setLayer(3);
  auto& car = scene().createObject("Car");
  car.transform().setPosition({0, 0, 15});
  auto& rb = car.addComponent<platform::Rigidbody>();
  rb.useGravity = false;
  // The collider and layer 4 are on the child while the Rigidbody is on the parent. The mask is
  // matched against the door's layer, yet the hit is expected to name the car, the object that
  // owns the body.
  auto& door = scene().createObject("Door", &car);
  door.addComponent<platform::BoxCollider>().size = {2, 2, 0.5f};
  door.setLayer(4);
  steps(1);
  platform::RaycastHit hit;
  bool got = platform::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit, GetParam().mask, GetParam().hitTriggers);
  // An empty expected name marks the case with no hit; it returns here because the hit's fields
  // are then not worth reading.
  if (std::string(GetParam().expected).empty()) {
    EXPECT_FALSE(got);
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.object->name(), GetParam().expected);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The ray starts at the origin along unit +z, so distance and the point's z must agree: the wall
  // at 10, 0.5 thick, is hit at 9.75.
  EXPECT_NEAR(hit.distance, hit.point.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastTest,
    ::testing::Values(RayCase{"AllLayersSkipsTheTrigger", platform::kAllLayers, false, "Wall"},
                      RayCase{"TriggersWhenAsked", platform::kAllLayers, true, "Trigger"},
                      RayCase{"MaskedWallIsSkipped", ~platform::layerBit(3), false, "Car"},
                      RayCase{"ChildColliderReportsItsBody", platform::layerBit(4), false, "Car"},
                      RayCase{"NoLayerHitsNothing", 0u, true, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The far box is created first, so the expected order can't come from creation order.
TEST_F(PhysicsTest, RaycastAllReturnsEveryHitNearestFirst) {
  box("Far", {0, 0, 10}, {1, 1, 1});
  box("Near", {0, 0, 4}, {1, 1, 1});
  steps(1);
  std::vector<platform::RaycastHit> hits;
  // The direction has length 2 on purpose: distances must still be in world units. The near box's
  // face is at z = 3.5, and the result has to be 3.5, not 1.75.
  ASSERT_EQ(platform::Physics::raycastAll({0, 0, 0}, {0, 0, 2}, 50, hits), 2);
  EXPECT_EQ(hits[0].object->name(), "Near");
  EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
  EXPECT_EQ(hits[1].object->name(), "Far");
  platform::RaycastHit h;
  // A reach of 3.4 ends 0.1 short of that face, so nothing is hit.
  EXPECT_FALSE(platform::Physics::raycast({0, 0, 0}, {0, 0, 1}, 3.4f, h));
  // A zero direction has no heading to normalise and must count as a miss.
  EXPECT_FALSE(platform::Physics::raycast({0, 0, 0}, {0, 0, 0}, 50, h));
}

// --- kinematic bodies -----------------------------------------------------------------------

TEST_F(PhysicsTest, SwitchingKinematicKeepsThePose) {
  ground();
  auto& b = box("Crate", {0, 3, 0}, {1, 1, 1}, 5);
  auto* rb = b.getComponent<platform::Rigidbody>();
  // After 0.4 s the crate has fallen about 0.8 units and is still in the air, so the switch
  // happens in mid-fall with speed to lose.
  steps(20);  // falling
  Vec3 at = b.transform().position();
  rb->setKinematic(true);
  steps(30);
  // Compared exactly, without a tolerance: neither the switch nor the 30 steps after it may
  // disturb the pose at all.
  EXPECT_EQ(b.transform().position(), at);  // held in place, not falling
  EXPECT_EQ(rb->velocity(), Vec3(0));
  b.transform().setPosition({2, 2, 0});  // kinematic bodies follow their transform
  steps(1);
  EXPECT_NEAR(rb->position().x, 2.0f, 1e-5f);
  rb->isKinematic = false;  // a field change is picked up at the next step
  steps(100);
  // Back under gravity, the crate must fall from where the transform put it, not from where it was
  // before the switch.
  EXPECT_NEAR(b.transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
  ground();
  auto& pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, 1);
  pusher.getComponent<platform::Rigidbody>()->isKinematic = true;
  auto& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  for (int i = 0; i < 100; ++i) {
    // The pusher advances 0.05 a step, or 2.5 units/s, from -3 to 1.95. Its front face meets the
    // crate's side (x = -0.5) when i is 40, and the remaining steps carry the crate along.
    pusher.getComponent<platform::Rigidbody>()->movePosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 1.0f);
}

// --- continuous collision -------------------------------------------------------------------

struct CcdCase {
  const char* name;
  platform::CollisionDetection mode;
  bool stopped;
};

class CcdTest : public PhysicsTest, public ::testing::WithParamInterface<CcdCase> {};

// At 300 units/s the ball covers 6 units a step, going from z = 0 to 6 to 12. The wall fills only
// 9.9 to 10.1, so no step ends in contact with it, and only a test along the path between steps
// can stop the ball.
TEST_P(CcdTest, AProjectileAt300UnitsPerSecondAndAThinWall) {
  box("Wall", {0, 0, 10}, {4, 4, 0.2f});
  auto& shot = ball("Shot", {0, 0, 0}, 0.1f, 0.1f);
  auto* rb = shot.getComponent<platform::Rigidbody>();
  rb->useGravity = false;
  rb->collisionDetection = GetParam().mode;
  steps(1);
  rb->setVelocity({0, 0, 300});
  steps(10);
  EXPECT_EQ(shot.transform().position().z < 10, GetParam().stopped) << shot.transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(Modes, CcdTest,
                         ::testing::Values(CcdCase{"ContinuousStops", platform::CollisionDetection::Continuous, true},
                                           CcdCase{"DiscreteTunnels", platform::CollisionDetection::Discrete, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- bad data -------------------------------------------------------------------------------

struct BadCase {
  const char* name;
  // The component type that opens the log entry; the test appends the object path, giving for
  // example "Rigidbody on Level/Thing:".
  const char* logged;
  void (*build)(platform::SceneObject&);
};

class BadDataTest : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDataTest, IsReportedWithTheObjectPathAndLeftOut) {
  // Built inactive and then activated, as the scene loader does.
  auto& parent = scene().createObject("Level");
  // An inactive parent keeps the child inactive as well, so the case can add its component and
  // then spoil a field before activation reads it.
  parent.setActive(false);
  auto& o = scene().createObject("Thing", &parent);
  o.transform().setPosition({0, 2, 0});
  GetParam().build(o);
  parent.setActive(true);
  steps(30);
  EXPECT_TRUE(platform::Log::contains(std::string(GetParam().logged) + " on Level/Thing:")) << GetParam().name;
  Vec3 p = o.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // Neither count can be negative, so a sum of 0 means that no collider and no body were admitted.
  EXPECT_EQ(world().colliderCount() + world().bodyCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataTest,
    ::testing::Values(
        BadCase{"ZeroMass", "Rigidbody", [](platform::SceneObject& o) { o.addComponent<platform::Rigidbody>().mass = 0; }},
        BadCase{"NegativeMass", "Rigidbody",
                [](platform::SceneObject& o) { o.addComponent<platform::Rigidbody>().mass = -3; }},
        BadCase{"NanMass", "Rigidbody",
                [](platform::SceneObject& o) { o.addComponent<platform::Rigidbody>().mass = std::nanf(""); }},
        BadCase{"FlatBox", "BoxCollider",
                [](platform::SceneObject& o) { o.addComponent<platform::BoxCollider>().size = {1, 0, 1}; }},
        BadCase{"NegativeRadius", "SphereCollider",
                [](platform::SceneObject& o) { o.addComponent<platform::SphereCollider>().radius = -1; }},
        BadCase{"EmptyMesh", "MeshCollider", [](platform::SceneObject& o) { o.addComponent<platform::MeshCollider>(); }},
        BadCase{"MeshIndexOutOfRange", "MeshCollider",
                [](platform::SceneObject& o) {
                  auto& m = o.addComponent<platform::MeshCollider>();
                  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                  // With three vertices the valid indices are 0 to 2, so 7 points past the end.
                  m.indices = {0, 1, 7};
                }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ABuiltInMeshGroundCarriesBodies) {
  auto& g = scene().createObject("Tile");
  g.setActive(false);
  g.transform().setLocalScale({10, 1, 10});
  g.addComponent<platform::MeshCollider>().shape = "Plane";
  g.setActive(true);
  // Dropped away from the tile's centre, at x = 3 and z = 3, so the box is carried only if the
  // collider takes on the tile's scale.
  auto& b = box("Box", {3, 2, 3}, {1, 1, 1}, 1);
  steps(100);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f) << b.transform().position().x;
}

// --- determinism and allocations ------------------------------------------------------------

std::vector<float> runPile() {
  // Each call builds its own engine instead of using the fixture, so a second run starts from a
  // fresh world.
  platform::Engine engine;
  platform::FrameOrder::compose(engine);
  engine.scenes().setActiveScene(std::make_unique<platform::Scene>("Pile", 0));
  platform::Scene& s = engine.activeScene();
  auto& g = s.createObject("Ground");
  g.addComponent<platform::BoxCollider>().size = {50, 1, 50};
  g.transform().setPosition({0, -0.5f, 0});
  std::vector<platform::SceneObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    auto& o = s.createObject("Box");
    // Offsets, tilts and masses vary with i to make an untidy pile whose contacts are sensitive to
    // small differences. For i = 7 the box is at (2.1, 6.6, 0.1), turned by (49, 91, 0), with mass
    // 3.
    o.transform().setPositionAndRotation({static_cast<float>(i % 4) * 0.7f, 1.0f + static_cast<float>(i) * 0.8f, 0.1f * static_cast<float>(i % 3)},
                                         platform::math::euler(static_cast<float>(i) * 7.0f, static_cast<float>(i) * 13.0f, 0));
    o.addComponent<platform::BoxCollider>();
    o.addComponent<platform::Rigidbody>().mass = 1 + static_cast<float>(i % 5);
    boxes.push_back(&o);
  }
  for (int i = 0; i < 200; ++i) engine.frame(0.02);
  std::vector<float> out;
  for (auto* o : boxes) {
    Vec3 p = o->transform().position();
    platform::Quat q = o->transform().rotation();
    // Seven floats a box, in creation order, so 40 boxes give 280 values that line up between
    // runs.
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneGiveBitIdenticalPoses) {
  std::vector<float> a = runPile(), b = runPile();
  // Equal sizes must be settled first, since memcmp reads as many bytes from b as a holds.
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, StepsInSteadyStateAllocateNothing) {
  ground();
  // Five layers of six boxes; i = 13 goes to x = -2.5, y = 3.4. They fall in and around the
  // trigger volume below, so contacts and trigger events both stay busy.
  for (int i = 0; i < 30; ++i) box("Box", {static_cast<float>(i % 6) * 1.5f - 4, 1 + static_cast<float>(i / 6) * 1.2f, 8}, {1, 1, 1}, 1);
  auto& volume = box("Volume", {0, 1, 8}, {10, 2, 3});
  volume.getComponent<platform::BoxCollider>()->isTrigger = true;
  // The recorder sits on the volume, where its trigger callbacks only count and keep a pointer. On
  // the walker it would store a name for each controller hit and allocate by itself.
  volume.addComponent<ContactRecorder>();
  auto& c = car("Car", {0, 0.3f, -10});
  c.setInputStage([](platform::CarController& car) { car.setInput(0.3f, 0.6f, 0, 0); });
  auto& walker = scene().createObject("Walker");
  walker.transform().setPosition({-8, 1.1f, 0});
  auto& cc = walker.addComponent<platform::CharacterController>();
  struct Walk : platform::Component {
    platform::CharacterController* cc = nullptr;
    void FixedUpdate() override { cc->Move({0.02f, -0.01f, 0}); }
  };
  walker.addComponent<Walk>().cc = &cc;
  // Warm-up: the pile settles and buffers reach their working size. The counter has to be created
  // after this, or that growth would be counted.
  steps(150);
  AllocationCounter count;
  steps(200);
  EXPECT_EQ(count.count(), 0u);
  // Guards against an empty pass: no allocations means little unless the world really had many
  // pairs to handle.
  EXPECT_GT(world().pairCount(), 10);
}

}  // namespace
}  // namespace shift::testing
