#include "game/flow/LoadingBarHandler.h"

#include <gtest/gtest.h>

#include "MenuScenes.h"
#include "platform/ui/Image.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LoadingBarHandler;

// The loading screen with an empty bar; the main menu's banner is still up.
class LoadingBarHandlerTest : public MenuScenesTest {
 protected:
  LoadingBarHandlerTest() : MenuScenesTest("Loading", 4) {
    AdvertisingService::instance().showBanner(BannerPosition::Top, BannerType::Smart);
    SceneObject& bar = make("Bar");
    image = &bar.addComponent<Image>();
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0;
    handler = &make("Loader").addComponent<LoadingBarHandler>();
    handler->fillBar = &bar;
  }
  ~LoadingBarHandlerTest() override {
    source.gameplayHeld = false;
    // The background read must be over before the scene source goes.
    if (handler && handler->load()) waitUntilRead(*handler->load());
  }

  // The first frame, and the background read of the gameplay scene finished.
  void startAndRead() {
    frames(1);
    ASSERT_NE(handler->load(), nullptr);
    ASSERT_TRUE(waitUntilRead(*handler->load()));
  }

  Image* image = nullptr;
  LoadingBarHandler* handler = nullptr;
};

TEST_F(LoadingBarHandlerTest, HidesTheBannerAndHoldsTheGameplaySceneBack) {
  startAndRead();
  EXPECT_FALSE(AdvertisingService::instance().banner().shown);
  EXPECT_FALSE(handler->load()->allowSceneActivation);
  frames(10);
  EXPECT_EQ(sceneName(), "Loading");
  EXPECT_NEAR(image->fillAmount, 11 * LoadingBarHandler::kFillPerFrame, 1e-5f);
}

TEST_F(LoadingBarHandlerTest, SwitchesToGameplayTheFrameAfterTheBarFillsOnItsHundredTwentyFifth) {
  startAndRead();
  frames(123);  // 124 frames
  EXPECT_LT(image->fillAmount, 1.0f);
  EXPECT_FALSE(handler->load()->allowSceneActivation);
  frames(1);  // the 125th fills the bar
  EXPECT_EQ(image->fillAmount, 1.0f);
  EXPECT_TRUE(handler->load()->allowSceneActivation);
  EXPECT_EQ(sceneName(), "Loading");
  const auto load = handler->load();
  handler = nullptr;  // gone with the loading screen
  frames(1);
  EXPECT_EQ(sceneName(), "Gameplay");
  EXPECT_TRUE(load->isDone());
  ASSERT_NE(scene().find("GameplayRoot"), nullptr);
}

TEST_F(LoadingBarHandlerTest, AFullBarWaitsForASlowLoad) {
  source.gameplayHeld = true;
  frames(200);
  EXPECT_EQ(image->fillAmount, 1.0f);
  EXPECT_TRUE(handler->load()->allowSceneActivation);
  EXPECT_EQ(sceneName(), "Loading");
  source.gameplayHeld = false;
  const auto load = handler->load();
  ASSERT_TRUE(waitUntilRead(*load));
  handler = nullptr;
  frames(1);
  EXPECT_EQ(sceneName(), "Gameplay");
}

TEST_F(LoadingBarHandlerTest, ABarWithoutAnImageStopsTheFillAndLogsEachFrame) {
  handler->fillBar = &make("NoImage");
  startAndRead();
  frames(199);
  EXPECT_EQ(logLinesWith("LoadingBarHandler.Update on Loader"), 200);
  EXPECT_EQ(sceneName(), "Loading");
}

}  // namespace
}  // namespace shift::testing
