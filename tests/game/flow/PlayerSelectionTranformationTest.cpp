/*
 * Drives the character shop through its button methods and real engine frames, then checks the key
 * store, the labels, and which models, buttons and dialogs are active. The fixture builds the
 * screen before any frame has run, so a test can still change the store or the shop before its
 * set-up happens in the first frame. Paging, dialogs and purchases take effect inside the call,
 * while the labels, the current price and the select and buy buttons follow in the next frame.
 * Most tests therefore run a frame between a call and the checks on the display.
 */
#include "game/flow/PlayerSelectionTranformation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/state/SavedKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::PlayerSelectionTranformation;
namespace keys = game::keys;

// Scenes the shop leaves for: each is one object named after the scene.
class ShopExits : public SceneSource {
 public:
  // Carries the scene name from prepare() to build(), which is not given the name itself. The cast
  // in build() relies on prepare() returning no other type.
  struct Prepared : PreparedScene {
    std::string name;
  };
  std::unique_ptr<PreparedScene> prepare(const std::string& name, std::vector<std::string>&) override {
    auto p = std::make_unique<Prepared>();
    p->name = name;
    return p;
  }
  bool build(PreparedScene& prepared, Scene& into, std::vector<std::string>&) override {
    into.createObject(static_cast<Prepared&>(prepared).name + "Root");
    into.activate();
    return true;
  }
};

// These three tables are indexed by character, so their entries must stay in step.
const char* const kPriceTexts[] = {"Cost : 0$", "Cost : 500$", "Cost : 1500$", "Cost : 2500$"};
const int kPrices[] = {0, 500, 1500, 2500};
// Character 0 has no ownership key, so loops over this table start at 1.
const std::string_view kOwnedKeys[] = {{}, keys::Player2Active, keys::Player3Active, keys::Player4Active};

// The selection screen: the click object, four display models (all active, as a scene file may
// leave them), both dialogs, both labels and both buttons.
class PlayerSelectionTranformationTest : public EngineTest {
 protected:
  // The scene's index 1 matches its place in the build list. The active scene must be set before
  // buildScreen(), which creates its objects there.
  PlayerSelectionTranformationTest() {
    engine.scenes().setBuildList({"MainMenu", "PlayerSelection", "LevelSelection"});
    engine.scenes().setSource(&exits);
    engine.scenes().setActiveScene(std::make_unique<Scene>("PlayerSelection", 1));
    buildScreen();
  }
  SceneObject& make(const std::string& name, bool active = true) {
    SceneObject& o = scene().createObject(name);
    o.setActive(active);
    return o;
  }

  // Appends to models without clearing it. A test that builds the screen again must clear the list
  // first, or indexes 0 to 3 would still point at the previous scene's objects.
  void buildScreen() {
    // Kept inactive until the source is configured, so playOnAwake is already off when the object
    // first becomes active.
    SceneObject& clickObject = make("Click", false);
    clickObject.setTag("ButtonClick");
    click = &clickObject.addComponent<AudioSource>();
    click->clip = "click";
    click->playOnAwake = false;
    clickObject.setActive(true);

    // ButtonClickSound is not assigned here, because the shop has to find the click object itself
    // during set-up.
    shop = &make("Shop").addComponent<PlayerSelectionTranformation>();
    for (int i = 0; i < 4; ++i) {
      models.push_back(&make("Character" + std::to_string(i)));
      shop->Transformer.push_back(models.back());
    }
    shop->PurchaseGUI = &make("Purchase", false);
    shop->InsufficientCashGUI = &make("NotEnoughCash", false);
    cashText = &make("CashLabel").addComponent<Text>();
    costText = &make("CostLabel").addComponent<Text>();
    shop->PlayerCashText = cashText;
    shop->PlayerCostText = costText;
    shop->SelectButton = &make("Select");
    shop->BuyButton = &make("Buy");
  }

