#include "game/flow/fademe.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class fademeTest : public EngineTest {
 protected:
  Image& fadingImage(float alpha) {
    SceneObject& o = scene().createObject("Logo");
    Image& image = o.addComponent<Image>();
    image.color.a = alpha;
    o.addComponent<game::fademe>();
    return image;
  }
};

TEST_F(fademeTest, FadesTheImageInToItsOwnOpacityOverHalfASecond) {
  Image& image = fadingImage(0.8f);
  frames(1);
  EXPECT_LT(image.color.a, 0.1f);
  frames(14);
  EXPECT_NEAR(image.color.a, 0.4f, 0.02f);
  frames(20);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  frames(10);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f) << "stays once faded in";
}

TEST_F(fademeTest, FadesOnPausedScreensToo) {
  Image& image = fadingImage(1);
  Time::setTimeScale(0);
  frames(40);
  EXPECT_FLOAT_EQ(image.color.a, 1);
}

TEST_F(fademeTest, WithoutAnImageItDoesNothing) {
  scene().createObject("Empty").addComponent<game::fademe>();
  frames(40);
  EXPECT_FALSE(Log::contains("fademe.")) << "no error from Start or Update";
}

}  // namespace
}  // namespace shift::testing
