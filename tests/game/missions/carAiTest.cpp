// The enemy car: chasing beyond 15 units, firing within, 10 points per hit, and a death that
// happens once: black body, one more "EnemiesCount", the next objective shown.
#include "game/missions/carAi.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "game/state/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Template.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::carAi;

// Frames of 0.1 s: the half-second fire cycle falls on every fifth.
constexpr double kFrame = 0.1;

// An enemy car at the origin facing +z with its body, gun and muzzle, the player somewhere
// ahead, the health bar, the objective panel, the follow-up trigger and the two minimap markers.
class carAiTest : public EngineTest {
 protected:
  carAiTest() {
    car = &scene().createObject("EnemyCar");
    car->setActive(false);
    car->setTag("EnemyCars");
    body = &scene().createObject("Body", car).addComponent<MeshRenderer>();
    body->materialNames = {"#FF0000", "#00FF00"};
    scene().createObject("Wheels", car);
    SceneObject& gun = scene().createObject("Gun", car);
    gun.transform().setLocalPosition({0, 1, 2});
    muzzle = &scene().createObject("Muzzle", &gun);
    muzzle->transform().setLocalPosition({0, 0, 1});
    sound = &car->addComponent<AudioSource>();
    sound->playOnAwake = false;

    player = &scene().createObject("PlayerCar");
    bar = &scene().createObject("HealthBar").addComponent<Slider>();
    objective = &scene().createObject("ObjectivePanel");
    objective->setActive(false);
    nextStep = &scene().createObject("FinishTrigger");
    nextStep->setActive(false);
    oldMarker = &scene().createObject("Item[Button](Clone)");
    oldMarker->addComponent<MinimapMarker>();
    nextMarker = &scene().createObject("FinishMarker").addComponent<MinimapMarker>();
    nextMarker->Hide();

    shell = &scene().createObject("Shell");
    shell->setActive(false);
    shell->setTag("Shell");
    shellTemplate = std::make_unique<Template>("Shell", shell);

    ai = &car->addComponent<carAi>();
    ai->Player = player;
    ai->Speed = 2;
    ai->RotationDamping = 3;
    ai->torpedoPrefab = TemplateRef(shellTemplate.get());
    ai->HitClip = "shot";
    ai->health = bar;
    ai->Objective = objective;
    ai->triggerforbutton = nextStep;
    ai->mmicon = nextMarker;
  }

  // Wakes the car with `sceneDistance` as the scene data's Distance, the player `ahead` units in front.
  void start(float ahead, float sceneDistance = 100) {
    player->transform().setPosition({0, 0, ahead});
    ai->Distance = sceneDistance;
    car->setActive(true);
    frames(1, kFrame);
    // Half a frame more, so that frame ends never coincide with the due times of the fire cycle.
    frames(1, kFrame / 2);
  }
  // The copies fired so far (the template's own root is not one).
  std::vector<SceneObject*> fired() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().allObjects())
      if (o->compareTag("Shell") && o != shell) out.push_back(o);
    return out;
  }
  int shells() { return static_cast<int>(fired().size()); }
  void hit(int n) {
    for (int i = 0; i < n; ++i) ai->ChangeHealth();
  }
  Store& store() { return engine.store(); }

  std::unique_ptr<Template> shellTemplate;
  SceneObject* car = nullptr;
  MeshRenderer* body = nullptr;
  SceneObject* muzzle = nullptr;
  AudioSource* sound = nullptr;
  SceneObject* player = nullptr;
  Slider* bar = nullptr;
  SceneObject* objective = nullptr;
  SceneObject* nextStep = nullptr;
  SceneObject* oldMarker = nullptr;
  MinimapMarker* nextMarker = nullptr;
  SceneObject* shell = nullptr;
  carAi* ai = nullptr;
};

TEST_F(carAiTest, StartsWithFullHealthOnItsBarAndFindsItsMuzzle) {
  start(40);
  EXPECT_FLOAT_EQ(ai->EnemyHealth, 600);
  EXPECT_FLOAT_EQ(bar->maxValue, 600);
  EXPECT_EQ(ai->torpedoSpawns.getOrNull(), muzzle);
  EXPECT_FALSE(ai->IsDead);
  EXPECT_TRUE(ai->IsInvoking("Fire"));
}