  Store& store() { return engine.store(); }
  // Pages right from character 0 to `character` and runs a frame, so the display follows.
  void showCharacter(int character) {
    // Counts steps, not a target: with ActiveIndex already at 1, asking for 2 would end on 3.
    for (int i = 0; i < character; ++i) shop->NextPlayer();
    frames(1);
  }
  // Frames until the ad card is gone and its result delivered (videos run on real time).
  void framesUntilAdDone(int limit = 1000) {
    AdvertisingService& ads = AdvertisingService::instance();
    // A hidden card is not enough, since its result may still be waiting for delivery. The limit
    // keeps a stuck ad from hanging the test, and the caller's next check then fails instead.
    for (int i = 0; i < limit && (ads.card().shown || ads.pendingResults() > 0); ++i) frames(1);
  }
  // Returns -1 when no model is active, so a result from 0 to 3 also proves that the other three
  // are hidden.
  int shownModel() const {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (models[i]->activeSelf()) shown = shown == -1 ? i : -2;  // -2: more than one
    return shown;
  }
  bool selectShown() const { return shop->SelectButton->activeSelf(); }
  bool buyShown() const { return shop->BuyButton->activeSelf(); }
  // Tests compare two readings of this serial, so its starting value does not matter.
  uint32_t clicks() const { return click->mainVoice().serial; }

  ShopExits exits;
  PlayerSelectionTranformation* shop = nullptr;
  AudioSource* click = nullptr;
  Text* cashText = nullptr;
  Text* costText = nullptr;
  std::vector<SceneObject*> models;
};

// --- opening the screen -------------------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, FirstLaunchOpensOnCharacterZeroWithNoCashAndTheSelectButton) {
  // Both settings are global. They are put in the state a paused game would leave, so the checks
  // below prove that the set-up restores them.
  AudioListener::pause = true;
  Time::setTimeScale(0);
  frames(1);

  EXPECT_EQ(shop->ButtonClickSound.getOrNull(), &click->object());
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(shop->ActiveIndex, 0);
  // All four models were built active, so this shows that the set-up hid the other three.
  EXPECT_EQ(shownModel(), 0);
  EXPECT_EQ(cashText->text, "Cash : 0");
  EXPECT_EQ(costText->text, "Cost : 0$");
  EXPECT_TRUE(selectShown());
  EXPECT_FALSE(buyShown());
}

TEST_F(PlayerSelectionTranformationTest, TheStaticCashIsReadFromTheStoreEveryFrame) {
  // The 0 after 1234 shows that an empty balance is copied too and does not leave the old amount
  // standing.
  const int balances[] = {1234, 0, 77};
  for (int balance : balances) {
    store().setInt(keys::PlayerCash, balance);
    frames(1);
    EXPECT_EQ(PlayerSelectionTranformation::PlayerCash, balance);
    EXPECT_EQ(cashText->text, "Cash : " + std::to_string(balance));
  }
}

TEST_F(PlayerSelectionTranformationTest, AnEmptyModelListStopsTheSetUpWithOneLogLineAndTheScreenRunsOn) {
  // Cleared before the first frame, so it is the set-up itself that meets the empty list.
  shop->Transformer.clear();
  frames(2);
  EXPECT_TRUE(Log::contains("PlayerSelectionTranformation.Start on Shop: index 0 is outside a list of 0"));
  EXPECT_EQ(shop->ButtonClickSound.getOrNull(), &click->object()) << "steps before the fault stay done";
  EXPECT_EQ(costText->text, "Cost : 0$") << "the frame's display still runs";
}

// --- paging through the characters --------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, PagingShowsOneCharacterAndWrapsAtBothEnds) {
  struct Case {
    const char* what;
    std::vector<bool> steps;  // true: next, false: previous
    int expected;
  };
  const Case cases[] = {
      {"right once", {true}, 1},
      {"right three times", {true, true, true}, 3},
      {"right from the last wraps to 0", {true, true, true, true}, 0},
      {"left from 0 wraps to the last", {false}, 3},
      {"left twice from 0", {false, false}, 2},
      {"right then left", {true, false}, 0},
  };
  frames(1);
  // The index carries over from the previous case, so each case first pages right until it wraps
  // round to 0. From there two steps left go 0, 3, 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (shop->ActiveIndex != 0) shop->NextPlayer();
    for (bool next : c.steps) next ? shop->NextPlayer() : shop->PreviousPlayer();
    // No frame has run since the paging calls, so index and model must both change within the
    // call.
    EXPECT_EQ(shop->ActiveIndex, c.expected);
    EXPECT_EQ(shownModel(), c.expected);
  }
}

