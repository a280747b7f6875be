// A mission-route zone: only the player's car sets it off; then the zone hides for good, the
// objective's minimap marker goes and the entry buttons come up (the bike's too in level 4).
#include "game/missions/TriggerHandler.h"

#include <gtest/gtest.h>

#include "game/flow/LevelSelectionManager.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LevelSelectionManager;
using game::TriggerHandler;

constexpr double kStep = 0.02;  // one physics step a frame
const Vec3 kFarAway{40, 0, 0};

// A zone at the origin with its trigger volume, the two hidden buttons and an objective marker.
class TriggerHandlerTest : public EngineTest {
 protected:
  // The zone is built while inactive and woken only at the end, so its collider and handler have
  // their fields filled in before the scene sees them.
  TriggerHandlerTest() {
    // The level number is static and outlives a test. Setting it here keeps a 4 left by one test
    // from bringing up the bike button in the next.
    LevelSelectionManager::levelnumber = 1;
    SceneObject& z = scene().createObject("RouteZone");
    z.setActive(false);
    auto& box = z.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {8, 4, 8};
    // With a height of 4 and its center at 2, the volume spans y 0 to 4, so it stands on the
    // ground the cars are moved along.
    box.center = {0, 2, 0};
    handler = &z.addComponent<TriggerHandler>();
    handler->trigger = zone = &z;
    handler->carbutton = carButton = &hidden("CarButton");
    handler->Bikebutton = bikeButton = &hidden("BikeButton");
    // The marker is not handed to the handler; the tests look it up again by this exact name.
    marker = &scene().createObject("Item[Button](Clone)");
    z.setActive(true);
  }

  SceneObject& hidden(const char* name) {
    SceneObject& o = scene().createObject(name);
    o.setActive(false);
    return o;
  }
  // A kinematic car body carrying `tag`, parked outside the zone.
  SceneObject& car(const char* tag) {
    SceneObject& o = scene().createObject("Car");
    o.setActive(false);
    o.setTag(tag);
    o.transform().setPosition(kFarAway);
    // Kinematic, so gravity and contacts leave the car wherever the test puts it.
    o.addComponent<Rigidbody>().isKinematic = true;
    auto& b = o.addComponent<BoxCollider>();
    b.size = {1.8f, 1.2f, 4};
    b.center = {0, 0.8f, 0};
    o.setActive(true);
    return o;
  }
  // The first two steps let physics see the car outside, at x 40 where the zone ends at x 4. The
  // jump to the origin then counts as an entry, and two more steps deliver it.
  void driveIn(SceneObject& o) {
    frames(2, kStep);
    o.transform().setPosition({0, 0, 0});
    frames(2, kStep);
  }

  TriggerHandler* handler = nullptr;
  SceneObject* zone = nullptr;
  SceneObject* carButton = nullptr;
  SceneObject* bikeButton = nullptr;
  SceneObject* marker = nullptr;
};

TEST_F(TriggerHandlerTest, ThePlayersCarHidesTheZoneRemovesTheMarkerAndShowsTheCarButton) {
  driveIn(car("PlayerCar"));
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_TRUE(carButton->activeSelf());
  EXPECT_FALSE(bikeButton->activeSelf());
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
}

TEST_F(TriggerHandlerTest, AnythingElseEnteringChangesNothing) {
  for (const char* tag : {"Player", "Enemy", "EnemyCars", "Traffic", "Untagged"}) {
    SceneObject& o = car(tag);
    driveIn(o);
    EXPECT_TRUE(zone->activeSelf()) << tag;
    EXPECT_FALSE(carButton->activeSelf()) << tag;
    EXPECT_FALSE(bikeButton->activeSelf()) << tag;
    EXPECT_EQ(scene().find("Item[Button](Clone)"), marker) << tag;
    // The car must be gone before the next tag is tried, or two cars would overlap in the zone.
    scene().destroy(o);
    frames(1, kStep);
  }
}

TEST_F(TriggerHandlerTest, TheBikeButtonComesUpInLevelFourOnlyAndTheCarButtonInEveryLevel) {
  struct Case {
    int level;
    bool bikeButton;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, false},
               {6, false}, {9, false}, {10, false}, {0, false}};
  for (const Case& c : cases) {
    LevelSelectionManager::levelnumber = c.level;
    // The previous pass hid the zone and showed buttons, so each case puts all three back first.
    zone->setActive(true);
    carButton->setActive(false);
    bikeButton->setActive(false);
    auto& other = scene().createObject("Car").addComponent<BoxCollider>();
    other.object().setTag("PlayerCar");
    // Called directly, without physics steps: the tag and the level alone decide the outcome here.
    handler->OnTriggerEnter(other);
    EXPECT_FALSE(zone->activeSelf()) << "level " << c.level;
    EXPECT_TRUE(carButton->activeSelf()) << "level " << c.level;
    EXPECT_EQ(bikeButton->activeSelf(), c.bikeButton) << "level " << c.level;
  }
}

TEST_F(TriggerHandlerTest, WithoutAMarkerTheButtonsStillComeUp) {
  scene().destroy(*marker);
  frames(1, kStep);
  LevelSelectionManager::levelnumber = 4;
  driveIn(car("PlayerCar"));
  EXPECT_TRUE(carButton->activeSelf());
  EXPECT_TRUE(bikeButton->activeSelf());
}

TEST_F(TriggerHandlerTest, AMissingBikeButtonInLevelFourStopsBeforeTheZoneIsHidden) {
  LevelSelectionManager::levelnumber = 4;
  // Level 4 is where the bike button is needed, so the null reference is hit there. Zone and car
  // button staying as they were shows that it is reached before either is changed.
  handler->Bikebutton = nullptr;
  driveIn(car("PlayerCar"));
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_FALSE(carButton->activeSelf());
  EXPECT_TRUE(Log::contains("TriggerHandler.OnTriggerEnter"));
}

}  // namespace
}  // namespace shift::testing
