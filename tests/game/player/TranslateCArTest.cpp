// TranslateCAr pushes its object a fixed 0.1 units along its own forward axis every frame.
#include "game/player/TranslateCAr.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class TranslateCArTest : public EngineTest {};

TEST_F(TranslateCArTest, MovesATenthOfAUnitAlongItsOwnForwardEveryFrameWhateverTheFrameTime) {
  struct Case {
    float heading;
    double dt;
    Vec3 after10;
  } cases[] = {{0, 1.0 / 60, {0, 0, 1}}, {90, 1.0 / 60, {1, 0, 0}}, {180, 1.0 / 20, {0, 0, -1}}};
  // Each case runs ten frames, so the expected distance is 10 x 0.1 = 1 unit. The 180 degree case
  // uses 1/20 s frames yet still expects one unit, which shows that the step isn't scaled by frame
  // time.
  for (const Case& c : cases) {
    SceneObject& o = scene().createObject("Traffic");
    o.transform().setRotation(math::euler(0, c.heading, 0));
    o.addComponent<game::TranslateCAr>();
    frames(10, c.dt);
    EXPECT_NEAR(glm::length(o.transform().position() - c.after10), 0, 1e-4f) << c.heading;
    // Leaves only the current case's object active while frames run.
    o.setActive(false);
  }
}

}  // namespace
}  // namespace shift::testing
