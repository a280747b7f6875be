#pragma once
// A small patient-transport level for the parking and stretcher tests: one vehicle per player
// number, each with the layout the stages reach by index (a rigid body, the doors as children 1
// and 2 with their animators, the pickup and hospital viewpoints as children 15 and 16), the
// driving controls' canvas, the two crews, the second stage, the minimap's objective marker and
// an in-level controller that can complete the level.
#include <array>
#include <memory>
#include <string>

#include "game/flow/GameControllerMain.h"
#include "game/missions/StretcherManager1.h"
#include "game/missions/parkingtriggeer.h"
#include "game/missions/parkingtriggeer1.h"
#include "game/missions/parkingtrigger.h"
#include "game/missions/parkingtrigger1.h"
#include "game/state/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"

namespace shift::testing {

class RescueTest : public PhysicsTest {
 protected:
  using SceneObject = platform::SceneObject;
  static constexpr int kChosen = 2;
  static constexpr int kParts = 17;

  RescueTest() {
    engine.store().setInt(game::keys::SelectedPlayer, kChosen);
    doorController = makeDoorController();
    for (int p = 0; p < 4; ++p) {
      SceneObject& v = inactive("Ambulance" + std::to_string(p));
      v.transform().setPosition({6.0f * static_cast<float>(p), 0, 0});
      v.addComponent<platform::Rigidbody>().useGravity = false;
      v.addComponent<platform::BoxCollider>().size = {2, 2, 5};
      for (int c = 0; c < kParts; ++c) {
        SceneObject& part = scene().createObject("Part" + std::to_string(c), &v);
        if (c == 1 || c == 2) {
          auto& a = part.addComponent<platform::Animator>();
          a.setController(doorController.get());
          a.setEnabled(false);
        }
      }
      v.setActive(p == kChosen);
      vehicles[static_cast<size_t>(p)] = &v;
    }
    controls = &scene().createObject("CarControls").addComponent<platform::Canvas>();
    pickupCrew = &hidden("PickupCrew");
    deliveryCrew = &hidden("DeliveryCrew");
    hospitalHints = &scene().createObject("HospitalHints");
    secondStage = &hidden("Stage2");
    marker = &scene().createObject("Item[Button](Clone)");
    SceneObject& g = scene().createObject("GameController");
    g.addComponent<platform::AudioSource>();
    gcm = &g.addComponent<game::GameControllerMain>();
    gcm->BGMusic = g.getComponent<platform::AudioSource>();
    gcm->LevelCompleteGUI = completePanel = &hidden("LevelCompletePanel");
    gcm->LevelCompleteClip = "win";
  }
  // A door state machine: "Open" first, "Closed" while its bool (either name) is true.
  static std::unique_ptr<platform::AnimatorController> makeDoorController() {
    auto c = std::make_unique<platform::AnimatorController>();
    c->name = "Door";
    c->parameters = {{"isclosed", platform::ParameterType::Bool, 0}, {"isclose", platform::ParameterType::Bool, 0}};
    c->states = {{"Open"}, {"Closed"}};
    for (int p = 0; p < 2; ++p) {
      c->transitions.push_back({0, 1, {{p, platform::ConditionMode::If, 0}}});
      c->transitions.push_back({1, 0, {{p, platform::ConditionMode::IfNot, 0}}});
    }
    return c;
  }

  SceneObject& hidden(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(name, parent);
    o.setActive(false);
    return o;
  }
  SceneObject& chosen() const { return *vehicles[kChosen]; }
  SceneObject& part(int c) const { return chosen().transform().getChild(c).object(); }
  platform::Animator& door(int c) const { return *part(c).getComponent<platform::Animator>(); }
  platform::Rigidbody& body() const { return *chosen().getComponent<platform::Rigidbody>(); }
  // Runs frames until `seconds` of game time have passed since the call.
  void seconds(double s) { frames(static_cast<int>(s * 50 + 0.5), 0.02); }

  std::unique_ptr<platform::AnimatorController> doorController;
  std::array<SceneObject*, 4> vehicles{};
  platform::Canvas* controls = nullptr;
  SceneObject* pickupCrew = nullptr;
  SceneObject* deliveryCrew = nullptr;
  SceneObject* hospitalHints = nullptr;
  SceneObject* secondStage = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* completePanel = nullptr;
  game::GameControllerMain* gcm = nullptr;
};

}  // namespace shift::testing
