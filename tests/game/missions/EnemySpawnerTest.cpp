// Keeping enemies coming: one copy every `timeSpawn` seconds while fewer than `enemyCount`
// tagged objects are active, at whole-unit offsets in [-radius, radius) around the spawner,
// with the template chosen in advance by the seeded random generator.
#include "game/missions/EnemySpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::EnemySpawner;

constexpr double kQuarter = 0.25;  // seconds a frame: under the frame cap, and exact in float
const Vec3 kSpawnerAt{100, 2, -50};

// A spawner at kSpawnerAt with two enemy templates ("Grunt", "Brute") tagged "Enemy", kept in a
// holding scene as the template library keeps them.
class EnemySpawnerTest : public EngineTest {
 protected:
  EnemySpawnerTest() {
    Random::seed(7);
    grunt = addTemplate("Grunt", "Enemy");
    brute = addTemplate("Brute", "Enemy");
    SceneObject& o = scene().createObject("Spawner");
    o.setActive(false);
    o.transform().setPosition(kSpawnerAt);
    spawner = &o.addComponent<EnemySpawner>();
    spawner->Objectman.push_back(grunt);
    spawner->Objectman.push_back(brute);
  }
  TemplateRef addTemplate(const std::string& name, const std::string& tag) {
    SceneObject& root = holding.createObject(name);
    root.setTag(tag);
    templates.push_back(std::make_unique<Template>(name, &root));
    return TemplateRef(templates.back().get());
  }
  // Activates the spawner: its Start runs in the next frame.
  void start() {
    spawner->object().setActive(true);
    frames(1, kQuarter);
  }
  std::vector<SceneObject*> clones() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().allObjects())
      if (o->name() == "Grunt(Clone)" || o->name() == "Brute(Clone)") out.push_back(o);
    return out;
  }
  int placed() { return static_cast<int>(clones().size()); }

  Scene holding{"Templates", -1, false};
  std::vector<std::unique_ptr<Template>> templates;
  TemplateRef grunt, brute;
  EnemySpawner* spawner = nullptr;
};

TEST_F(EnemySpawnerTest, StartsTheClockAndPicksATemplateBeforeItsFirstFrame) {
  spawner->indexSpawn = 5;
  frames(3, kQuarter);
  spawner->object().setActive(true);
  frames(1, kQuarter);
  EXPECT_FLOAT_EQ(spawner->timetemp, Time::time());
  EXPECT_GE(spawner->indexSpawn, 0);
  EXPECT_LT(spawner->indexSpawn, 2);
}

struct IntervalCase {
  float timeSpawn;
  int framesToFirst;  // quarter-second frames after the start frame until the first copy
};

class EnemySpawnerInterval : public EnemySpawnerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(EnemySpawnerInterval, PlacesTheFirstCopyOnceTimeSpawnHasPassedAndThenOnePerInterval) {
  const IntervalCase& c = GetParam();
  spawner->timeSpawn = c.timeSpawn;
  spawner->enemyCount = 100;
  start();
  frames(c.framesToFirst - 1, kQuarter);
  EXPECT_EQ(placed(), 0);  // not yet later than the start + timeSpawn
  frames(1, kQuarter);
  EXPECT_EQ(placed(), 1);
  EXPECT_FLOAT_EQ(spawner->timetemp, Time::time());
  frames(c.framesToFirst - 1, kQuarter);
  EXPECT_EQ(placed(), 1);
  frames(1, kQuarter);
  EXPECT_EQ(placed(), 2);
  frames(c.framesToFirst * 3, kQuarter);
  EXPECT_EQ(placed(), 5);
}

INSTANTIATE_TEST_SUITE_P(Intervals, EnemySpawnerInterval,
                         ::testing::Values(IntervalCase{3, 13}, IntervalCase{1, 5}, IntervalCase{0.5f, 3},
                                           IntervalCase{0, 1}),
                         [](const auto& p) { return "Every" + std::to_string(static_cast<int>(p.param.timeSpawn * 10)) + "Tenths"; });

struct CapCase {
  const char* name;
  int enemyCount;
  int alreadyThere;  // active "Enemy" objects that are not the spawner's
  int placedAtCap;
};

class EnemySpawnerCap : public EnemySpawnerTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(EnemySpawnerCap, StopsWhileTheLiveTaggedObjectsReachTheCap) {
  const CapCase& c = GetParam();
  for (int i = 0; i < c.alreadyThere; ++i) scene().createObject("Robot").setTag("Enemy");
  SceneObject& sleeping = scene().createObject("SleepingRobot");
  sleeping.setTag("Enemy");
  sleeping.setActive(false);  // an inactive one is not alive
  spawner->timeSpawn = 0;
  spawner->enemyCount = c.enemyCount;
  start();
  frames(20, kQuarter);
  EXPECT_EQ(placed(), c.placedAtCap);
}

