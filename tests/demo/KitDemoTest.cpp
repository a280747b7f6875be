// The kit's example scene, loaded through the content loader and run headless: the follow
// camera on the moving car, the minimap with the objective marker, the traffic box that
// stops and drives on, the pane that breaks, and the enemy that chases, hits and dies.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "demo/KitDemoDirector.h"
#include "platform/content/ContentSource.h"
#include "platform/kit/BreakableGlass.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/HumanoidEnemyAI.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/WaypointMover.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using demo::KitDemoDirector;

class KitDemo : public EngineTest {
 protected:
  KitDemo() : source(std::string(SHIFT_SOURCE_DIR) + "/content") {
    std::vector<std::string> errors;
    EXPECT_TRUE(source.open(errors)) << (errors.empty() ? "" : errors.front());
    source.attach(engine.scenes());
  }
  SceneObject& path(const char* p) {
    SceneObject* o = scene().findPath(p);
    if (!o) throw MissingReference(p);
    return *o;
  }
  Vec3 at(const char* p) { return path(p).transform().position(); }
  ContentSource source;
};

TEST_F(KitDemo, ShowsEveryPieceOfTheKitAtWork) {
  ASSERT_TRUE(engine.scenes().loadNow("KitDemo"));
  frames(1);
  SceneObject& car = path("Car");
  EXPECT_EQ(FollowCamera::currentTarget(), &car);
  EXPECT_EQ(path("Minimap").getComponent<Minimap>()->targetObject(), &car);
  ASSERT_NE(scene().find("Item[Button](Clone)"), nullptr);
  std::vector<MinimapIcon> icons;
  EXPECT_EQ(path("Minimap").getComponent<Minimap>()->icons(icons), 2);  // the car and the objective

  // The traffic box drives, halts at 1 s, and drives on at 2 s.
  frames(66);
  const Vec3 halted = at("Traffic");
  EXPECT_FALSE(path("Traffic").getComponent<WaypointMover>()->isMoving());
  EXPECT_GT(glm::length(halted - Vec3(20, 0.5f, 20)), 5);
  // The pane breaks at 1.5 s.
  frames(30);
  EXPECT_EQ(scene().findPath("Pane"), nullptr);
  EXPECT_NE(scene().findPath("Pane (Shattered)"), nullptr);
  EXPECT_EQ(at("Traffic"), halted);
  frames(30);
  EXPECT_TRUE(path("Traffic").getComponent<WaypointMover>()->isMoving());
  EXPECT_GT(glm::length(at("Traffic") - halted), 0.5f);

  // The camera chases the moving car from close behind.
  EXPECT_GT(glm::length(at("Car") - Vec3(-20, 0.5f, -20)), 10);
  EXPECT_LT(glm::length(at("Camera") - at("Car")), 12);

  // The enemy has closed in on the player and hit him; it dies at 4 s and its AI goes.
  auto* enemy = path("Enemies/Enemy").getComponent<HumanoidEnemyAI>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->state, HumanoidEnemyAI::State::Attack);
  EXPECT_LT(path("Player").getComponent<CharacterBase>()->currentHealth, 1000);
  frames(2 * 60);
  EXPECT_EQ(enemy->state, HumanoidEnemyAI::State::Dead);
  frames(2 * 60);
  EXPECT_EQ(path("Enemies/Enemy").getComponent<HumanoidEnemyAI>(), nullptr);
}

TEST_F(KitDemo, ReachingTheObjectiveRemovesItsMarkerAndTheMinimapIcon) {
  ASSERT_TRUE(engine.scenes().loadNow("KitDemo"));
  frames(1);
  auto* director = path("Director").getComponent<KitDemoDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(at("Item[Button](Clone)"), director->markerPosition);
  director->ReachObjective();
  frames(1);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
  std::vector<MinimapIcon> icons;
  EXPECT_EQ(path("Minimap").getComponent<Minimap>()->icons(icons), 1);  // the car alone
}

}  // namespace
}  // namespace shift::testing
