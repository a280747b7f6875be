#include "game/flow/LoadingBarHandler.h"

#include <gtest/gtest.h>

#include "MenuScenes.h"
#include "platform/ui/Gui.h"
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

// A gameplay scene that cannot be read: its faults go to the log and onto the loading screen,
// and the game goes back to the main menu instead of waiting behind a full bar for ever.
struct FailedLoad {
  const char* what;
  std::vector<std::string> faults;  // what the source reports
  bool throws;
  std::string shown;  // a line the screen and the log show
};

void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.what; }

class LoadingBarHandlerFailure : public LoadingBarHandlerTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(LoadingBarHandlerFailure, ShowsTheFaultsAndGoesBackToTheMainMenu) {
  source.gameplayFaults = GetParam().faults;
  source.gameplayThrows = GetParam().throws;
  startAndRead();
  frames(125);  // the bar is full on frame 125; the next frame start finds the load failed

  EXPECT_EQ(sceneName(), "Loading");
  EXPECT_TRUE(handler->load()->failed());
  EXPECT_EQ(logLinesWith(GetParam().shown), 1);
  EXPECT_EQ(logLinesWith("The level could not be loaded; back to the main menu"), 1);
  bool onScreen = false;
  for (const GuiCommand& c : Gui::commands()) onScreen = onScreen || c.text.find(GetParam().shown) != std::string::npos;
  EXPECT_TRUE(onScreen);

  frames(static_cast<int>(LoadingBarHandler::kFaultSeconds * 60) - 2);
  EXPECT_EQ(sceneName(), "Loading");
  handler = nullptr;
  frames(3);
  EXPECT_EQ(sceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(
    LoadingBarHandler, LoadingBarHandlerFailure,
    ::testing::Values(
        FailedLoad{"faults in the scene data",
                   {"content/scenes/Gameplay.json: /objects/3/components/0/fields/speed: the number 1e400 is out of range"},
                   false,
                   "content/scenes/Gameplay.json: /objects/3/components/0/fields/speed: the number 1e400 is out of range"},
        FailedLoad{"a source that throws", {}, true, "Gameplay: the scene could not be read: number overflow"}),
    [](const ::testing::TestParamInfo<FailedLoad>& p) {
      return std::string(p.param.throws ? "ASourceThatThrows" : "FaultsInTheSceneData");
    });

}  // namespace
}  // namespace shift::testing