INSTANTIATE_TEST_SUITE_P(Caps, EnemySpawnerCap,
                         ::testing::Values(CapCase{"CapZeroNeverSpawns", 0, 0, 0}, CapCase{"CapOne", 1, 0, 1},
                                           CapCase{"CapThree", 3, 0, 3},
                                           CapCase{"OtherEnemiesCountToo", 3, 1, 2},
                                           CapCase{"AlreadyFull", 3, 3, 0}, CapCase{"OverFull", 2, 5, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemySpawnerTest, AKilledEnemyIsReplacedAtOnceWhenTheIntervalPassedMeanwhile) {
  spawner->timeSpawn = 1;
  spawner->enemyCount = 2;
  start();
  frames(10, kQuarter);
  ASSERT_EQ(placed(), 2);
  const float lastSpawn = spawner->timetemp;
  frames(10, kQuarter);
  EXPECT_FLOAT_EQ(spawner->timetemp, lastSpawn);  // the clock waits with the spawning
  scene().destroy(*clones().front());
  frames(2, kQuarter);  // gone at the end of the first, replaced by the second at the latest
  EXPECT_EQ(placed(), 2);
  EXPECT_GT(spawner->timetemp, lastSpawn);
}

TEST_F(EnemySpawnerTest, TemplatesWithoutTheTagNeverFillTheCap) {
  spawner->Tag = "Boss";
  spawner->timeSpawn = 1;
  spawner->enemyCount = 2;
  start();
  frames(5 * 10, kQuarter);
  EXPECT_EQ(placed(), 10);
}

TEST_F(EnemySpawnerTest, OffsetsAreWholeUnitsFromMinusRadiusUpToButNotIncludingRadius) {
  struct Case {
    int radius;
  } cases[] = {{10}, {1}, {0}};
  for (const Case& c : cases) {
    for (SceneObject* o : clones()) scene().destroy(*o);
    spawner->radius = c.radius;
    spawner->timeSpawn = 0;
    spawner->enemyCount = 1000;
    spawner->Tag = "Boss";
    spawner->object().setActive(true);
    frames(400, kQuarter);
    std::set<int> xs, zs;
    for (SceneObject* o : clones()) {
      const Vec3 off = o->transform().position() - kSpawnerAt;
      EXPECT_EQ(off.x, std::floor(off.x));
      EXPECT_EQ(off.z, std::floor(off.z));
      EXPECT_EQ(off.y, 0);
      EXPECT_EQ(o->transform().rotation(), Quat(1, 0, 0, 0));
      xs.insert(static_cast<int>(off.x));
      zs.insert(static_cast<int>(off.z));
    }
    const int lo = -c.radius;
    const int hi = c.radius == 0 ? 0 : c.radius - 1;  // an empty range gives its lower end
    EXPECT_EQ(*xs.begin(), lo) << "radius " << c.radius;
    EXPECT_EQ(*xs.rbegin(), hi) << "radius " << c.radius;
    EXPECT_EQ(*zs.begin(), lo) << "radius " << c.radius;
    EXPECT_EQ(*zs.rbegin(), hi) << "radius " << c.radius;
  }
}

TEST_F(EnemySpawnerTest, AFixedSeedGivesTheSameTemplatesAndPointsInOrder) {
  // The draws in order: the first template at the start, then a, b and the next template per copy.
  Random::seed(1234);
  struct Spawn {
    std::string name;
    Vec3 at;
  };
  std::vector<Spawn> expected;
  int index = Random::range(0, 2);
  for (int i = 0; i < 6; ++i) {
    const int a = Random::range(-10, 10);
    const int b = Random::range(-10, 10);
    expected.push_back({index == 0 ? "Grunt(Clone)" : "Brute(Clone)",
                        kSpawnerAt + Vec3(static_cast<float>(a), 0, static_cast<float>(b))});
    index = Random::range(0, 2);
  }
  Random::seed(1234);
  spawner->timeSpawn = 0;
  start();
  frames(6, kQuarter);
  const std::vector<SceneObject*> got = clones();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]->name(), expected[i].name) << "copy " << i;
    EXPECT_EQ(got[i]->transform().position(), expected[i].at) << "copy " << i;
  }
  EXPECT_EQ(spawner->indexSpawn, index);
}

TEST_F(EnemySpawnerTest, SwitchedOffItWaitsWithoutMovingTheClockAndSpawnsAtOnceWhenOnAgain) {
  spawner->timeSpawn = 2;
  start();
  const float started = spawner->timetemp;
  spawner->Enabled = false;
  frames(20, kQuarter);
  EXPECT_EQ(placed(), 0);
  EXPECT_FLOAT_EQ(spawner->timetemp, started);
  spawner->Enabled = true;
  frames(1, kQuarter);
  EXPECT_EQ(placed(), 1);
}

TEST_F(EnemySpawnerTest, WithoutTemplatesTheCopyFailsOncePerIntervalAndNothingIsPlaced) {
  spawner->Objectman.clear();
  spawner->timeSpawn = 1;
  start();
  EXPECT_EQ(spawner->indexSpawn, 0);
  const size_t before = Log::count();
  frames(4, kQuarter);
  EXPECT_EQ(Log::count(), before);
  frames(1, kQuarter);
  EXPECT_TRUE(Log::contains("EnemySpawner.Update", before));
  EXPECT_EQ(Log::count(), before + 1);
  frames(1, kQuarter);
  EXPECT_EQ(Log::count(), before + 1);  // the clock moved on before the failing copy
  EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(EnemySpawnerTest, FramesSpentWaitingAllocateNothing) {
  spawner->timeSpawn = 1000;
  start();
  for (int i = 0; i < 3; ++i) scene().createObject("Robot").setTag("Enemy");
  AllocationCounter waiting;
  for (int i = 0; i < 100; ++i) spawner->Update();
  spawner->enemyCount = 2;
  for (int i = 0; i < 100; ++i) spawner->Update();
  EXPECT_EQ(waiting.count(), 0u);
}

}  // namespace
}  // namespace shift::testing
