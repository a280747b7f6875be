// A gear button shows the gear in force, also when a level starts in the gear a former one chose.
#include "game/player/GearPicture.h"

#include <gtest/gtest.h>

#include "game/player/carcontrller.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::carcontrller;

class GearPictureTest : public EngineTest {
 protected:
  Image& button(bool startsInReverse) {
    carcontrller::gear = startsInReverse;
    SceneObject& g = scene().createObject("Gear");
    g.addComponent<RectTransform>();
    Image& face = g.addComponent<Image>();
    face.sprite = "as-the-scene-has-it";
    g.addComponent<game::GearPicture>().sprites = {"D", "R"};
    return face;
  }
};

TEST_F(GearPictureTest, ShowsTheGearInForceFromTheFirstFrameAndAfterEveryChange) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "level starts in reverse" : "level starts in drive");
    Image& face = button(reverse);
    frames(1);
    EXPECT_EQ(face.sprite, reverse ? "R" : "D");
    carcontrller::gear = !reverse;  // the G key, a pad button or another gear button
    frames(1);
    EXPECT_EQ(face.sprite, reverse ? "D" : "R");
    scene().destroy(face.object());
    frames(1);
  }
  carcontrller::gear = false;
}

TEST_F(GearPictureTest, WithoutTwoPicturesItStopsAndLeavesTheFaceAlone) {
  Image& face = button(true);
  face.object().getComponent<game::GearPicture>()->sprites = {"D"};
  frames(1);
  EXPECT_EQ(face.sprite, "as-the-scene-has-it");
  carcontrller::gear = false;
}

}  // namespace
}  // namespace shift::testing
