// Getting onto and off a parked motorcycle: the car trigger's twin without a next-objective
// panel or level rules. The minimap follows the motorcycle itself in every level, the
// motorcycle is freed on getting on and left a fixed, non-colliding prop on getting off.
#include "game/player/BikeTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "game/state/SavedKeys.h"
#include "platform/input/Input.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/ui/Canvas.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::BikeTrigger;
using game::LevelSelectionManager;

// Index of the character the tests play, saved as SelectedPlayer before the trigger wakes. The
// fixture builds a parked motorcycle, both cameras, both control sets, four characters and ten
// mission roots, and then activates the bike so that its trigger sees them all. Tests call the
// trigger's collider events and button handler directly, or feed keys and step the engine. One
// handler serves both directions: the static isbikeride decides whether a press gets on or off, so
// the order of presses matters.
constexpr int kChosen = 1;

// The parameter is the level number. Only the TEST_P cases may call GetParam; the TEST_F cases
// share the fixture and stay on level 1 unless they set another.
class BikeTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<int> {
 protected:
  BikeTriggerTest() {
    LevelSelectionManager::levelnumber = 1;
    engine.store().setInt(game::keys::SelectedPlayer, kChosen);
    ground();

    // The bike stays inactive while it is put together, so the trigger does not start before its
    // references are filled. Activating it earlier would let it run against null fields.
    bike = &inactive("Bike");
    bike->transform().setPosition({0, 1, 0});
    body = &bike->addComponent<Rigidbody>();
    body->mass = 200;
    volume = &bike->addComponent<BoxCollider>();  // the volume first: the solid box is still the one parked
    volume->isTrigger = true;
    volume->size = {5, 3, 6};
    solid = &bike->addComponent<BoxCollider>();
    solid->size = {0.5f, 1, 2};
    icon = &bike->addComponent<MinimapMarker>();
    trigger = &bike->addComponent<BikeTrigger>();

    for (int p = 0; p < 4; ++p) {
      SceneObject& onFoot = scene().createObject("Robot" + std::to_string(p));
      // The heading of 35 degrees differs from the default rotation, so the getting-off test can
      // tell a kept heading from a reset one.
      onFoot.transform().setPositionAndRotation({-20, 1, 0}, math::euler(0, 35, 0));
      onFoot.setActive(p == kChosen);
      trigger->mainplayer.push_back(&onFoot);
      // Characters and riders are parallel lists: the saved index picks the same place in both,
      // and only the chosen character starts out visible.
      trigger->bikeplayer.push_back(&hidden("Rider" + std::to_string(p)));
    }
    trigger->bikecanvas = &hidden("BikeControls");
    trigger->ruvocanvas = footCanvas = &scene().createObject("FootControls").addComponent<Canvas>();
    trigger->ruvocamera = &scene().createObject("FootCamera");
    trigger->bikecamera = &hidden("BikeCamera");
    trigger->bikebutton = button = &scene().createObject("BikeButton");
    trigger->Playerposition = &scene().createObject("GetOffPoint");
    trigger->Playerposition->transform().setPosition({-2, 1, 1});
    trigger->blminii = minimap = &scene().createObject("Minimap").addComponent<Minimap>();
    // Level l uses the root at index l - 1. Child 0 is the stage shown on getting on and child 1
    // the one shown on getting off, so the two must be created in this order.
    for (int l = 1; l <= 10; ++l) {
      SceneObject& root = scene().createObject("Mission" + std::to_string(l));
      hidden("Ride", &root);
      hidden("OnFootAgain", &root);
      trigger->levelss.push_back(&root);
    }
    trigger->mmicon = icon;
    bike->setActive(true);
    // One step lets the trigger do its start-up work before a test looks at the scene.
    steps(1);
  }

  SceneObject& hidden(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.setActive(false);
    return o;
  }
  SceneObject& onFoot() { return *trigger->mainplayer[kChosen]; }
  SceneObject& rider() { return *trigger->bikeplayer[kChosen]; }
  // Finds a stage of the current level, so levelnumber must be set before the call and lie within
  // levelss.
  SceneObject& stage(int child) {
    return trigger->levelss[LevelSelectionManager::levelnumber - 1]->transform().getChild(child).object();
  }

