// The keyboard and gamepad on the submarine's on-screen controls: held keys press and release the
// hold buttons, edges click the buttons, nothing acts on a hidden control, and the repair key holds
// a touch in the middle of the repair area.
#include "game/submarine/SubmarineKeys.h"

#include <gtest/gtest.h>

#include "SubmarineRig.h"
#include "platform/input/KeyCode.h"
#include "platform/reflect/Binding.h"
#include "platform/ui/Selectable.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Adds on-screen controls and a SubmarineKeys component to the rig. The tests feed keys and read
// the result on the submarine's own components, so each check covers the whole path from key
// through button and method binding to the submarine.
class SubmarineKeysTest : public SubmarineRigTest {
 protected:
  SubmarineKeysTest() {
    build();
    start();
    SceneObject& canvas = *scene().find("Canvas");
    // Makes a hold button whose press and release call methods of the submarine by name. The press
    // carries arg and the release carries none, so the press alone sets the direction.
    auto holdButton = [&](const char* name, const char* down, const char* up, Arg arg = {}) -> HoldButton& {
      SceneObject& o = scene().createObject(name, &canvas);
      o.addComponent<RectTransform>();
      HoldButton& b = o.addComponent<HoldButton>();
      b.onPress.push_back(MethodBinding{sub, down, arg});
      b.onRelease.push_back(MethodBinding{sub, up, {}});
      return b;
    };
    climb = &holdButton("Climb", "BeginInputVertical", "EndInputVertical", Arg(-1));
    right = &holdButton("Right", "BeginInputHorizontal", "EndInputHorizontal", Arg(1));
    SceneObject& sw = scene().createObject("Switch", &canvas);
    sw.addComponent<RectTransform>();
    switchButton_ = &sw.addComponent<Button>();
    switchButton_->onClick.push_back(MethodBinding{sub, "SwitchWeapons", {}});
    keys = &scene().createObject("Keys").addComponent<game::SubmarineKeys>();
    keys->climb = climb;
    keys->turnRight = right;
    keys->switchWeapon = switchButton_;
    keys->leaks = leaks;
    // One frame with the references in place, so SubmarineKeys is running before the first key
    // arrives.
    frames(1);
  }
  // Feeds one key change and runs a single frame, so a check right after it sees the effect of
  // exactly that frame.
  void key(KeyCode k, bool down) {
    InputFeed::key(k, down);
    frames(1);
  }
  HoldButton* climb = nullptr;
  HoldButton* right = nullptr;
  Button* switchButton_ = nullptr;
  game::SubmarineKeys* keys = nullptr;
};

TEST_F(SubmarineKeysTest, HeldKeysHoldTheSteeringButtons) {
  struct Case {
    KeyCode key;
    float* input;
    float pressed;
  };
  // Two keys share each button: W and the up arrow both reach climb, which passes -1, while D and
  // the right arrow reach turnRight, which passes 1.
  const Case cases[] = {{KeyCode::W, &controller->inputVertical, -1}, {KeyCode::UpArrow, &controller->inputVertical, -1},
                        {KeyCode::D, &controller->inputHorizontal, 1}, {KeyCode::RightArrow, &controller->inputHorizontal, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    key(c.key, true);
    EXPECT_EQ(*c.input, c.pressed);
    frames(5);
    EXPECT_EQ(*c.input, c.pressed) << "held, not re-pressed";
    key(c.key, false);
    EXPECT_EQ(*c.input, 0);
  }
}

TEST_F(SubmarineKeysTest, AKeyEdgeClicksAButtonOnceAndAHiddenControlIgnoresItsKey) {
  key(KeyCode::Tab, true);
  // The rig starts on MachineGun with two weapons listed, so one click gives Torpedo and a second
  // would return to MachineGun. Torpedo still being selected after five held frames and the
  // release therefore means a single click.
  EXPECT_EQ(weapons->selectedWeapon, game::Weapons::WeaponType::Torpedo);
  frames(5);
  key(KeyCode::Tab, false);
  EXPECT_EQ(weapons->selectedWeapon, game::Weapons::WeaponType::Torpedo) << "one click per press";
  switchButton_->object().setActive(false);
  climb->object().setActive(false);
  key(KeyCode::Tab, true);
  key(KeyCode::W, true);
  EXPECT_EQ(weapons->selectedWeapon, game::Weapons::WeaponType::Torpedo);
  EXPECT_EQ(controller->inputVertical, 0);
  key(KeyCode::Tab, false);
  key(KeyCode::W, false);
}

TEST_F(SubmarineKeysTest, TheRepairKeyHoldsATouchOnTheRepairArea) {
  // 40 of 100 health lies below the rig's leak threshold of 50 percent. The hit that follows
  // carries 0 damage, so it leaves the health there.
  healthTo(40);
  damage->DoDamage(0, {0, 0, 4}, {0, 0, 1}, true);
  key(KeyCode::R, true);
  EXPECT_TRUE(leaks->repairing);
  // key() has run just one frame, so alpha has to rise from the rig's 0 to above 0.9 within that
  // frame instead of fading in slowly.
  EXPECT_GT(repairGroup->alpha, 0.9f) << "the indicator shows";
  frames(10);
  // The rig sets the leak fill rate to 6, so a lower value after ten more frames shows the held
  // touch is repairing.
  EXPECT_LT(leaks->currentFillRate, 6);
  key(KeyCode::R, false);
  EXPECT_FALSE(leaks->repairing);
}

}  // namespace
}  // namespace shift::testing
