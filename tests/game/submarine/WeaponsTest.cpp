// The weapon set: the switch button's cycle, the machine gun's rate and spread, which salvo a
// torpedo press launches in each mode, the mode timers and the jam.
#include "game/submarine/Weapons.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "SubmarineRig.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using Type = game::Weapons::WeaponType;

class WeaponsTest : public SubmarineRigTest {
 protected:
  // Only builds; each test calls start() itself, so it can first change the weapon the submarine
  // starts with.
  WeaponsTest() { build(); }
  // Begins a hold and runs one frame. The button stays held until release(), so frames run in
  // between count as holding.
  void press() {
    weapons->BeginFiring();
    frames(1);
  }
  void release() {
    weapons->StopFiring();
    frames(1);
  }
};

TEST_F(WeaponsTest, TheSwitchButtonCyclesTheListAndTheIconFollows) {
  // Torpedo is last in the rig's list, so the first switch has to wrap round to the machine gun.
  weapons->selectedWeapon = Type::Torpedo;
  start();
  EXPECT_EQ(icon->sprite, "TorpedoIcon");
  weapons->SwitchWeapons();
  EXPECT_EQ(weapons->selectedWeapon, Type::MachineGun);
  EXPECT_EQ(icon->sprite, "Gun");
  weapons->SwitchWeapons();
  EXPECT_EQ(weapons->selectedWeapon, Type::Torpedo);
  EXPECT_EQ(icon->sprite, "TorpedoIcon");
}

TEST_F(WeaponsTest, StartSettlesTheChoiceAgainstTheList) {
  struct Case {
    const char* what;
    std::vector<Type> list;
    Type editor, expected;
    bool switchShown;
  };
  const Case cases[] = {
      {"an empty list hides the switch", {}, Type::Torpedo, Type::Torpedo, false},
      {"a choice outside the list becomes its first", {Type::MachineGun}, Type::Torpedo, Type::MachineGun, true},
      {"a choice in the list stays", {Type::MachineGun, Type::Torpedo}, Type::Torpedo, Type::Torpedo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the submarine inactive, the new component's start work waits until its fields are set.
    // It is a second Weapons beside the rig's own and is destroyed at the end of the case.
    sub->setActive(false);
    game::Weapons& w = sub->addComponent<game::Weapons>();
    w.selectedWeaponImage = icon;
    w.switchWeaponsUI = switchButton;
    w.availableWeaponTypes.assign(c.list.begin(), c.list.end());
    w.selectedWeapon = c.editor;
    // Shown again by hand, because the empty-list case leaves it hidden.
    switchButton->setActive(true);
    sub->setActive(true);
    frames(1);
    EXPECT_EQ(w.selectedWeapon, c.expected);
    EXPECT_EQ(switchButton->activeSelf(), c.switchShown);
    w.SwitchWeapons();  // with an empty list: nothing happens
    if (c.list.empty()) {
      EXPECT_EQ(w.selectedWeapon, c.expected);
    }
    scene().destroy(w);
    frames(1);
  }
}

TEST_F(WeaponsTest, TheMachineGunFiresAtOnceThenAtMostOncePerFireRate) {
  start();
  press();
  EXPECT_EQ(count("Shot"), 1) << "the first frame of the hold fires";
  // Holds the time of each frame in which the shot count rose, beginning with the shot fired by
  // press().
  std::vector<double> times{Time::timeAsDouble()};
  int shots = 1;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    if (count("Shot") > shots) {
      shots = count("Shot");
      times.push_back(Time::timeAsDouble());
    }
  }
  // Two seconds at 0.25 s allow 8 shots after the first, so 9 at most. A shot waits for a whole
  // frame and may come slightly late, hence the looser lower bound of 6.
  ASSERT_GE(times.size(), 6u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.25 - 1e-6);
  EXPECT_LE(times.size(), 9u) << "two seconds at 0.25 s";
  // The Shot template is a bare object with nothing to move it, so its position now is still the
  // place where it spawned.
  for (SceneObject* s : scene().findObjectsWithTag("Shot"))
    EXPECT_LE(glm::distance(s->transform().position(), muzzle->transform().position()), 0.2f + 1e-4f)
        << "the spread stays within maxShotSpawnOffset";
  release();
  const int before = count("Shot");
  frames(30);
  EXPECT_EQ(count("Shot"), before) << "released: no more shots";
}

