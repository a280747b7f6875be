// A scene reached from the main menu without the loading screen takes the menu's banner down.
#include "game/flow/HideBanner.h"

#include <gtest/gtest.h>

#include "platform/services/Advertising.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

TEST_F(EngineTest, HideBannerTakesTheMenusBannerDownWhenItsSceneStarts) {
  AdvertisingService& service = AdvertisingService::instance();
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "banner up" : "no banner");
    if (shown) service.showBanner(BannerPosition::Top, BannerType::Smart);
    SceneObject& o = scene().createObject("Banner");
    o.addComponent<game::HideBanner>();
    EXPECT_EQ(service.banner().shown, shown) << "nothing happens before the first frame";
    frames(1);
    EXPECT_FALSE(service.banner().shown);
    scene().destroy(o);
    frames(1);
  }
}

}  // namespace
}  // namespace shift::testing