TEST_F(PlayerSelectionTranformationTest, EachCharacterShowsItsPriceAndTheBuyButtonUntilOwned) {
  for (int character = 0; character < 4; ++character) {
    SCOPED_TRACE(::testing::Message() << "character " << character);
    while (shop->ActiveIndex != character) shop->NextPlayer();
    frames(1);
    // Despite its name, CurrentPlayerCash holds the price of the character on display, not the
    // player's balance.
    EXPECT_EQ(shop->CurrentPlayerCash, kPrices[character]);
    EXPECT_EQ(costText->text, kPriceTexts[character]);
    EXPECT_EQ(selectShown(), character == 0);
    EXPECT_EQ(buyShown(), character != 0);
  }
}

TEST_F(PlayerSelectionTranformationTest, AModelHiddenByOthersOnlyMovesTheIndex) {
  frames(1);
  // Paging shows the incoming model only if the outgoing one was still active, so after this the
  // index moves alone.
  models[0]->setActive(false);
  shop->NextPlayer();
  EXPECT_EQ(shop->ActiveIndex, 1);
  EXPECT_EQ(shownModel(), -1) << "no model is shown";
}

TEST_F(PlayerSelectionTranformationTest, PagingAnEmptyModelListStopsAtTheSwap) {
  frames(1);
  // Cleared after the set-up this time. The error then comes from the paging call and reaches the
  // caller, where the set-up's error went to the log.
  shop->Transformer.clear();
  EXPECT_THROW(shop->NextPlayer(), IndexOutOfRange);
  EXPECT_THROW(shop->PreviousPlayer(), IndexOutOfRange);
}

// --- buying -------------------------------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, BuyingEachCharacterWithEnoughOrTooLittleCash) {
  struct Case {
    int character;
    int cash;
    bool enough;
  };
  // The rows sit on both sides of each price: 499 is too little for 500, while exactly 500 is
  // enough and leaves 0.
  const Case cases[] = {
      {1, 400, false}, {1, 499, false}, {1, 500, true},  {1, 2000, true},
      {2, 1499, false}, {2, 1500, true}, {2, 2000, true},
      {3, 0, false},   {3, 2499, false}, {3, 2500, true}, {3, 9000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "character " << c.character << " with " << c.cash);
    // The store outlives the scene, so ownership bought in one case would carry over into the
    // next.
    for (std::string_view key : keys::kAll) store().setInt(key, 0);
    store().setInt(keys::PlayerCash, c.cash);
    // A fresh shop is needed as well, because a bought character's price stays at 0 for as long as
    // its shop exists.
    engine.scenes().setActiveScene(std::make_unique<Scene>("PlayerSelection", 1));
    models.clear();
    buildScreen();
    frames(1);
    showCharacter(c.character);

    // Buy only chooses which dialog to open. Cash and ownership change in Yes.
    shop->Buy();
    EXPECT_EQ(shop->PurchaseGUI->activeSelf(), c.enough);
    EXPECT_EQ(shop->InsufficientCashGUI->activeSelf(), !c.enough);
    if (c.enough) shop->Yes(); else shop->No();
    EXPECT_FALSE(shop->PurchaseGUI->activeSelf());
    EXPECT_FALSE(shop->InsufficientCashGUI->activeSelf());
    for (int k = 1; k < 4; ++k)
      EXPECT_EQ(store().getInt(kOwnedKeys[k]), c.enough && k == c.character ? 1 : 0) << kOwnedKeys[k];
    // For character 2 with 2000, this expects 2000 - 1500 = 500.
    EXPECT_EQ(store().getInt(keys::PlayerCash), c.enough ? c.cash - kPrices[c.character] : c.cash);

    // Owned from the next frame: select instead of buy, the old price for one frame, then 0.
    frames(1);
    EXPECT_EQ(selectShown(), c.enough);
    EXPECT_EQ(buyShown(), !c.enough);
    EXPECT_EQ(costText->text, kPriceTexts[c.character]);
    frames(1);
    EXPECT_EQ(costText->text, c.enough ? "Cost : 0$" : kPriceTexts[c.character]);
  }
}

TEST_F(PlayerSelectionTranformationTest, WithTwoThousandBuyingCharacterTwoLeavesFiveHundred) {
  store().setInt(keys::PlayerCash, 2000);
  frames(1);
  showCharacter(2);
  shop->Buy();
  shop->Yes();
  // The keys count players from 1 and the shop counts from 0, so character 2 is stored under
  // Player3Active.
  EXPECT_EQ(store().getInt(keys::Player3Active), 1);
  EXPECT_EQ(store().getInt(keys::PlayerCash), 500);
  frames(1);
  EXPECT_EQ(cashText->text, "Cash : 500");
}

