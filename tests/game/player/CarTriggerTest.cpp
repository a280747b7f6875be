// Getting into and out of a parked car: the button shown while the player stands in the
// car's volume, the swap of forms, controls and cameras, the level rules (level 2 follows the
// car's child 10, level 6 drives `bluecar`), and the car left behind as a fixed prop.
#include "game/player/CarTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "game/state/SavedKeys.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/ui/Canvas.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarTrigger;
using game::LevelSelectionManager;

// A zero-based index into the player lists. It is not 0, so code that ignored the saved choice and
// took the first player would fail these tests.
constexpr int kChosen = 2;

// A level with a parked car at the origin, its trigger wired to the four players' on-foot and
// driving forms, the control layers, camera rigs, minimap, ten mission roots and a blue car.
class CarTriggerTest : public PhysicsTest {
 protected:
  // Wires every reference while the car is still inactive and activates it last, so the trigger
  // starts with its fields complete. The single step at the end lets that start take effect before
  // a test looks.
  CarTriggerTest() {
    // The level number is static and outlives a test, so it is set back here instead of relying on
    // what ran before.
    LevelSelectionManager::levelnumber = 1;
    engine.store().setInt(game::keys::SelectedPlayer, kChosen);
    ground();

    car = &inactive("Car");
    car->transform().setPosition({0, 1, 0});
    carBody = &car->addComponent<Rigidbody>();
    carBody->mass = 1000;
    carBox = &car->addComponent<BoxCollider>();
    carBox->size = {2, 1.5f, 4};
    // The car carries two boxes: the solid one above, reaching 1 m to each side, and this trigger,
    // reaching 3 m to each side and 4 m to front and back. Leaving the car may disable the first
    // but must keep the second.
    volume = &car->addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {6, 3, 8};
    icon = &car->addComponent<MinimapMarker>();
    // The bound is inclusive: eleven parts, 0 to 10, so that child 10 exists for the level 2 rule.
    for (int i = 0; i <= CarTrigger::kFollowedChild; ++i)
      scene().createObject("CarPart" + std::to_string(i), car);
    trigger = &car->addComponent<CarTrigger>();

    for (int p = 0; p < 4; ++p) {
      SceneObject& onFoot = scene().createObject("Robot" + std::to_string(p));
      // Placed far outside the trigger volume, with a heading of 70 degrees that differs from the
      // -90 of the get-out point, so a test can tell whether leaving copies the rotation.
      onFoot.transform().setPositionAndRotation({-20, 1, 0}, math::euler(0, 70, 0));
      onFoot.setActive(p == kChosen);
      trigger->mainplayer.push_back(&onFoot);
      SceneObject& driving = scene().createObject("Driving" + std::to_string(p));
      driving.setActive(false);
      trigger->carplayer.push_back(&driving);
    }
    trigger->carcanvas = &hidden("CarControls");
    SceneObject& footControls = scene().createObject("FootControls");
    trigger->ruvocanvas = footCanvas = &footControls.addComponent<Canvas>();
    trigger->ruvocamera = &scene().createObject("FootCamera");
    trigger->carcamera = &hidden("CarCamera");
    // Left active on purpose: the trigger has to hide it itself when it starts.
    trigger->carbutton = button = &scene().createObject("CarButton");
    trigger->playerposition = &scene().createObject("GetOutPoint");
    trigger->playerposition->transform().setPositionAndRotation({3, 1, 2}, math::euler(0, -90, 0));
    trigger->blmini = minimap = &scene().createObject("Minimap").addComponent<Minimap>();
    // The minimap begins on the character on foot, so a level without a rule of its own is
    // expected to keep that target after entering.
    minimap->setTarget(trigger->mainplayer[kChosen].getOrNull());
    for (int l = 1; l <= 10; ++l) {
      SceneObject& root = scene().createObject("Mission" + std::to_string(l));
      // Order matters: child 0 is the stage shown on entering the car, child 1 the one shown on
      // getting out.
      hidden("Drive", &root);
      hidden("OnFootAgain", &root);
      trigger->levelsss.push_back(&root);
    }
    trigger->NextObjective = &hidden("NextObjective");
    trigger->mmicon = icon;

    blue = &inactive("BlueCar");
    blue->transform().setPosition({10, 1, 0});
    blueBody = &blue->addComponent<Rigidbody>();
    // Starts held in place, so that a dynamic blue car after entering can only be the level 6 rule
    // at work.
    blueBody->isKinematic = true;
    blueBox = &blue->addComponent<BoxCollider>();
    blue->setActive(true);
    trigger->bluecar = blue;

    car->setActive(true);
    steps(1);
  }

