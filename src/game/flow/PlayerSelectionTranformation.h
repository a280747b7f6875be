#pragma once
// PlayerSelectionTranformation: the player selection and shop screen. It shows one of the four
// characters on the turntable at a time (next / previous wrap around), shows the cash balance and
// the price of the character on display, sells characters 1 to 3 through a purchase dialog (or a
// not-enough-cash dialog), pays 250 cash for a rewarded video watched to the end, and stores the
// chosen character before going on to the level selection.
//
// Ownership and cash live in the saved store and are read again every frame, so a purchase or a
// reward shows on the next frame. Every operation stops at the step that meets a missing
// reference or an index outside a list (the frame loop logs it); the steps before it stay done.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Text;
}  // namespace shift::platform

namespace shift::game {

class PlayerSelectionTranformation : public platform::Behaviour {
  SHIFT_CLASS(PlayerSelectionTranformation, platform::Behaviour)

 public:
  // Copy of the stored "PlayerCash", refreshed every frame on the selection screen. Statics start
  // at zero when the process starts, and no scene load resets them.
  static inline int PlayerCash = 0;

  // Found by the tag "ButtonClick" before the first frame; its audio source is every button's click.
  platform::Ref<platform::SceneObject> ButtonClickSound;
  // The display model of every character, indexed by character number (4 entries).
  platform::List<platform::Ref<platform::SceneObject>> Transformer;
  int ActiveIndex = 0;  // the character on display
  platform::Ref<platform::SceneObject> PurchaseGUI;         // buttons Yes and No
  platform::Ref<platform::SceneObject> InsufficientCashGUI;  // closed by No
  // Prices of characters 0 to 3; a price becomes 0 once its character is shown as owned.
  int Player1cost = 0;
  int Player2cost = 500;
  int Player3cost = 1500;
  int Player4cost = 2500;
  int CurrentPlayerCash = 0;  // price of the character on display, as last computed
  platform::Ref<platform::Text> PlayerCashText;  // "Cash : <balance>"
  platform::Ref<platform::Text> PlayerCostText;  // "Cost : <price>$"
  // Copies of the stored ownership keys, refreshed every frame.
  int Player2Active = 0;
  int Player3Active = 0;
  int Player4Active = 0;
  platform::Ref<platform::SceneObject> SelectButton;  // calls SelectPlayer
  platform::Ref<platform::SceneObject> BuyButton;     // calls Buy

  // Finds the click, lifts the audio pause, restores the time scale and shows character 0 alone.
  void Start() override;
  // Refreshes cash and ownership from the store; shows the select or buy button and the price.
  void Update() override;

  // Shows the next character (after the last comes 0).
  void NextPlayer();
  // Shows the previous character (before 0 comes the last).
  void PreviousPlayer();
  // Opens the purchase dialog when the balance covers the price, else the not-enough-cash dialog.
  void Buy();
  // Buys the character on display: owned, and its price taken from the cash; closes the dialog.
  void Yes();
  // Closes both dialogs.
  void No();
  // Shows a rewarded video when one is on offer; CompleteMethod1 gets its result.
  void ShowRewardedAd();
  // +250 cash when the video was watched to the end.
  void CompleteMethod1(bool completed, std::string advertiser);
  // Stores the character on display as "SelectedPlayer" and loads the level selection.
  void SelectPlayer();
  // Hides the models and goes back to the main menu.
  void BacktoMenu();
  // Result of the video shown by SelectPlayer: the player gets nothing for it.
  void CompleteMethod(bool completed, std::string advertiser);
  void rewardedforvideo();

 private:
  void playClick();
  // Hides the model of old and shows the one of ActiveIndex, when old's model is on screen.
  void swapModel(int old);
  void hideModels();
};

}  // namespace shift::game