TEST_F(PlayerSelectionTranformationTest, OwnedCharactersShowSelectAndTheirPriceDropsToZeroAfterOneFrame) {
  for (int k = 1; k < 4; ++k) store().setInt(kOwnedKeys[k], 1);
  frames(1);
  for (int character = 1; character < 4; ++character) {
    SCOPED_TRACE(::testing::Message() << "character " << character);
    shop->NextPlayer();
    frames(1);
    EXPECT_TRUE(selectShown());
    EXPECT_FALSE(buyShown());
    // All three were owned from the start, yet each still shows its full price in its first frame.
    // A price is cleared only once its own character is on display.
    EXPECT_EQ(costText->text, kPriceTexts[character]);
    frames(1);
    EXPECT_EQ(costText->text, "Cost : 0$");
  }
  // Cleared prices stay cleared for the life of the screen.
  EXPECT_EQ(shop->Player2cost, 0);
  EXPECT_EQ(shop->Player3cost, 0);
  EXPECT_EQ(shop->Player4cost, 0);
}

TEST_F(PlayerSelectionTranformationTest, AnOwnershipValueOtherThanZeroOrOneLeavesBothButtonsAsTheyAre) {
  // The buttons react to 0 and 1 only. With 7 neither branch runs, and the price is not cleared
  // either.
  store().setInt(keys::Player2Active, 7);
  frames(1);
  shop->NextPlayer();
  // Two frames, because a cleared price would only reach the label in the second.
  frames(2);
  EXPECT_TRUE(selectShown()) << "as character 0 left them";
  EXPECT_FALSE(buyShown());
  EXPECT_EQ(costText->text, "Cost : 500$");
}

TEST_F(PlayerSelectionTranformationTest, ConfirmingAfterPagingToADearerCharacterBuysNothingAndCashNeverGoesNegative) {
  // 600 covers character 1 at 500 but not character 2 at 1500.
  store().setInt(keys::PlayerCash, 600);
  frames(1);
  showCharacter(1);
  shop->Buy();
  ASSERT_TRUE(shop->PurchaseGUI->activeSelf());
  shop->NextPlayer();  // character 2, 1500, while the dialog is open
  // Lets the current price follow the paging, so Yes has to compare 600 with 1500. Trusting the
  // check made when the dialog opened would leave 600 - 1500 = -900.
  frames(1);
  shop->Yes();
  EXPECT_EQ(store().getInt(keys::Player3Active), 0);
  EXPECT_EQ(store().getInt(keys::Player2Active), 0);
  EXPECT_EQ(store().getInt(keys::PlayerCash), 600);
  EXPECT_FALSE(shop->PurchaseGUI->activeSelf());
}

TEST_F(PlayerSelectionTranformationTest, NoClosesWhicheverDialogIsOpen) {
  frames(1);
  // Both are opened by hand, since Buy opens just one of them at a time.
  shop->PurchaseGUI->setActive(true);
  shop->InsufficientCashGUI->setActive(true);
  shop->No();
  EXPECT_FALSE(shop->PurchaseGUI->activeSelf());
  EXPECT_FALSE(shop->InsufficientCashGUI->activeSelf());
  shop->No();  // nothing open: nothing to do
  EXPECT_FALSE(shop->PurchaseGUI->activeSelf());
}

// --- the rewarded video -------------------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, TheVideoPaysTwoHundredFiftyOnlyWhenWatchedToTheEnd) {
  struct Case {
    AdPolicy policy;
    int expected;
  };
  // Starting from 100, a fully watched video gives 100 + 250 = 350.
  const Case cases[] = {{AdPolicy::Watch, 350}, {AdPolicy::Skip, 100}, {AdPolicy::Unavailable, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(adPolicyName(c.policy));
    // The service is a single shared instance, so state from the previous case has to be dropped.
    AdvertisingService::instance().reset();
    AdvertisingService::instance().setPolicy(c.policy);
    store().setInt(keys::PlayerCash, 100);
    // Copies the 100 into the static cash, which is the amount the reward is added to.
    frames(1);
    shop->ShowRewardedAd();
    EXPECT_EQ(AdvertisingService::instance().card().shown, c.policy != AdPolicy::Unavailable);
    frames(1);
    EXPECT_EQ(store().getInt(keys::PlayerCash), 100) << "the result comes in a later frame";
    framesUntilAdDone();
    EXPECT_EQ(store().getInt(keys::PlayerCash), c.expected);
    frames(1);
    EXPECT_EQ(cashText->text, "Cash : " + std::to_string(c.expected));
  }
}