TEST_F(WeaponsTest, ATorpedoPressLaunchesTheSalvoOfTheModesThatAreOn) {
  struct Case {
    bool guided, multiple;
    int plain, guidedCount;
  };
  // With both modes off a torpedo press launches nothing. Guided alone gives one, multiple alone
  // gives one plain torpedo per tube, and both together give two guided ones and no plain.
  const Case cases[] = {{false, false, 0, 0}, {true, false, 0, 1}, {false, true, 2, 0}, {true, true, 0, 2}};
  weapons->selectedWeapon = Type::Torpedo;
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "guided " << c.guided << " multiple " << c.multiple);
    // Removes the torpedoes of the previous case, so the counts below belong to this one.
    for (const char* tag : {"Torpedo", "Guided"})
      for (SceneObject* o : scene().findObjectsWithTag(tag)) scene().destroy(*o);
    frames(1);
    // 100 seconds is far longer than a case lasts, so neither mode can run out between the two
    // presses.
    if (c.guided) weapons->ActivateGuidedTorpedos(100);
    if (c.multiple) weapons->ActivateMultipleTorpedos(100);
    press();
    // The button stays held for these frames, so the counts also show that holding does not launch
    // a second salvo.
    frames(10);
    EXPECT_EQ(count("Torpedo"), c.plain);
    EXPECT_EQ(count("Guided"), c.guidedCount);
    release();
    press();
    EXPECT_EQ(count("Torpedo"), 2 * c.plain) << "each press one salvo";
    release();
    // Ends the running mode timers and then clears both flags by hand, so the next case starts
    // with both modes off and no old timer still at work.
    weapons->StopAllCoroutines();
    weapons->guidedTorpedosActivated = weapons->multipleTorpedosActivated = false;
  }
}

TEST_F(WeaponsTest, ActivatingAModeAgainRestartsItsFullDuration) {
  start();
  weapons->ActivateGuidedTorpedos(10);
  EXPECT_TRUE(weapons->guidedTorpedosActivated) << "on before the call returns";
  // Eight seconds in, the second call starts a fresh ten. At 17 s that one is 9 s old and still
  // on, although the first would have ended at 10 s; at 19 s it is 11 s old and over.
  frames(8 * 60);
  weapons->ActivateGuidedTorpedos(10);
  frames(9 * 60);
  EXPECT_TRUE(weapons->guidedTorpedosActivated) << "17 s after the first call";
  frames(2 * 60);
  EXPECT_FALSE(weapons->guidedTorpedosActivated) << "19 s after the first call";
}

TEST_F(WeaponsTest, AJamRefusesNewPressesButNotAHeldButtonAndIsNotExtended) {
  start();
  press();
  weapons->JamTorpedos(1);
  EXPECT_TRUE(weapons->torpedosJammed);
  const int before = count("Shot");
  // Half a second is two fire intervals, enough for the held gun to fire again during the jam.
  frames(30);
  EXPECT_GT(count("Shot"), before) << "the held button keeps firing";
  release();
  frames(20);
  // About 0.85 s of the first jam have passed. The press and the 15 frames after it bring the
  // total to about 1.1 s, so the jam is over only if this call changed nothing; a restart would
  // hold it for 5 s more.
  weapons->JamTorpedos(5);  // during the jam: neither extended nor restarted
  press();
  EXPECT_FALSE(weapons->doFire);
  frames(15);
  EXPECT_FALSE(weapons->torpedosJammed) << "the first jam's second is over";
  press();
  EXPECT_TRUE(weapons->doFire);
}

TEST_F(WeaponsTest, APausedGameHoldsTheGunAndTheTimers) {
  start();
  weapons->ActivateMultipleTorpedos(1);
  press();
  const int before = count("Shot");
  Time::setTimeScale(0);
  // Two seconds' worth of frames would outlast the one-second mode and allow several shots, but at
  // time scale 0 no game time passes for either.
  frames(120);
  EXPECT_EQ(count("Shot"), before);
  EXPECT_TRUE(weapons->multipleTorpedosActivated);
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace shift::testing
