/*
 * Drives the main menu's buttons directly and watches what they leave behind: the click counter,
 * the panels' active state, the log, the advertising service and the engine's quit request. The
 * first frame has to run before a button is pressed, because that is when the menu finds the click
 * object by itself. Timed behaviour is measured in frames of a sixtieth of a second.
 */
#include "game/flow/MainMenuManager.h"

#include <gtest/gtest.h>

#include <string>

#include "MenuScenes.h"
#include "platform/services/Application.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MainMenuManager;

// The main menu: the click object, the how-to panel, the exit dialog and the two store pages.
class MainMenuManagerTest : public MenuScenesTest {
 protected:
  MainMenuManagerTest() : MenuScenesTest("MainMenu", 0) {
    Application::setHeadless(true);  // log the addresses instead of opening a browser
    click = &clickObject();
    menu = &make("Menu").addComponent<MainMenuManager>();
    menu->MoreAppsURL = "https://example.org/shift-city/maker";
    menu->RateUsURL = "https://example.org/shift-city/store";
    // The panel and the dialog begin inactive, so a test that finds them active knows the button
    // did it.
    menu->HowToGUI = &make("HowTo", false);
    menu->exitdialog = &make("ExitDialog", false);
  }

  AudioSource* click = nullptr;
  MainMenuManager* menu = nullptr;
};

TEST_F(MainMenuManagerTest, StartsAdvertisingWithAFullWidthTopBannerAndStartsTimeAndAudio) {
  AudioListener::pause = true;
  Time::setTimeScale(0);
  frames(1);
  const AdvertisingService& service = AdvertisingService::instance();
  EXPECT_TRUE(service.initialized());
  EXPECT_TRUE(service.banner().shown);
  EXPECT_EQ(service.banner().position, BannerPosition::Top);
  EXPECT_EQ(service.banner().type, BannerType::Smart);
  EXPECT_EQ(menu->ButtonClickSound.getOrNull(), &click->object());
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MainMenuManagerTest, PlayClicksAndLoadsThePlayerSelection) {
  frames(1);
  menu->PlayGame();
  EXPECT_EQ(clicks(*click), 1u);
  frames(1);
  EXPECT_EQ(sceneName(), "PlayerSelection");
}

TEST_F(MainMenuManagerTest, HowToHidesItselfFourSecondsOfGameTimeLater) {
  frames(1);
  menu->HowTo();
  EXPECT_TRUE(menu->HowToGUI->activeSelf());
  // 234 frames at 60 a second stay just short of the four-second delay.
  frames(234);  // 3.9 s
  EXPECT_TRUE(menu->HowToGUI->activeSelf());
  Time::setTimeScale(0);
  frames(60);  // stopped time holds the delayed call
  EXPECT_TRUE(menu->HowToGUI->activeSelf());
  Time::setTimeScale(1);
  // Running time is now 234 + 12 = 246 frames, or 4.1 s. The 60 stopped frames don't count; if
  // they did, the panel would have gone during the stop.
  frames(12);
  EXPECT_FALSE(menu->HowToGUI->activeSelf());
}

TEST_F(MainMenuManagerTest, BackHidesHowToAtOnceAndTheEarlierDelayStillHidesItLater) {
  frames(1);
  menu->HowTo();
  menu->HowToBack();
  EXPECT_FALSE(menu->HowToGUI->activeSelf());
  frames(120);  // 2 s later the panel is opened again
  menu->HowTo();
  // 120 + 126 = 246 frames put this 4.1 s after the first HowTo but 2.1 s after the second.
  // HowToBack hides the panel without cancelling the pending call, which therefore closes the
  // reopened panel early.
  frames(126);  // the first delay ends here, 2 s before the second
  EXPECT_FALSE(menu->HowToGUI->activeSelf());
}

TEST_F(MainMenuManagerTest, TheStoreButtonsClickAndOpenTheirAddresses) {
  struct Case {
    void (*button)(MainMenuManager&);
    const char* address;
  };
  const Case cases[] = {{[](MainMenuManager& m) { m.MoreApps(); }, "https://example.org/shift-city/maker"},
                        {[](MainMenuManager& m) { m.RateUs(); }, "https://example.org/shift-city/store"}};
  frames(1);
  // The click source is shared by both cases, so its count carries on from one to the next.
  uint32_t expectedClicks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Log::clear();
    c.button(*menu);
    EXPECT_EQ(clicks(*click), ++expectedClicks);
    EXPECT_TRUE(Log::contains(std::string("Would open ") + c.address));
  }
}

TEST_F(MainMenuManagerTest, AnAddressThatIsNotAWebPageIsRefused) {
  menu->RateUsURL = "file:///etc/passwd";
  frames(1);
  menu->RateUs();
  // The click sounds even though the address is then refused.
  EXPECT_EQ(clicks(*click), 1u);
  EXPECT_TRUE(Log::contains("Refused to open"));
  EXPECT_FALSE(Log::contains("Would open"));
}

TEST_F(MainMenuManagerTest, ExitOffersAVideoAndAsksBeforeQuitting) {
  frames(1);
  menu->gameexit();
  EXPECT_TRUE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::RewardedVideo);
  EXPECT_TRUE(menu->exitdialog->activeSelf());
  // Answering no closes the dialog without a quit request, so the dialog has to be opened again
  // before yes is tried.
  menu->exitno();
  EXPECT_FALSE(menu->exitdialog->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  menu->gameexit();
  menu->exityes();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuManagerTest, WithoutAClickObjectPlayStopsAtTheClickAndLogsIt) {
  // This scene has no object tagged "ButtonClick". Replacing the fixture's scene also leaves its
  // click and menu pointers stale, so the test works through holder alone.
  engine.scenes().setActiveScene(std::make_unique<Scene>("MainMenu", 0));
  SceneObject& holder = make("Menu");
  holder.addComponent<MainMenuManager>();
  frames(1);
  EXPECT_EQ(holder.sendMessage("PlayGame"), 1);
  frames(1);
  EXPECT_EQ(logLinesWith("MainMenuManager.PlayGame on Menu"), 1);
  // PlayGame clicks before it loads, so the failed click ends the call and no scene change is
  // requested.
  EXPECT_EQ(sceneName(), "MainMenu");
}

}  // namespace
}  // namespace shift::testing
