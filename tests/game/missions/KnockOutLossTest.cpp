// Losing a fight on foot: the health of the fighter in play on the bar, and one loss at its
// knock-out, whatever the benched characters' health.
#include "game/missions/KnockOutLoss.h"

#include <gtest/gtest.h>

#include "platform/kit/CharacterBase.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "support/TestEngine.h"

namespace shift::testing {

// What the knock-out would lose: here it only counts.
class KnockOutProbe : public platform::Behaviour {
  SHIFT_CLASS(KnockOutProbe, platform::Behaviour)

 public:
  int calls = 0;
  void Lose() { ++calls; }
};

SHIFT_REGISTER(KnockOutProbe) { r.method<&KnockOutProbe::Lose>("Lose"); }

namespace {
using namespace shift::platform;
using game::KnockOutLoss;

// Two characters' robots (the second benched), the health bar and the loss.
class KnockOutLossTest : public EngineTest {
 protected:
  KnockOutLossTest() {
    for (int i = 0; i < 2; ++i) {
      fighters[i] = &scene().createObject("Robot").addComponent<CharacterBase>();
      fighters[i]->maxHealth = 120;
    }
    fighters[1]->object().setActive(false);
    bar = &scene().createObject("Health").addComponent<Slider>();
    SceneObject& controller = scene().createObject("Controller");
    probe = &controller.addComponent<KnockOutProbe>();
    SceneObject& s = scene().createObject("Stage");
    s.setActive(false);
    loss = &s.addComponent<KnockOutLoss>();
    loss->fighters.push_back(fighters[0]);
    loss->fighters.push_back(fighters[1]);
    loss->fighters.push_back(nullptr);  // an empty entry is skipped
    loss->bar = bar;
    loss->onKnockedOut.target = Ref<SceneObject>(&controller);
    loss->onKnockedOut.method = "Lose";
    s.setActive(true);
  }
  CharacterBase* fighters[2] = {};
  Slider* bar = nullptr;
  KnockOutProbe* probe = nullptr;
  KnockOutLoss* loss = nullptr;
};

TEST_F(KnockOutLossTest, ShowsTheFighterInPlayAndLosesOnceAtItsKnockOut) {
  frames(1);
  struct Step {
    float active, benched;
    float barValue;
    int losses;
  } steps[] = {
      {120, 120, 120, 0},
      {45, 0, 45, 0},     // a benched character's health does not count
      {0.01f, 0, 0.01f, 0},
      {0, 0, 0, 1},       // exactly 0 is a knock-out
      {-12, 0, 0, 1},     // below 0 the bar stays empty and the loss is not repeated
  };
  for (const Step& k : steps) {
    fighters[0]->currentHealth = k.active;
    fighters[1]->currentHealth = k.benched;
    frames(2);
    EXPECT_FLOAT_EQ(bar->maxValue, 120) << k.active;
    EXPECT_NEAR(bar->value, k.barValue, 1e-4f) << k.active;
    EXPECT_EQ(probe->calls, k.losses) << k.active;
  }
  EXPECT_TRUE(loss->knockedOut);
}

}  // namespace
}  // namespace shift::testing
