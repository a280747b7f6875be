// The hull's health: armour, the display, collisions that never leak, the order of leak and
// death, and the death that counts the game's points once.
#include "game/submarine/DamageController.h"

#include <gtest/gtest.h>

#include "SubmarineRig.h"
#include "game/state/SavedKeys.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class DamageControllerTest : public SubmarineRigTest {
 protected:
  DamageControllerTest() {
    build();
    start();
  }
};

TEST_F(DamageControllerTest, ArmourScalesTheDamageForItsDuration) {
  damage->DoDamage(20, Vec3(0), Vec3(0), false);
  EXPECT_NEAR(damage->currentHP, 80, 1e-4f);
  damage->ActivateHullArmor(2);
  EXPECT_TRUE(damage->armorActivated) << "on before the call returns";
  damage->DoDamage(20, Vec3(0), Vec3(0), false);
  EXPECT_NEAR(damage->currentHP, 70, 1e-4f);
  frames(90);
  damage->ActivateHullArmor(2);  // restarts: on until 2 s from now
  frames(90);
  EXPECT_TRUE(damage->armorActivated);
  frames(40);
  EXPECT_FALSE(damage->armorActivated);
}

TEST_F(DamageControllerTest, TheDisplayTruncatesTheHealthOrSaysDestroyed) {
  struct Case {
    float hp;
    const char* text;
    bool dies;
  };
  const Case cases[] = {{100, "100%", false}, {57.9f, "57%", false}, {0.4f, "0%", false}, {0, "Destroyed", true},
                        {-3, "Destroyed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    damage->currentHP = c.hp;
    damage->DoDamage(0, Vec3(0), Vec3(0), false);
    EXPECT_EQ(hp->text, c.text);
    EXPECT_EQ(damage->died(), c.dies);
  }
}

TEST_F(DamageControllerTest, CollisionsCostHealthButNeverOpenALeak) {
  healthTo(10);
  SceneObject& rock = scene().createObject("Rock");
  rock.transform().setPosition({0, 0, 6});
  rock.addComponent<BoxCollider>().size = {4, 4, 2};
  body->setVelocity({0, 0, 10});
  frames(30);
  EXPECT_LT(damage->currentHP, 10);
  EXPECT_FALSE(leaks->leakCoroutineRunning);
  EXPECT_EQ(count("Spray"), 0);
}

TEST_F(DamageControllerTest, ALastHitLeaksFirstThenEndsTheGameWithItsPointsCountedOnce) {
  store().setInt(game::keys::GamePoints, 3);
  store().setInt(game::keys::Points, 10);
  healthTo(10);
  damage->DoDamage(15, {0, 0, 4}, {0, 0, 1}, true);
  EXPECT_TRUE(leaks->leakCoroutineRunning) << "the leak opened before the death";
  EXPECT_EQ(store().getInt(game::keys::Points), 13);
  // More hits in the same frame, and the flooding routine, call Die again.
  damage->DoDamage(15, {0, 0, 4}, {0, 0, 1}, true);
  damage->Die();
  leaks->amountLeaked = 1000;
  frames(2);
  EXPECT_EQ(store().getInt(game::keys::Points), 13);
  EXPECT_EQ(logLines("Total : "), 1);
}

}  // namespace
}  // namespace shift::testing
