// Physics: our world against the same scene built straight on Bullet, ray casts into a
// city block grid, and cars with their input stages beside motorbikes with their riders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "game/missions/MyMotorAnimation.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CarController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Models.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"

namespace {

using namespace shift::platform;

// Each step is 0.02 s, so 200 of them make the 4 s. Changing the count here changes it for both
// benchmarks at once.
constexpr int kSteps = 200;  // both step benchmarks simulate the same 4 s from the same start

// Stacks boxes in layers of 10 by 10 at a 1.5 m pitch, using integer division to pick the row and
// the layer. Box 234 is column 4, row 3, layer 2, so it starts at (-1, 4, -2.5). The boxes have 1
// m sides, which leaves 0.5 m between neighbours and under the lowest layer.
Vec3 boxStart(int i) {
  return {static_cast<float>(i % 10) * 1.5f - 7, 1.0f + static_cast<float>(i / 100) * 1.5f,
          static_cast<float>((i / 10) % 10) * 1.5f - 7};
}

struct Fixture {
  Fixture() {
    Log::setConsole(false);
    FrameOrder::compose(engine);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
  }
  Scene& scene() { return engine.activeScene(); }
  // Dereferences the lookup without a check, so the active scene must have a physics world.
  PhysicsWorld& world() { return *PhysicsWorld::of(scene()); }
  // The size is in full edge lengths: a 1 m thick ground centred at y = -0.5 has its top at y = 0.
  // The box gets a collider but no Rigidbody; a caller that wants it to fall adds one to the
  // returned object.
  SceneObject& staticBox(SceneObject& parent, Vec3 at, Vec3 size) {
    SceneObject& o = scene().createObject("Box", &parent);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
  Engine engine;
};

void BM_PhysicsStep(benchmark::State& state) {
  Fixture f;
  SceneObject& root = f.scene().createObject("World");
  // The tree is built under an inactive root, so each box has its place, size and mass before the
  // root is switched on.
  root.setActive(false);
  f.staticBox(root, {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = f.staticBox(root, boxStart(i), {1, 1, 1});
    o.addComponent<Rigidbody>().mass = 1;
  }
  root.setActive(true);
  // Steps the physics world directly, so the rest of the engine's frame stays out of the figure.
  for (auto _ : state) f.world().fixedStep(0.02f);
  state.counters["pairs"] = f.world().pairCount();
}
// The count is fixed because a step's cost changes as the boxes fall and come to rest; a count
// chosen by the library could time a different part of the fall than the Bullet run does.
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

void BM_RawBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet takes half extents, so this is the same 200 x 1 x 200 ground as in BM_PhysicsStep.
  btBoxShape groundShape(btVector3(100, 0.5f, 100));
  // Mass 0 makes the body static in Bullet.
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  // Our defaults: friction 0.6, angular drag 0.05 per second.
  ground.setFriction(0.6f);
  world.addRigidBody(&ground);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  // The bodies share one shape and this inertia. With a zero inertia Bullet would give them no
  // rotational response and they could not tumble.
  boxShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < state.range(0); ++i) {
    auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &boxShape, inertia));
    Vec3 p = boxStart(i);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    b->setFriction(0.6f);
    // Bullet keeps (1 - damping)^dt of the spin in a step, so a rate of 0.05 per second has to be
    // turned into 1 - exp(-0.05), about 0.0488. A 0.02 s step then keeps exp(-0.001) of it.
    b->setDamping(0, 1 - std::exp(-0.05f));
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
  }
  // The time passed equals the fixed step, so each iteration runs one substep with nothing left to
  // interpolate.
  for (auto _ : state) world.stepSimulation(0.02f, 1, 0.02f);
  // The bodies and shapes are declared after the world and so are destroyed before it; they must
  // leave it first, or its destructor would touch dead bodies.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
}
BENCHMARK(BM_RawBulletStep)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
  Fixture f;
  SceneObject& root = f.scene().createObject("City");
  root.setActive(false);
  f.staticBox(root, {0, -0.5f, 0}, {1000, 1, 1000});
  // 2,000 buildings on a 45 x 45 grid of 20 m blocks (a few gaps), 10 to 60 m tall.
  Random::seed(7);
  // The grid has 2,025 cells and filling stops at 2,000, so the gaps are the last 25 cells of the
  // final x row.
  int made = 0;
  for (int x = 0; x < 45 && made < 2000; ++x)
    for (int z = 0; z < 45 && made < 2000; ++z, ++made) {
      float h = Random::range(10.0f, 60.0f);
      // Lifting the centre by half the height stands each building on the ground at y = 0.
      f.staticBox(root, {static_cast<float>(x) * 20 - 450, h * 0.5f, static_cast<float>(z) * 20 - 450},
                  {Random::range(8.0f, 14.0f), h, Random::range(8.0f, 14.0f)});
    }
  root.setActive(true);
  f.engine.frame(0.02);
  struct Ray {
    Vec3 from, dir;
  };
  std::vector<Ray> rays(static_cast<size_t>(state.range(0)));
  // The rays continue the random sequence the buildings used, so adding or dropping a draw above
  // changes every ray as well.
  for (Ray& r : rays) {
    r.from = {Random::range(-450.0f, 450.0f), Random::range(0.5f, 30.0f), Random::range(-450.0f, 450.0f)};
    float a = Random::range(0.0f, 6.2831f);
    // The direction is not normalised: its length runs from 1 to about 1.04.
    r.dir = {std::cos(a), Random::range(-0.3f, 0.1f), std::sin(a)};
  }
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (const Ray& r : rays) hits += Physics::raycast(r.from, r.dir, 200, hit) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  // An inverted rate is time per ray: 100,000 rays in 50 ms would show as 500 ns.
  state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(rays.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * static_cast<double>(rays.size()));
}
BENCHMARK(BM_Raycast)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CarStep(benchmark::State& state) {
  Fixture f;
  SceneObject& root = f.scene().createObject("Road");
  root.setActive(false);
  f.staticBox(root, {0, -0.5f, 0}, {4000, 1, 4000});
  std::vector<CarController*> cars;
  for (int i = 0; i < 10; ++i) {
    SceneObject& o = f.scene().createObject("Car", &root);
    o.transform().setPosition({static_cast<float>(i) * 40.0f - 200, 0.3f, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.mass = 1200;
    rb.centerOfMass = {0, 0.1f, 0};
    auto& body = o.addComponent<BoxCollider>();
    // With its centre at 0.75 the box spans 0.4 to 1.1 m above the car's origin.
    body.size = {1.8f, 0.7f, 4.2f};
    body.center = {0, 0.75f, 0};
    auto& car = o.addComponent<CarController>();
    car.setInputStage([](CarController& c) { c.setInput(0.25f, 0.7f, 0, 0); });  // driving in circles
    cars.push_back(&car);
  }
  root.setActive(true);
  // Two seconds of untimed steps let the cars drop from their start height and get moving first.
  for (int i = 0; i < 100; ++i) f.world().fixedStep(0.02f);
  for (auto _ : state) f.world().fixedStep(0.02f);
  state.counters["kmh"] = cars[0]->speedKmh();
}
BENCHMARK(BM_CarStep)->Unit(benchmark::kMicrosecond);

// The same ten vehicles as motorbikes ridden in circles, each with its rider: the behaviours'
// physics step (the rest time, the crash ray past the bike's own parts, the clip choice and its
// cross-fade) and then the world's step, as one fixed step of a frame runs them.
void BM_MotorbikeStep(benchmark::State& state) {
  Fixture f;
  std::vector<std::string> errors;  // the six riding clips, from the game's content
  // The clips go into the global library, and a failed load skips the benchmark before its loop
  // starts.
  if (!AnimationLibrary::global().loadFile(std::string(SHIFT_SOURCE_DIR) + "/content/anim/rider.json", errors)) {
    state.SkipWithError("content/anim/rider.json does not load");
    return;
  }
  SceneObject& root = f.scene().createObject("Road");
  root.setActive(false);
  f.staticBox(root, {0, -0.5f, 0}, {4000, 1, 4000});
  std::vector<InputMotorcycleController*> bikes;
  std::vector<shift::game::MyMotorAnimation*> riders;
  // The order matters: the rider's animation slots are filled from this array by index further
  // down.
  const char* clips[] = {"stand", "ride", "right", "left", "back", "jump"};
  for (int i = 0; i < 10; ++i) {
    SceneObject& o = f.scene().createObject("Motorbike");
    // The bike stays inactive until its rider's references below are filled in.
    o.setActive(false);
    o.transform().setPosition({static_cast<float>(i) * 40.0f - 200, 0.1f, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.mass = 200;
    rb.centerOfMass = {0, 0.3f, 0};
    auto& body = o.addComponent<BoxCollider>();
    body.size = {0.4f, 0.75f, 1.8f};
    body.center = {0, 0.675f, 0};
    auto& bike = o.addComponent<InputMotorcycleController>();
    bike.setInputStage([](InputMotorcycleController& b) { b.setRiderInput(0.6f, 0.3f, false); });
    auto& rider = o.addComponent<shift::game::MyMotorAnimation>();
    SceneObject& model = f.scene().createObject("Rider", &o);
    model.transform().setLocalPosition({0, 0.5f, -0.3f});
    buildModel(model, ModelKind::Humanoid);
    auto& anim = model.addComponent<Animation>();
    for (const char* c : clips) anim.clips.push_back(c);
    model.addComponent<AudioSource>().playOnAwake = false;
    SceneObject& event = f.scene().createObject("EventPoint", &o);
    event.transform().setLocalPosition({0, 0.7f, 1.2f});
    SceneObject& crash = f.scene().createObject("HardCrash", &o);
    crash.addComponent<AudioSource>().playOnAwake = false;
    SceneObject& ragdoll = f.scene().createObject("RiderRagdoll");
    ragdoll.transform().setPosition({static_cast<float>(i) * 40.0f - 200, 1.4f, -0.3f});
    ragdoll.addComponent<BoxCollider>().size = {0.32f, 0.46f, 0.22f};
    auto& torso = ragdoll.addComponent<Rigidbody>();
    torso.mass = 10;
    SceneObject& head = f.scene().createObject("Head", &ragdoll);
    // Half the torso (0.23) plus half the head (0.11) is 0.34, so an offset of 0.37 keeps the two
    // boxes from overlapping.
    head.transform().setLocalPosition({0, 0.37f, 0});
    head.addComponent<BoxCollider>().size = {0.22f, 0.22f, 0.22f};
    head.addComponent<Rigidbody>().mass = 2.5f;
    head.addComponent<CharacterJoint>().connectedBody = &torso;
    rider.player = &model;
    rider.playerRoot = &ragdoll;
    rider.eventPoint = &event;
    rider.hardcrash = &crash;
    auto& a = rider.animations;
    a.stand = clips[0], a.ride = clips[1], a.right = clips[2], a.left = clips[3], a.back = clips[4], a.jump = clips[5];
    o.setActive(true);
    bikes.push_back(&bike);
    riders.push_back(&rider);
  }
  root.setActive(true);
  f.engine.frame(0.02);  // the riders start
  // Emptied after start-up so that the line count reported at the end covers only the steps that
  // follow.
  Log::clear();
  // The warm-up runs the same pair of calls as the timed loop, behaviours before systems, for 2 s.
  for (int i = 0; i < 100; ++i) {
    f.scene().runFixedUpdate();
    f.scene().runFixedSystems(0.02f);
  }
  for (auto _ : state) {
    f.scene().runFixedUpdate();
    f.scene().runFixedSystems(0.02f);
  }
  state.counters["kmh"] = bikes[0]->speedKmh();
  // Tells whether the first rider had come off by the end; the speed above is from that same bike.
  state.counters["thrown"] = riders[0]->thrownOff() ? 1 : 0;
  state.counters["clip_log_lines"] = static_cast<double>(Log::count());  // 0: every clip was found, nothing failed
}
BENCHMARK(BM_MotorbikeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