// The player is far away, yet a scene-data Distance under 15 fires once before any measurement.
class carAiFirstShot : public carAiTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(carAiFirstShot, UsesTheDistanceOfTheSceneData) {
  const auto [sceneDistance, shots] = GetParam();
  start(40, sceneDistance);
  EXPECT_EQ(shells(), shots);
  EXPECT_NEAR(ai->Distance, 40 - 2 * 0.1f, 1e-4f);  // measured by the frames since, while chasing
}

INSTANTIATE_TEST_SUITE_P(SceneDistances, carAiFirstShot,
                         ::testing::Values(std::pair{0.0f, 1}, std::pair{14.9f, 1}, std::pair{15.0f, 0},
                                           std::pair{100.0f, 0}));

TEST_F(carAiTest, ChasesBeyondFifteenUnitsFiresBelowAndAtExactlyFifteenDoesNeither) {
  struct Case {
    float ahead;
    bool chases;
    bool fires;
  };
  const Case cases[] = {{14.99f, false, true}, {15, false, false}, {15.01f, true, false},
                        {5, false, true},      {60, true, false}};
  start(100);
  ai->Speed = 0.01f;  // slow enough that a chase does not cross the 15-unit line
  for (const Case& c : cases) {
    car->transform().setPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
    player->transform().setPosition({0, 0, c.ahead});
    const int before = shells();
    const int oneShots = sound->oneShotCount();
    frames(5, kFrame);  // one fire test falls in these five frames
    EXPECT_NEAR(ai->Distance, c.ahead, 0.01f) << c.ahead;
    EXPECT_EQ(car->transform().position().z > 0, c.chases) << c.ahead;
    EXPECT_EQ(shells() - before, c.fires ? 1 : 0) << c.ahead;
    EXPECT_EQ(sound->oneShotCount() > oneShots, c.fires) << c.ahead;
  }
}

TEST_F(carAiTest, ShotsLeaveFromTheMuzzleWithItsRotation) {
  start(100);
  car->transform().setRotation(math::euler(0, 90, 0));
  player->transform().setPosition({10, 0, 0});
  frames(5, kFrame);
  const std::vector<SceneObject*> shots = fired();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->name(), "Shell(Clone)");
  EXPECT_LT(glm::distance(shots[0]->transform().position(), muzzle->transform().position()), 1e-4f);
  EXPECT_LT(math::angle(shots[0]->transform().rotation(), muzzle->transform().rotation()), 0.01f);
}

TEST_F(carAiTest, ChasingDrivesAlongItsOwnHeadingAndTurnsTowardThePlayer) {
  start(100);
  car->transform().setPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
  player->transform().setPosition({40, 0, 40});
  const Vec3 heading = car->transform().forward();
  frames(1, kFrame);
  EXPECT_LT(glm::distance(car->transform().position(), heading * (2 * static_cast<float>(kFrame))), 1e-4f);
  // Weight 0.1 x 3 of the 45 degrees toward the player.
  EXPECT_NEAR(math::angle(heading, car->transform().forward()), 45 * 0.3f, 0.5f);
}

TEST_F(carAiTest, EachHitTakesTenPointsAndTheSixtyFirstKills) {
  struct Case {
    int hits;
    float health;
    bool dead;
  };
  const Case cases[] = {{1, 590, false}, {59, 10, false}, {60, 0, false}, {61, 0, true}, {70, 0, true}};
  start(100);
  int done = 0;
  for (const Case& c : cases) {
    hit(c.hits - done);
    done = c.hits;
    EXPECT_FLOAT_EQ(ai->EnemyHealth, c.health) << c.hits;
    EXPECT_FLOAT_EQ(bar->value, c.health) << c.hits;
    EXPECT_EQ(ai->IsDead, c.dead) << c.hits;
  }
}

// A wreck reads as one: the body black, the gun charred to a quarter of its colour, the smoke on.
TEST_F(carAiTest, ItsWreckCharsAndSmokes) {
  SceneObject& gun = car->transform().getChild(game::carAi::kGunChild).object();
  auto& gunPaint = gun.addComponent<MeshRenderer>();
  gunPaint.materialNames = {"#8080FF"};
  SceneObject& smoke = scene().createObject("Smoke", car);
  smoke.setActive(false);
  ai->smoke = &smoke;
  start(100);
  hit(60);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_NEAR(gunPaint.materials()[0].color.b, 1, 1e-6f);
  hit(1);
  ASSERT_TRUE(ai->IsDead);
  EXPECT_TRUE(smoke.activeSelf());
  EXPECT_NEAR(gunPaint.materials()[0].color.b, 0.25f, 1e-6f);
  EXPECT_NEAR(gunPaint.materials()[0].color.r, 0.25f * 128 / 255, 1e-3f);
}

