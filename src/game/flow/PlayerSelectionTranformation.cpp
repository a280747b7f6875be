/*
 * Lets the player page through the characters, buy those not owned and pick one to play with. Each
 * frame without a back key press, Update copies the balance, the ownership numbers and the price
 * for ActiveIndex into fields, and Buy and Yes judge by those copies. NextPlayer and
 * PreviousPlayer move the index and swap the models, while purchases and video rewards go to the
 * store and come back through the next Update. Leaving in either direction hides the models and
 * loads another scene.
 */
#include "game/flow/PlayerSelectionTranformation.h"

#include <string>

#include "game/state/SavedKeys.h"
#include "game/state/Scenes.h"
#include "game/state/Tags.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;
using platform::AdvertisingService;
using platform::Engine;
using platform::SceneObject;

// ShowRewardedAd and SelectPlayer pass "CompleteMethod1" and "CompleteMethod" as text, so those
// entries and the strings have to change together.
SHIFT_REGISTER(PlayerSelectionTranformation) {
  r.staticField<&PlayerSelectionTranformation::PlayerCash>("PlayerCash");
  r.field<&PlayerSelectionTranformation::ButtonClickSound>("ButtonClickSound", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Transformer>("Transformer");
  r.field<&PlayerSelectionTranformation::ActiveIndex>("ActiveIndex", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::PurchaseGUI>("PurchaseGUI");
  r.field<&PlayerSelectionTranformation::InsufficientCashGUI>("InsufficientCashGUI");
  r.field<&PlayerSelectionTranformation::Player1cost>("Player1cost", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Player2cost>("Player2cost", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Player3cost>("Player3cost", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Player4cost>("Player4cost", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::CurrentPlayerCash>("CurrentPlayerCash", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::PlayerCashText>("PlayerCashText");
  r.field<&PlayerSelectionTranformation::PlayerCostText>("PlayerCostText");
  r.field<&PlayerSelectionTranformation::Player2Active>("Player2Active", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Player3Active>("Player3Active", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::Player4Active>("Player4Active", Access::ReadOnly);
  r.field<&PlayerSelectionTranformation::SelectButton>("SelectButton");
  r.field<&PlayerSelectionTranformation::BuyButton>("BuyButton");
  r.method<&PlayerSelectionTranformation::NextPlayer>("NextPlayer");
  r.method<&PlayerSelectionTranformation::PreviousPlayer>("PreviousPlayer");
  r.method<&PlayerSelectionTranformation::Buy>("Buy");
  r.method<&PlayerSelectionTranformation::Yes>("Yes");
  r.method<&PlayerSelectionTranformation::No>("No");
  r.method<&PlayerSelectionTranformation::ShowRewardedAd>("ShowRewardedAd");
  r.method<&PlayerSelectionTranformation::CompleteMethod1>("CompleteMethod1");
  r.method<&PlayerSelectionTranformation::SelectPlayer>("SelectPlayer");
  r.method<&PlayerSelectionTranformation::BacktoMenu>("BacktoMenu");
  r.method<&PlayerSelectionTranformation::CompleteMethod>("CompleteMethod");
  r.method<&PlayerSelectionTranformation::rewardedforvideo>("rewardedforvideo");
}

namespace {

platform::Store& store() { return Engine::current().store(); }

constexpr int kVideoReward = 250;

// Shows the buy button for a character not owned (key 0), the select button for one owned (key 1,
// and its price is 0 from now on); any other stored value leaves both buttons as they are.
void showOwnership(int owned, int& price, SceneObject& select, SceneObject& buy) {
  if (owned == 0) {
    select.setActive(false);
    buy.setActive(true);
  } else if (owned == 1) {
    // price refers to the caller's own field, so this clears Player2cost, for example, for as long
    // as this object lives. With a price of 500 the first frame shows 500 and the next one 0.
    price = 0;
    select.setActive(true);
    buy.setActive(false);
  }
}

}  // namespace

void PlayerSelectionTranformation::Start() {
  ButtonClickSound = object().scene().findWithTag(tags::ButtonClick);
  platform::AudioListener::pause = false;
  platform::Time::setTimeScale(1);
  // Every model is hidden first, so it does not matter which ones the scene data left active.
  // Index and visible model must agree from here on, because swapModel hides the model at the old
  // index; the list needs at least one entry.
  hideModels();
  ActiveIndex = 0;
  Transformer.at(0)->setActive(true);
}

void PlayerSelectionTranformation::Update() {
  // Esc is the back key: it closes an open dialog first, else goes back to the main menu.
  if (platform::Input::getButtonDown("Cancel")) {
    if (PurchaseGUI->activeSelf() || InsufficientCashGUI->activeSelf())
      No();
    else
      BacktoMenu();
    // Skips the refresh for this frame, since No has only closed a dialog or BacktoMenu has
    // already asked for another scene.
    return;
  }
  // Balance and ownership are read afresh each time, so a purchase or a reward only has to write
  // to the store to appear on screen.
  PlayerCash = keys::playerCash(store());
  PlayerCashText->text = "Cash : " + std::to_string(PlayerCash);
  Player2Active = store().getInt(keys::Player2Active);
  Player3Active = store().getInt(keys::Player3Active);
  Player4Active = store().getInt(keys::Player4Active);
  // The price is read before an owned character's price is cleared, so the first frame on an
  // owned character still shows its old price.
  switch (ActiveIndex) {
    // The first character has no ownership key: it can be selected at once and is never offered
    // for sale.
    case 0:
      CurrentPlayerCash = Player1cost;
      SelectButton->setActive(true);
      BuyButton->setActive(false);
      break;
    case 1:
      CurrentPlayerCash = Player2cost;
      showOwnership(Player2Active, Player2cost, *SelectButton, *BuyButton);
      break;
    case 2:
      CurrentPlayerCash = Player3cost;
      showOwnership(Player3Active, Player3cost, *SelectButton, *BuyButton);
      break;
    case 3:
      CurrentPlayerCash = Player4cost;
      showOwnership(Player4Active, Player4cost, *SelectButton, *BuyButton);
      break;
    default:
      break;
  }
  PlayerCostText->text = "Cost : " + std::to_string(CurrentPlayerCash) + "$";
}

void PlayerSelectionTranformation::NextPlayer() {
  playClick();
  int old = ActiveIndex;
  if (old < Transformer.count() - 1) {
    ActiveIndex = old + 1;
  } else {
    ActiveIndex = 0;
    // Normally old is the last index already; setting it keeps swapModel inside the list even if
    // ActiveIndex had been past the end. With four models, a step on from 3 shows 0 and hides 3.
    old = Transformer.count() - 1;
  }
  swapModel(old);
}

void PlayerSelectionTranformation::PreviousPlayer() {
  playClick();
  int old = ActiveIndex;
  // The mirror of NextPlayer: with four models, a step back from 0 shows 3 and hides 0. Testing
  // for 0 or less also brings a negative index back into the list.
  if (old <= 0) {
    ActiveIndex = Transformer.count() - 1;
    old = 0;
  } else {
    ActiveIndex = old - 1;
  }
  swapModel(old);
}

void PlayerSelectionTranformation::Buy() {
  playClick();
  // A balance equal to the price is enough: with a price of 500, a balance of 500 opens the
  // purchase dialog and 499 opens the other one.
  if (PlayerCash < CurrentPlayerCash)
    InsufficientCashGUI->setActive(true);
  else
    PurchaseGUI->setActive(true);
}

void PlayerSelectionTranformation::Yes() {
  playClick();
  // Buy opens this dialog only when the balance covers the price, but the character on display
  // can change while it is open: a balance that no longer covers the price buys nothing, so the
  // cash never goes below 0.
  if (PlayerCash >= CurrentPlayerCash) {
    switch (ActiveIndex) {
      case 1: store().setInt(keys::Player2Active, 1); break;
      case 2: store().setInt(keys::Player3Active, 1); break;
      case 3: store().setInt(keys::Player4Active, 1); break;
      default: break;
    }
    // The price goes in as a negative amount, so spending and the reward in CompleteMethod1 share
    // one helper. PlayerCash itself is left alone until Update reads the new balance.
    store().setInt(keys::PlayerCash, keys::addCash(PlayerCash, -CurrentPlayerCash));
  }
  // Closes the dialog whether or not the purchase went through.
  No();
}

void PlayerSelectionTranformation::No() {
  playClick();
  // Both dialogs are checked, so this one method serves as the way out of either, for the buttons,
  // the back key and Yes.
  if (PurchaseGUI->activeSelf()) PurchaseGUI->setActive(false);
  if (InsufficientCashGUI->activeSelf()) InsufficientCashGUI->setActive(false);
}

void PlayerSelectionTranformation::ShowRewardedAd() {
  AdvertisingService& service = AdvertisingService::instance();
  // Without a video ready the button does nothing. The reward argument keeps its default here,
  // unlike in SelectPlayer, and the cash is paid in CompleteMethod1.
  if (service.isRewardedVideoAvailable()) service.showRewardedVideo(*this, "CompleteMethod1");
}

void PlayerSelectionTranformation::CompleteMethod1(bool completed, std::string /*advertiser*/) {
  // A video that was not completed pays nothing; a completed one turns a balance of 100 into 350.
  if (completed) store().setInt(keys::PlayerCash, keys::addCash(PlayerCash, kVideoReward));
}

void PlayerSelectionTranformation::SelectPlayer() {
  AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  playClick();
  // Stored before the scene load is asked for, so the next scene can already read the choice. The
  // index counts from 0, so the second character is stored as 1.
  store().setInt(keys::SelectedPlayer, ActiveIndex);
  hideModels();
  Engine::current().scenes().loadScene(scenes::kLevelSelection);
}

// Stores no selection, so the character picked on an earlier visit stays the chosen one.
void PlayerSelectionTranformation::BacktoMenu() {
  AdvertisingService::instance().showInterstitial();
  playClick();
  hideModels();
  Engine::current().scenes().loadScene(std::string(scenes::MainMenu));
}

void PlayerSelectionTranformation::CompleteMethod(bool /*completed*/, std::string /*advertiser*/) {}

void PlayerSelectionTranformation::rewardedforvideo() {}

// Relies on the object Start found by its tag, and fetches the audio source anew for each click.
void PlayerSelectionTranformation::playClick() {
  platform::Ref<platform::AudioSource> click = ButtonClickSound->getComponent<platform::AudioSource>();
  click->Play();
}

void PlayerSelectionTranformation::swapModel(int old) {
  // A model hidden by something else stays hidden: only the index moves.
  if (!Transformer.at(old)->activeInHierarchy()) return;
  // ActiveIndex must already hold the new index. Hiding comes before showing because both can be
  // the same model: in a list of one, the reverse order would leave it hidden.
  Transformer.at(old)->setActive(false);
  Transformer.at(ActiveIndex)->setActive(true);
}

// Leaves ActiveIndex as it is. Once the models are hidden, swapModel returns early, so paging
// while the next scene is on its way brings none of them back.
void PlayerSelectionTranformation::hideModels() {
  for (platform::Ref<SceneObject>& model : Transformer) model->setActive(false);
}

}  // namespace shift::game
