// The road block target: its health comes from the level being played, damage only lowers it,
// and the weapons find it on the root of whatever they hit.
#include "game/missions/TargetDamageController.h"

#include <gtest/gtest.h>

#include "game/flow/LevelSelectionManager.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using game::LevelSelectionManager;
using game::TargetDamageController;

class TargetDamageControllerTest : public EngineTest {
 protected:
  // A target placed the way the scene loader places it: inactive, then woken.
  TargetDamageController& target(const char* name) {
    auto& o = scene().createObject(name);
    o.setActive(false);
    auto& t = o.addComponent<TargetDamageController>();
    t.startingHealth = 999;  // whatever the scene says, the level decides
    o.setActive(true);
    return t;
  }
};

TEST_F(TargetDamageControllerTest, StartsWithTheHealthOfTheLevelBeingPlayed) {
  struct Case {
    int level;
    float health;
  } cases[] = {
      {0, 50},  // the submarine mode plays no level
      {1, 50}, {2, 20}, {3, 50}, {4, 20}, {5, 50}, {6, 20}, {7, 50}, {10, 50}, {11, 50}, {-1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelSelectionManager::levelnumber = c.level;
    TargetDamageController& t = target("Block");
    EXPECT_EQ(t.startingHealth, 999);  // nothing before the first frame
    frames(1);
    EXPECT_EQ(t.startingHealth, c.health);
    EXPECT_EQ(t.currentHealth, c.health);
  }
}

TEST_F(TargetDamageControllerTest, DamageOnlyLowersTheHealthAlsoPastZero) {
  LevelSelectionManager::levelnumber = 4;
  TargetDamageController& t = target("Block");
  frames(1);
  struct Case {
    float damage, left;
  } cases[] = {{5, 15}, {15, 0}, {10, -10}, {0, -10}, {-4, -6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    t.DoDamage(c.damage, {1, 2, 3}, {0, 1, 0}, true);
    frames(1);
    EXPECT_EQ(t.currentHealth, c.left);
    EXPECT_EQ(t.startingHealth, 20);
    EXPECT_TRUE(t.object().activeSelf());  // it never breaks or removes itself
    EXPECT_FALSE(t.object().isDestroyed());
  }
}

TEST_F(TargetDamageControllerTest, WeaponsFindItOnTheRootOfWhatTheyHit) {
  TargetDamageController& t = target("Block");
  auto& part = scene().createObject("Plank", &t.object());
  frames(1);
  game::IDamageable* found = game::findDamageable(part.transform().root().object());
  ASSERT_EQ(found, &t);
  found->DoDamage(7, {}, {}, false);
  EXPECT_EQ(t.currentHealth, 43);
}

}  // namespace
}  // namespace shift::testing