// The saved count before the death, and the log line the death writes.
class carAiDeath : public carAiTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(carAiDeath, BlackensTheBodyCountsOnceAndRevealsTheNextStep) {
  const auto [savedBefore, line] = GetParam();
  store().setInt(game::keys::EnemiesCount, savedBefore);
  start(100);
  ai->EnemyHealth = 1;  // the next hit finds 1 point left, and that is not enough to live
  const size_t linesBefore = Log::count();
  hit(1);
  EXPECT_TRUE(ai->IsDead);
  EXPECT_FLOAT_EQ(ai->EnemyHealth, 1);
  const size_t linesAfterDeath = Log::count();
  EXPECT_EQ(linesAfterDeath, linesBefore + 1);  // the one "Die" line
  hit(2);  // hits on a dead car change nothing
  EXPECT_EQ(store().getInt(game::keys::EnemiesCount), savedBefore + 1);
  EXPECT_EQ(Log::count(), linesAfterDeath);
  EXPECT_TRUE(Log::contains(line));
  EXPECT_EQ(body->materials().count(), 2);
  for (const Material& m : body->materials()) EXPECT_TRUE(m.color == (Color{0, 0, 0, 1}));
  EXPECT_TRUE(objective->activeSelf());
  EXPECT_TRUE(nextStep->activeSelf());
  EXPECT_TRUE(nextMarker->shown);
  frames(1, kFrame);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
  EXPECT_NE(scene().find("FinishMarker"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SavedCounts, carAiDeath,
                         ::testing::Values(std::pair{0, "Die1"}, std::pair{4, "Die5"}));

TEST_F(carAiTest, ADeadCarStandsStillAndHoldsFireButItsFireCycleGoesOn) {
  start(100);
  hit(61);
  const int before = shells();
  const Vec3 where = car->transform().position();
  const float measured = ai->Distance;
  for (float ahead : {5.0f, 60.0f}) {
    player->transform().setPosition({0, 0, ahead});
    frames(6, kFrame);
    EXPECT_EQ(car->transform().position(), where) << ahead;
    EXPECT_FLOAT_EQ(ai->Distance, measured) << ahead;  // no longer measured
    EXPECT_EQ(shells(), before) << ahead;
    EXPECT_TRUE(ai->IsInvoking("Fire")) << ahead;
  }
}

TEST_F(carAiTest, AMissingNextMarkerStopsTheDeathAfterTheOldMarkerWentAndBeforeTheCount) {
  ai->mmicon = nullptr;
  start(100);
  hit(60);
  EXPECT_THROW(ai->ChangeHealth(), MissingReference);
  EXPECT_TRUE(ai->IsDead);
  EXPECT_TRUE(objective->activeSelf());
  EXPECT_EQ(store().getInt(game::keys::EnemiesCount), 0);
  frames(1, kFrame);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
}

TEST_F(carAiTest, WithoutAnOldObjectiveMarkerTheDeathStillCompletes) {
  scene().destroy(*oldMarker);
  start(100);
  hit(61);
  EXPECT_TRUE(nextMarker->shown);
  EXPECT_EQ(store().getInt(game::keys::EnemiesCount), 1);
}

TEST_F(carAiTest, TheOkButtonHidesTheObjectivePanel) {
  start(100);
  hit(61);
  ASSERT_TRUE(objective->activeSelf());
  ai->okbtn();
  EXPECT_FALSE(objective->activeSelf());
}

TEST_F(carAiTest, WithoutAPlayerTheFrameStopsAndTheMissingReferenceIsLogged) {
  ai->Player = nullptr;
  start(100);
  frames(2, kFrame);
  EXPECT_EQ(car->transform().position(), Vec3(0));
  EXPECT_TRUE(Log::contains("carAi.Update"));
}

}  // namespace
}  // namespace shift::testing
