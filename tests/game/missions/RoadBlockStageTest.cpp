// The courier's road blocks: put on the road when the stage starts, broken once worn down to 0,
// and the stage done when the last one is down.
#include "game/missions/RoadBlockStage.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/LevelSelectionManager.h"
#include "game/missions/TargetDamageController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LevelSelectionManager;
using game::RoadBlockStage;
using game::TargetDamageController;

// Three blocks waiting off the road, the stage (inactive until started), its status and reveal.
class RoadBlockStageTest : public EngineTest {
 protected:
  RoadBlockStageTest() {
    LevelSelectionManager::levelnumber = 4;  // blocks of 20
    SceneObject& s = scene().createObject("Stage");
    s.setActive(false);
    stage = &s.addComponent<RoadBlockStage>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& b = scene().createObject("Block");
      b.transform().setPosition({10.0f * static_cast<float>(i), 0, 0});
      b.setActive(false);
      stage->blocks.push_back(&b.addComponent<TargetDamageController>());
    }
    stage->status = &scene().createObject("Status").addComponent<Text>();
    SceneObject& dropOff = scene().createObject("DropOffHint");
    dropOff.setActive(false);
    stage->reveal = {&dropOff};
    SceneObject& dust = templates.createObject("Dust");
    dust.setTag("Dust");
    dustTemplate = std::make_unique<Template>("Dust", &dust);
    stage->breakEffect = TemplateRef(dustTemplate.get());
  }
  TargetDamageController& block(int i) { return *stage->blocks[i]; }
  void start() {
    stage->object().setActive(true);
    frames(1);
  }

  RoadBlockStage* stage = nullptr;
  Scene templates{"Templates", -1, false};
  std::unique_ptr<Template> dustTemplate;
};

TEST_F(RoadBlockStageTest, StartingPutsEveryBlockOnTheRoadAtItsLevelsHealth) {
  start();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(block(i).object().activeInHierarchy()) << i;
    EXPECT_EQ(block(i).currentHealth, 20) << i;  // not broken by the health it had before it woke
  }
  EXPECT_EQ(stage->left, 3);
  EXPECT_EQ(stage->status->text, "ROAD BLOCKS LEFT  3");
  EXPECT_FALSE(stage->done);
}

TEST_F(RoadBlockStageTest, ABlockBreaksOnceAtOrBelowZeroAndTheLastOneCompletes) {
  start();
  struct Case {
    const char* what;
    int block;
    float damage;
    int left;
    bool done;
  } cases[] = {
      {"a scratch breaks nothing", 0, 15, 3, false},
      {"down to exactly 0 breaks it", 0, 5, 2, false},
      {"hits on a broken block change nothing", 0, 50, 2, false},
      {"far below 0 breaks it", 2, 45, 1, false},
      {"the last one completes", 1, 20, 0, true},
  };
  int dust = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    block(c.block).DoDamage(c.damage, {}, {}, true);
    frames(1);
    EXPECT_EQ(stage->left, c.left);
    EXPECT_EQ(stage->done, c.done);
    EXPECT_EQ(stage->reveal[0]->activeSelf(), c.done);
    EXPECT_EQ(stage->status->text, "ROAD BLOCKS LEFT  " + std::to_string(c.left));
    if (block(c.block).currentHealth <= 0) {
      EXPECT_FALSE(block(c.block).object().activeSelf());
    }
    dust = static_cast<int>(scene().findObjectsWithTag("Dust").size());
    EXPECT_EQ(dust, 3 - c.left);  // one copy of the effect per broken block, where it stood
  }
}

TEST_F(RoadBlockStageTest, ADestroyedBlockCountsAsBroken) {
  start();
  scene().destroy(block(1).object());
  frames(2);
  EXPECT_EQ(stage->left, 2);
}

}  // namespace
}  // namespace shift::testing
