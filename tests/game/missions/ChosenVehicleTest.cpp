// A mission's vehicle per character: only the chosen character's stays in the level, and the
// minimap follows it while the player drives it.
#include "game/missions/ChosenVehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state/SavedKeys.h"
#include "platform/kit/Minimap.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ChosenVehicle;

// Four parked vehicles, each with its hidden driving form, a character standing by, the minimap
// following it.
class ChosenVehicleTest : public EngineTest {
 protected:
  void build(int chosen) {
    engine.store().setInt(game::keys::SelectedPlayer, chosen);
    SceneObject& root = scene().createObject("Ambulances");
    root.setActive(false);
    picker = &root.addComponent<ChosenVehicle>();
    for (int p = 0; p < 4; ++p) {
      SceneObject& v = scene().createObject("Ambulance" + std::to_string(p), &root);
      SceneObject& d = scene().createObject("Driver", &v);
      d.setActive(false);
      picker->vehicles.push_back(&v);
      picker->drivers.push_back(&d);
    }
    character = &scene().createObject("Robot");
    minimap = &scene().createObject("Minimap").addComponent<Minimap>();
    minimap->setTarget(character);
    picker->minimap = minimap;
    root.setActive(true);
    frames(1);
  }
  SceneObject& vehicle(int p) { return *picker->vehicles[p]; }
  SceneObject& driver(int p) { return picker->vehicles[p]->transform().getChild(0).object(); }

  ChosenVehicle* picker = nullptr;
  SceneObject* character = nullptr;
  Minimap* minimap = nullptr;
};

TEST_F(ChosenVehicleTest, KeepsOnlyTheChosenCharactersVehicle) {
  for (int chosen = 0; chosen < 4; ++chosen) {
    SCOPED_TRACE(chosen);
    build(chosen);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vehicle(p).activeSelf(), p == chosen) << p;
  }
}

TEST_F(ChosenVehicleTest, TheMinimapFollowsTheVehicleOnlyWhileThePlayerDrivesIt) {
  build(1);
  frames(3);
  EXPECT_EQ(minimap->targetObject(), character);
  driver(1).setActive(true);  // got in
  frames(1);
  EXPECT_EQ(minimap->targetObject(), &vehicle(1));
  driver(1).setActive(false);  // got out: the car trigger points the minimap back
  minimap->setTarget(character);
  frames(3);
  EXPECT_EQ(minimap->targetObject(), character);
}

TEST_F(ChosenVehicleTest, AnotherCharactersDriverMovesNothing) {
  build(2);
  driver(0).setActive(true);
  frames(2);
  EXPECT_EQ(minimap->targetObject(), character);
}

TEST_F(ChosenVehicleTest, WithoutDriversItOnlyKeepsTheChosenEntry) {
  build(3);
  picker->drivers.clear();
  driver(3).setActive(true);
  frames(2);
  EXPECT_EQ(minimap->targetObject(), character);
  EXPECT_TRUE(vehicle(3).activeSelf());
  EXPECT_FALSE(Log::contains("ChosenVehicle"));
}

}  // namespace
}  // namespace shift::testing