  SceneObject& hidden(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.setActive(false);
    return o;
  }
  SceneObject& onFoot() { return *trigger->mainplayer[kChosen]; }
  SceneObject& driving() { return *trigger->carplayer[kChosen]; }
  // Levels count from 1 and the list from 0, so `stage(6, 0)` is the first child of `levelsss[5]`.
  SceneObject& stage(int level, int child) {
    return trigger->levelsss[level - 1]->transform().getChild(child).object();
  }
  SceneObject& carChild10() { return car->transform().getChild(CarTrigger::kFollowedChild).object(); }

  SceneObject* car = nullptr;
  Rigidbody* carBody = nullptr;
  BoxCollider* carBox = nullptr;
  BoxCollider* volume = nullptr;
  MinimapMarker* icon = nullptr;
  CarTrigger* trigger = nullptr;
  Canvas* footCanvas = nullptr;
  SceneObject* button = nullptr;
  Minimap* minimap = nullptr;
  SceneObject* blue = nullptr;
  Rigidbody* blueBody = nullptr;
  BoxCollider* blueBox = nullptr;
};

// Compares the whole list in order, so adding, renaming or moving a registered field means
// updating this test as well.
TEST_F(CarTriggerTest, RegistersTheFieldsInTheirOrderAndTheButtonHandlers) {
  const ClassInfo* info = Registry::find("CarTrigger");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : info->fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"carplayer", "mainplayer", "carcanvas", "ruvocanvas", "ruvocamera",
                                             "carcamera", "carbutton", "playerposition", "blmini", "levelsss",
                                             "NextObjective", "mmicon", "bluecar"}));
  car->sendMessage("okbtnn");
  // The result is the number of receivers that handled the message, here the one trigger on the
  // car.
  EXPECT_EQ(car->sendMessage("oncarbuttonclick"), 1);
  EXPECT_TRUE(CarTrigger::iscardrive);
}

// The fixture leaves the body non-kinematic and the button visible, so both results come from the
// trigger's start during the constructor's step.
TEST_F(CarTriggerTest, HoldsTheCarInPlaceAndHidesTheButtonBeforeTheFirstFrame) {
  EXPECT_TRUE(carBody->isKinematic);
  EXPECT_FALSE(button->activeSelf());
}

// Feeds the callbacks by hand to fix their order within a step. The player and crate objects stay
// inactive, so physics adds no events of its own.
TEST_F(CarTriggerTest, ShowsTheButtonOnlyWhileThePlayerStaysAndHidesItWhenAnythingLeaves) {
  SceneObject& player = hidden("Player");
  player.setTag("Player");
  Collider& playerCollider = player.addComponent<SphereCollider>();
  SceneObject& crate = hidden("Crate");
  Collider& crateCollider = crate.addComponent<SphereCollider>();
  enum Event { PlayerStays, CrateStays, PlayerLeaves, CrateLeaves };
  struct Case {
    const char* name;
    std::vector<Event> events;  // one physics step's callbacks, in order
    bool shown;
  };
  // Staying checks the tag but leaving does not: a crate that leaves hides the button even with
  // the player inside, and the player's next stay event brings it back.
  const Case cases[] = {
      {"the player stays", {PlayerStays}, true},
      {"something else stays", {CrateStays}, false},
      {"the player leaves", {PlayerStays, PlayerLeaves}, false},
      {"something else leaves while the player stays", {PlayerStays, CrateLeaves}, false},
      {"the next step the player is still inside", {PlayerStays, CrateLeaves, PlayerStays}, true},
      {"every step shows it again", {PlayerStays, PlayerStays, PlayerStays}, true},
  };
  for (const Case& c : cases) {
    button->setActive(false);
    for (Event e : c.events) {
      switch (e) {
        case PlayerStays: trigger->OnTriggerStay(playerCollider); break;
        case CrateStays: trigger->OnTriggerStay(crateCollider); break;
        case PlayerLeaves: trigger->OnTriggerExit(playerCollider); break;
        case CrateLeaves: trigger->OnTriggerExit(crateCollider); break;
      }
    }
    EXPECT_EQ(button->activeSelf(), c.shown) << c.name;
  }
}

TEST_F(CarTriggerTest, ThePlayerWalkingThroughTheVolumeShowsTheButtonEveryStepItStaysInside) {
  SceneObject& player = inactive("PlayerRobot");
  player.setTag("Player");
  // At x = 2.5 the path runs past the solid box, which ends at 1, and through the volume, which
  // ends at 3. At z = -20 the player is still well outside.
  player.transform().setPosition({2.5f, 1.05f, -20});
  auto& walker = player.addComponent<CharacterController>();
  player.setActive(true);
  walker.Move({0, -0.1f, 0});
  steps(1);
  EXPECT_FALSE(button->activeSelf());

  walker.Move({0, -0.01f, 20});  // beside the car, inside its volume
  steps(1);
  // The enter event alone does not show the button; only the stay event of the following step
  // does.
  EXPECT_FALSE(button->activeSelf()) << "the step it enters is not yet a step it stays";
  steps(1);
  EXPECT_TRUE(button->activeSelf());
  button->setActive(false);  // as if hidden by something leaving
  steps(1);
  EXPECT_TRUE(button->activeSelf()) << "shown again the next step the player is still inside";

  walker.Move({0, -0.01f, -20});
  steps(1);
  EXPECT_FALSE(button->activeSelf());
  // Further steps make sure that no late stay event brings the button back once the player has
  // gone.
  steps(3);
  EXPECT_FALSE(button->activeSelf());
}