  SceneObject* bike = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* volume = nullptr;
  BoxCollider* solid = nullptr;
  MinimapMarker* icon = nullptr;
  BikeTrigger* trigger = nullptr;
  Canvas* footCanvas = nullptr;
  SceneObject* button = nullptr;
  Minimap* minimap = nullptr;
};

TEST_F(BikeTriggerTest, RegistersTheFieldsInTheirOrderAndTheButtonHandler) {
  const ClassInfo* info = Registry::find("BikeTrigger");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : info->fields()) names.push_back(f.name);
  // The order is part of the check: a field that is renamed, moved, added or dropped fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"bikeplayer", "mainplayer", "bikecanvas", "ruvocanvas", "ruvocamera",
                                             "bikecamera", "bikebutton", "Playerposition", "blminii", "levelss",
                                             "mmicon"}));
  // The handler is reached by its name, as a button in the scene would do it, and exactly one
  // component answers.
  EXPECT_EQ(bike->sendMessage("onBikeridebuttonclick"), 1);
  EXPECT_TRUE(BikeTrigger::isbikeride);
}

TEST_F(BikeTriggerTest, HoldsTheMotorcycleAndShowsTheButtonOnlyWhileThePlayerStays) {
  // The fixture sets neither of these: the body was added without isKinematic and the button was
  // created visible, so both come from the trigger's own start.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(button->activeSelf());
  SceneObject& player = hidden("Player");
  player.setTag("Player");
  Collider& playerCollider = player.addComponent<SphereCollider>();
  SceneObject& crate = hidden("Crate");
  Collider& crateCollider = crate.addComponent<SphereCollider>();
  struct Case {
    const char* name;
    std::vector<std::pair<Collider*, bool>> events;  // collider, stays (else leaves)
    bool shown;
  };
  const Case cases[] = {
      {"the player stays", {{&playerCollider, true}}, true},
      {"something else stays", {{&crateCollider, true}}, false},
      {"something else leaves while the player stays", {{&playerCollider, true}, {&crateCollider, false}}, false},
      {"the next step the player is still inside",
       {{&playerCollider, true}, {&crateCollider, false}, {&playerCollider, true}}, true},
  };
  for (const Case& c : cases) {
    // Hidden again for each case, so a button shown by the case before cannot pass for a result of
    // this one.
    button->setActive(false);
    for (const auto& [collider, stays] : c.events) {
      // A leave event hides the button whichever collider left, and the player's next stay event
      // brings it back. That is why the third case ends hidden and the fourth shown, with one more
      // stay.
      if (stays)
        trigger->OnTriggerStay(*collider);
      else
        trigger->OnTriggerExit(*collider);
    }
    EXPECT_EQ(button->activeSelf(), c.shown) << c.name;
  }
}

// Levels 2 and 6, special for cars, are like any other for a motorcycle.
// The ride key presses what a finger could: the ride button while it shows, getting off while the
// bike's controls show, and nothing while neither does or for another key. Like the buttons it
// follows isbikeride: left true by an earlier level, the first press runs the leaving branch.
TEST_F(BikeTriggerTest, TheRideKeyGetsOnAndOffOnlyWhileTheButtonItPressesIsShown) {
  struct Case {
    const char* what;
    KeyCode key;
    bool buttonShown;
    bool riding;  // after the press
  } cases[] = {
      {"E with the ride button hidden", KeyCode::E, false, false},
      {"another key with the ride button shown", KeyCode::G, true, false},
      {"E with the ride button shown", KeyCode::E, true, true},
      {"E while riding, the controls shown", KeyCode::E, false, false},
  };
  // The cases run in order on one bike: the third gets on, and the fourth needs that ride to get
  // off again. Reordering them changes what a press means.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->setActive(c.buttonShown);
    steps(1);
    InputFeed::key(c.key, true);
    steps(3);  // held: one press only
    InputFeed::key(c.key, false);
    steps(1);
    EXPECT_EQ(BikeTrigger::isbikeride, c.riding);
  }
  // The gamepad's left shoulder does the same, once per press.
  button->setActive(true);
  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadButton(GamepadButton::LeftShoulder, true);
  steps(3);
  EXPECT_TRUE(BikeTrigger::isbikeride);
  // The shoulder button has to be released for a step before it counts as a new press; the second
  // press then gets off.
  InputFeed::setGamepadButton(GamepadButton::LeftShoulder, false);
  steps(1);
  InputFeed::setGamepadButton(GamepadButton::LeftShoulder, true);
  steps(1);
  EXPECT_FALSE(BikeTrigger::isbikeride);
  InputFeed::setGamepadButton(GamepadButton::LeftShoulder, false);
  // Nobody is riding here, yet the flag says so. The press therefore takes the leaving branch,
  // which clears the flag and leaves the character active.
  BikeTrigger::isbikeride = true;  // as a level won on the bike leaves it
  button->setActive(true);
  InputFeed::key(KeyCode::E, true);
  steps(1);
  InputFeed::key(KeyCode::E, false);
  steps(1);
  EXPECT_FALSE(BikeTrigger::isbikeride);
  EXPECT_TRUE(onFoot().activeSelf());
}

