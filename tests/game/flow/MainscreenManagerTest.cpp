/*
 * Follows the consent panel across visits to the main menu. A visit builds a new scene and runs
 * its first frame, while the store and the advertising service live on between visits, so whatever
 * a button is meant to make permanent must be found in one of those two. Accepting writes to both,
 * whereas putting the question off touches neither.
 */
#include "game/flow/MainscreenManager.h"

#include <gtest/gtest.h>

#include "MenuScenes.h"
#include "game/state/SavedKeys.h"
#include "platform/services/Application.h"
#include "platform/store/Store.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MainscreenManager;
namespace keys = game::keys;

// The start screen's consent panel, built afresh for every visit to the main menu.
class MainscreenManagerTest : public MenuScenesTest {
 protected:
  MainscreenManagerTest() : MenuScenesTest("MainMenu", 0) { Application::setHeadless(true); }

  // A visit: the panel as the scene data has it (active or not), and the first frame.
  MainscreenManager& visit(bool panelInSceneData = true) {
    // Destroys the previous visit's scene, so a reference returned by an earlier visit must not be
    // used after this.
    engine.scenes().setActiveScene(std::make_unique<Scene>("MainMenu", 0));
    auto& m = make("Consent").addComponent<MainscreenManager>();
    m.Panel = &make("ConsentPanel", panelInSceneData);
    frames(1);
    return m;
  }
  bool panelShown(MainscreenManager& m) { return m.Panel->activeSelf(); }
};

TEST_F(MainscreenManagerTest, ThePanelShowsExactlyWhileConsentWasNeverAccepted) {
  struct Case {
    int once;
    bool inSceneData;
    bool shown;
  };
  // Both starting states are tried for both stored values, because the start has to set the panel
  // either way: with Once at 0 an inactive panel must appear, and with 1 an active one must go.
  const Case cases[] = {{0, false, true}, {0, true, true}, {1, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Once " << c.once << ", active in data " << c.inSceneData);
    engine.store().setInt(keys::Once, c.once);
    EXPECT_EQ(panelShown(visit(c.inSceneData)), c.shown);
  }
}

TEST_F(MainscreenManagerTest, AcceptingOnceRecordsConsentAndThePanelNeverShowsAgain) {
  MainscreenManager& first = visit();
  ASSERT_TRUE(panelShown(first));
  first.Iaccept();
  EXPECT_FALSE(panelShown(first));
  EXPECT_EQ(engine.store().getInt(keys::Once), 1);
  EXPECT_TRUE(AdvertisingService::instance().isConsentRecorded());
  EXPECT_TRUE(AdvertisingService::instance().consentGiven());
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(panelShown(visit()));
}

TEST_F(MainscreenManagerTest, AcceptingLeavesAnEarlierConsentAnswerAsItWas) {
  // An answer already on record wins: accepting sets Once to 1, so the panel stays away, but the
  // recorded refusal isn't turned into a consent.
  AdvertisingService::instance().recordConsent(false);
  MainscreenManager& m = visit();
  m.Iaccept();
  EXPECT_EQ(engine.store().getInt(keys::Once), 1);
  EXPECT_FALSE(AdvertisingService::instance().consentGiven());
}

TEST_F(MainscreenManagerTest, NotNowHidesThePanelUntilTheNextVisit) {
  MainscreenManager& first = visit();
  first.NotNowbtn();
  EXPECT_FALSE(panelShown(first));
  // Nothing is stored, so the hiding lasts as long as this scene and the next visit asks again.
  EXPECT_EQ(engine.store().getInt(keys::Once), 0);
  EXPECT_FALSE(AdvertisingService::instance().isConsentRecorded());
  EXPECT_TRUE(panelShown(visit()));
}

TEST_F(MainscreenManagerTest, PrivacyOpensTheAddressItsButtonPasses) {
  MainscreenManager& m = visit();
  m.privacy("https://example.org/shift-city/privacy");
  EXPECT_TRUE(Log::contains("Would open https://example.org/shift-city/privacy"));
  m.privacy("javascript:alert(1)");
  EXPECT_TRUE(Log::contains("Refused to open"));
  // Neither the opened nor the refused address counts as an answer, so the panel stays up.
  EXPECT_TRUE(panelShown(m));
}

}  // namespace
}  // namespace shift::testing