TEST_F(PlayerSelectionTranformationTest, TheVideosResultAddsToTheCashOfItsFrame) {
  // No frame runs in this test, so the 40 exists only in the static member. A result of 290 proves
  // that the reward builds on that value and not on the store.
  PlayerSelectionTranformation::PlayerCash = 40;
  shop->CompleteMethod1(true, "house");
  EXPECT_EQ(store().getInt(keys::PlayerCash), 290);
  shop->CompleteMethod1(false, "house");
  EXPECT_EQ(store().getInt(keys::PlayerCash), 290);
}

// --- leaving the screen -------------------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, SelectingStoresTheCharacterHidesTheModelsAndLoadsLevelSelection) {
  for (int character = 0; character < 4; ++character) {
    SCOPED_TRACE(::testing::Message() << "character " << character);
    // Selecting leaves for another scene, so every round needs its own screen.
    engine.scenes().setActiveScene(std::make_unique<Scene>("PlayerSelection", 1));
    models.clear();
    buildScreen();
    for (std::string_view key : keys::kAll) store().setInt(key, 1);  // all owned
    // 9 is no character's index, so the check below cannot pass on a value that was already there,
    // not even for character 0.
    store().setInt(keys::SelectedPlayer, 9);
    frames(1);
    showCharacter(character);
    shop->SelectPlayer();
    EXPECT_EQ(store().getInt(keys::SelectedPlayer), character);
    EXPECT_EQ(shownModel(), -1);
    frames(1);
    // LevelSelection is at position 2 in the build list, and the load takes effect in the frame
    // after the call.
    EXPECT_EQ(scene().buildIndex(), 2);
  }
}

TEST_F(PlayerSelectionTranformationTest, BackHidesTheModelsAndLoadsTheMainMenuByName) {
  frames(1);
  shop->BacktoMenu();
  EXPECT_EQ(shownModel(), -1);
  EXPECT_TRUE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::Interstitial);
  // One frame is enough: the scene change does not wait for the ad to be finished.
  frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
}

// --- the click and the buttons ------------------------------------------------------------------

TEST_F(PlayerSelectionTranformationTest, EveryButtonPlaysTheClickAndIsCallableByName) {
  struct Case {
    const char* method;
    uint32_t clicks;
  };
  // Yes closes its dialog through No, which clicks again.
  const Case cases[] = {{"NextPlayer", 1}, {"PreviousPlayer", 1}, {"Buy", 1}, {"Yes", 2}, {"No", 1},
                        {"ShowRewardedAd", 0}, {"rewardedforvideo", 0}};
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const uint32_t before = clicks();
    // Goes through the object and the method's name, so a method that cannot be found by name
    // fails here even if direct calls work.
    MethodBinding{&shop->object(), c.method, {}}.invoke();
    EXPECT_EQ(clicks() - before, c.clicks);
    // Removes any ad opened by this case before the next one runs.
    AdvertisingService::instance().reset();
  }
}

TEST_F(PlayerSelectionTranformationTest, WithoutTheClickObjectAButtonStopsBeforeDoingAnything) {
  scene().destroy(click->object());
  frames(1);
  store().setInt(keys::PlayerCash, 9000);
  // Brings the 9000 into the shop's cash, so a lack of money cannot be what keeps the dialogs
  // closed below.
  frames(1);
  EXPECT_THROW(shop->NextPlayer(), MissingReference);
  EXPECT_EQ(shop->ActiveIndex, 0) << "paging stopped at the click";
  EXPECT_THROW(shop->Buy(), MissingReference);
  EXPECT_FALSE(shop->PurchaseGUI->activeSelf());
  EXPECT_FALSE(shop->InsufficientCashGUI->activeSelf());
  EXPECT_THROW(shop->SelectPlayer(), MissingReference);
  EXPECT_EQ(store().getInt(keys::SelectedPlayer), 0);
  // The model is still visible, so SelectPlayer also stopped before hiding anything.
  EXPECT_EQ(shownModel(), 0);
}

}  // namespace
}  // namespace shift::testing