TEST_P(BikeTriggerTest, GettingOnFollowsAndFreesTheMotorcycleInEveryLevel) {
  LevelSelectionManager::levelnumber = GetParam();
  button->setActive(true);
  // One call must switch the whole scene: controls, character, camera, minimap target and mission
  // stage change together, and the body stops being kinematic so that physics can move it.
  trigger->onBikeridebuttonclick();
  EXPECT_TRUE(BikeTrigger::isbikeride);
  EXPECT_FALSE(footCanvas->enabled());
  EXPECT_TRUE(trigger->bikecanvas->activeSelf());
  EXPECT_FALSE(onFoot().activeSelf());
  EXPECT_TRUE(rider().activeSelf());
  EXPECT_FALSE(trigger->ruvocamera->activeSelf());
  EXPECT_TRUE(trigger->bikecamera->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(minimap->targetObject(), bike);
  EXPECT_TRUE(stage(0).activeSelf());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(icon->shown);
}

TEST_P(BikeTriggerTest, GettingOffPutsTheCharacterBackAndParksTheMotorcycleAsAProp) {
  LevelSelectionManager::levelnumber = GetParam();
  trigger->onBikeridebuttonclick();
  // Read while the character is hidden, between getting on and getting off. Getting off moves it
  // to Playerposition but must leave this rotation alone.
  const Quat heading = onFoot().transform().rotation();
  trigger->onBikeridebuttonclick();
  EXPECT_FALSE(BikeTrigger::isbikeride);
  EXPECT_TRUE(footCanvas->enabled());
  EXPECT_FALSE(trigger->bikecanvas->activeSelf());
  EXPECT_TRUE(onFoot().activeSelf());
  EXPECT_FALSE(rider().activeSelf());
  EXPECT_EQ(onFoot().transform().position(), Vec3(-2, 1, 1));
  EXPECT_EQ(onFoot().transform().rotation(), heading);
  EXPECT_TRUE(trigger->ruvocamera->activeSelf());
  EXPECT_FALSE(trigger->bikecamera->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(stage(1).activeSelf());
  EXPECT_EQ(minimap->targetObject(), &onFoot());
  EXPECT_FALSE(icon->shown);
  // Only the solid box is switched off. The trigger volume was added first, so code that simply
  // took the first BoxCollider would disable the wrong one and fail here.
  EXPECT_FALSE(solid->enabled());
  EXPECT_TRUE(volume->enabled());
  EXPECT_TRUE(body->isKinematic);
}

// Runs both TEST_P cases for each of the three levels, with the level number in the test's name.
INSTANTIATE_TEST_SUITE_P(Levels, BikeTriggerTest, ::testing::Values(1, 2, 6),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

TEST_F(BikeTriggerTest, ALevelWithoutAMissionRootStopsGettingOnAtThatStep) {
  LevelSelectionManager::levelnumber = 4;
  // Level 4 needs index 3, but three roots end at index 2, so the lookup throws. The checks below
  // fix the order of the steps: the flag and the minimap target change before the lookup, while
  // freeing the body and hiding the icon come after it.
  trigger->levelss.resize(3);
  EXPECT_THROW(trigger->onBikeridebuttonclick(), IndexOutOfRange);
  EXPECT_TRUE(BikeTrigger::isbikeride);
  EXPECT_EQ(minimap->targetObject(), bike);
  EXPECT_TRUE(body->isKinematic) << "the steps after the failing one did not run";
  EXPECT_TRUE(icon->shown);
}

}  // namespace
}  // namespace shift::testing