struct EnterCase {
  int level;
  const char* followed;  // the minimap's target after entering
  bool carDynamic;
  bool blueDynamic;
};

class CarTriggerEnterTest : public CarTriggerTest, public ::testing::WithParamInterface<EnterCase> {};

// Covers the first press, from walking to driving; the last three fields of the case hold what the
// level rules change, and the rest must be the same in each level.
TEST_P(CarTriggerEnterTest, EnteringSwapsFormsControlsAndCamerasAndAppliesTheLevelRule) {
  const EnterCase& c = GetParam();
  LevelSelectionManager::levelnumber = c.level;
  button->setActive(true);
  trigger->oncarbuttonclick();
  EXPECT_TRUE(CarTrigger::iscardrive);
  EXPECT_FALSE(footCanvas->enabled());
  EXPECT_TRUE(footCanvas->object().activeSelf()) << "the layer is disabled as a whole, not deactivated";
  EXPECT_TRUE(trigger->carcanvas->activeSelf());
  EXPECT_FALSE(onFoot().activeSelf());
  EXPECT_TRUE(driving().activeSelf());
  // Player 0 stands for those not chosen: both of its forms were inactive before the press and
  // must remain so.
  EXPECT_FALSE(trigger->mainplayer[0]->activeSelf() || trigger->carplayer[0]->activeSelf())
      << "only the chosen player's forms change";
  EXPECT_FALSE(trigger->ruvocamera->activeSelf());
  EXPECT_TRUE(trigger->carcamera->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  ASSERT_NE(minimap->targetObject(), nullptr);
  EXPECT_EQ(minimap->targetObject()->name(), c.followed);
  // The case names the dynamic state while the body stores the opposite, hence the negation.
  EXPECT_EQ(carBody->isKinematic, !c.carDynamic);
  EXPECT_EQ(blueBody->isKinematic, !c.blueDynamic);
  EXPECT_TRUE(stage(c.level, 0).activeSelf());
  EXPECT_FALSE(stage(c.level, 1).activeSelf());
  EXPECT_FALSE(icon->shown);
}

// Levels 1 and 10 have no rule, so the minimap keeps Robot2 and both cars stay kinematic. Level 2
// frees the trigger's own car, level 6 only the blue one.
INSTANTIATE_TEST_SUITE_P(Levels, CarTriggerEnterTest,
                         ::testing::Values(EnterCase{1, "Robot2", false, false}, EnterCase{2, "CarPart10", true, false},
                                           EnterCase{6, "BlueCar", false, true}, EnterCase{10, "Robot2", false, false}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

struct LeaveCase {
  int level;
  bool carBoxOn;   // the trigger's own car still collides
  bool blueBoxOn;
  bool blueKinematic;
};

class CarTriggerLeaveTest : public CarTriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

// The same handler serves both directions and `iscardrive` decides which, so the first press
// enters and the second leaves.
TEST_P(CarTriggerLeaveTest, LeavingPutsTheCharacterBackAndParksTheDrivenCarAsAProp) {
  const LeaveCase& c = GetParam();
  LevelSelectionManager::levelnumber = c.level;
  trigger->oncarbuttonclick();
  // Read after entering, so the comparison covers the leaving press alone. Position is taken from
  // the get-out point, rotation is not.
  const Quat heading = onFoot().transform().rotation();
  // Made dynamic in each level so that the result is telling: kinematic afterwards means that
  // leaving parked it, dynamic means that leaving did not touch it.
  blueBody->setKinematic(false);  // as entering level 6 left it; elsewhere it is simply a dynamic car
  trigger->oncarbuttonclick();
  EXPECT_FALSE(CarTrigger::iscardrive);
  EXPECT_TRUE(footCanvas->enabled());
  EXPECT_FALSE(trigger->carcanvas->activeSelf());
  EXPECT_TRUE(onFoot().activeSelf());
  EXPECT_FALSE(driving().activeSelf());
  EXPECT_EQ(onFoot().transform().position(), Vec3(3, 1, 2));
  EXPECT_EQ(onFoot().transform().rotation(), heading) << "leaving does not turn the character";
  EXPECT_TRUE(trigger->ruvocamera->activeSelf());
  EXPECT_FALSE(trigger->carcamera->activeSelf());
  EXPECT_TRUE(trigger->NextObjective->activeSelf());
  EXPECT_TRUE(stage(c.level, 1).activeSelf());
  EXPECT_EQ(minimap->targetObject(), &onFoot());
  EXPECT_FALSE(icon->shown);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(carBox->enabled(), c.carBoxOn);
  // Matters most in level 2, where entering had made this body dynamic and leaving has to hold it
  // still again.
  EXPECT_TRUE(carBody->isKinematic);
  EXPECT_TRUE(volume->enabled()) << "the trigger volume stays";
  EXPECT_EQ(blueBox->enabled(), c.blueBoxOn);
  EXPECT_EQ(blueBody->isKinematic, c.blueKinematic);
}

// The car that was driven loses its solid box: the blue one in level 6, the trigger's own in the
// others. The car that was not driven keeps its collision.
INSTANTIATE_TEST_SUITE_P(Levels, CarTriggerLeaveTest,
                         ::testing::Values(LeaveCase{1, false, true, false}, LeaveCase{2, false, true, false},
                                           LeaveCase{6, true, false, true}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// The flag is static, so it carries over from one level to the next. The first press then takes
// the leaving branch, which shows stage 1 and never stage 0.
TEST_F(CarTriggerTest, ALevelLeftWhileDrivingMakesTheFirstPressOfTheNextLevelLeave) {
  CarTrigger::iscardrive = true;  // the last level ended at the wheel
  LevelSelectionManager::levelnumber = 3;
  trigger->oncarbuttonclick();
  EXPECT_FALSE(CarTrigger::iscardrive);
  EXPECT_EQ(onFoot().transform().position(), Vec3(3, 1, 2));
  EXPECT_TRUE(stage(3, 1).activeSelf());
  EXPECT_FALSE(stage(3, 0).activeSelf());
  EXPECT_FALSE(carBox->enabled());
}

TEST_F(CarTriggerTest, TheOkButtonHidesTheNextObjectivePanel) {
  trigger->NextObjective->setActive(true);
  trigger->okbtnn();
  EXPECT_FALSE(trigger->NextObjective->activeSelf());
}

enum class Fault { NoMissionRoot, NoChild10, NoDrivingForm };

struct BrokenCase {
  const char* name;
  int level;
  Fault fault;
  // Tells how far the handler got, since the forms are swapped before the cameras and the level's
  // mission root is looked up after them.
  bool swapped;  // the cameras were switched before the failing step
};

class CarTriggerBrokenTest : public CarTriggerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CarTriggerBrokenTest, ABadReferenceStopsTheHandlerAtThatStepKeepingTheStepsDone) {
  const BrokenCase& c = GetParam();
  LevelSelectionManager::levelnumber = c.level;
  switch (c.fault) {
    // Keeps the roots of levels 1 and 2 only, so level 3 asks for index 2 and is out of range.
    case Fault::NoMissionRoot: trigger->levelsss.resize(2); break;
    case Fault::NoChild10:
      scene().destroy(carChild10());
      // A step lets the destruction take effect, leaving ten children with 9 as the last index.
      steps(1);
      break;
    // Leaves the driving forms 0 and 1, so the lookup for player 2 fails.
    case Fault::NoDrivingForm: trigger->carplayer.resize(2); break;
  }
  EXPECT_THROW(trigger->oncarbuttonclick(), IndexOutOfRange);
  // The flag flips and the foot controls go off before any of the failing lookups, and nothing is
  // rolled back. The next press would therefore count as leaving.
  EXPECT_TRUE(CarTrigger::iscardrive);
  EXPECT_FALSE(footCanvas->enabled());
  EXPECT_FALSE(onFoot().activeSelf());
  EXPECT_EQ(trigger->carcamera->activeSelf(), c.swapped);
  // With the list cut to two, `stage(3, 0)` would itself go out of range, so the check is made
  // only where the root still exists.
  if (c.level <= trigger->levelsss.count()) {
    EXPECT_FALSE(stage(c.level, 0).activeSelf());
  }
  EXPECT_TRUE(icon->shown) << "the marker is hidden only by the last step";
}

// Only the missing driving form fails before the camera switch; the on-foot form is already hidden
// by then, so neither form is showing.
INSTANTIATE_TEST_SUITE_P(Faults, CarTriggerBrokenTest,
                         ::testing::Values(BrokenCase{"LevelWithoutMissionRoot", 3, Fault::NoMissionRoot, true},
                                           BrokenCase{"LevelTwoCarWithoutChild10", 2, Fault::NoChild10, true},
                                           BrokenCase{"ChosenPlayerWithoutDrivingForm", 1, Fault::NoDrivingForm,
                                                      false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace shift::testing
