/*
 * Runs a component for a set number of frames on a tilted object and checks that it has turned one
 * degree per frame about the object's own z axis, neither time scale nor frame length mattering.
 */
#include "game/flow/rotatePlayerScripr.h"

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class rotatePlayerScriprTest : public EngineTest {
 protected:
  // The time scale is set through a static call, so it goes back to 1 whatever value the test
  // stopped at.
  ~rotatePlayerScriprTest() override { Time::setTimeScale(1); }
};

TEST_F(rotatePlayerScriprTest, TurnsOneDegreeAFrameAboutItsOwnZAxisWhateverTheTimeScaleAndFrameLength) {
  struct Case {
    float timeScale;
    double dt;
    int frames;
  };
  // A turn scaled by time would stay at 0 degrees in the second case. In the third, 10 frames of
  // 0.2 s must give 10 degrees, where 60 degrees a second would give 120.
  const Case cases[] = {{1, 1.0 / 60.0, 30}, {0, 1.0 / 60.0, 45}, {1, 0.2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", dt " << c.dt);
    // Tilted, so turning about the world's z instead of its own would give another rotation.
    SceneObject& table = scene().createObject("Turntable");
    const Quat tilt = math::euler(0, 90, 0);
    table.transform().setRotation(tilt);
    table.addComponent<game::rotatePlayerScripr>();
    Time::setTimeScale(c.timeScale);
    frames(c.frames, c.dt);
    const Quat expected = tilt * math::euler(0, 0, static_cast<float>(c.frames));
    EXPECT_NEAR(math::angle(table.transform().rotation(), expected), 0.0f, 1e-2f);
    scene().destroy(table);
    frames(1);
  }
}

}  // namespace
}  // namespace shift::testing
