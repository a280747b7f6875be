#pragma once
// Parking1: the second stage of a patient-transport level, the hospital. Shown when the first
// stage ends; every frame, until it has parked, it looks at the stage-two parking flags, and the
// first frame in which the vehicle's front and back sensors are both inside their markers
// (parkingtrigger1.isfrnttt and parkingtriggeer1.isbacktt) it parks the vehicle once:
//   - the doors open ("isclosed" false on child 1's animator, "isclose" false on child 2's), the
//     driving controls (`carcnvs`) are switched off, `StrectcherPP1` (the drive-to-the-hospital
//     hints) is hidden and the vehicle is frozen;
//   - 0.7 s later `delay2` moves the follow camera to the hospital viewpoint (child 16) and shows
//     the delivery crew (`StrectcherPP`);
//   - 10 s after parking `delay` completes the level through `gcm` and hides the crew and this
//     stage's object. The vehicle stays frozen: the level is over.
//
// The vehicle is always the chosen player's entry of `ambulance`, looked up at each step; it
// must carry a rigid body, the two doors as children 1 and 2 with an Animator each, and the
// hospital viewpoint as child 16.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Canvas;
}

namespace shift::game {

class GameControllerMain;

class Parking1 : public platform::Behaviour {
  SHIFT_CLASS(Parking1, platform::Behaviour)

 public:
  static constexpr float kCrewDelay = 0.7f;      // seconds from parking to the delivery crew
  static constexpr float kCompleteDelay = 10;    // seconds from parking to the level's end
  static constexpr int kFirstDoorChild = 1;
  static constexpr int kSecondDoorChild = 2;
  static constexpr int kHospitalViewChild = 16;

  platform::Ref<platform::SceneObject> StrectcherPP;              // the delivery crew, shown by delay2
  platform::Ref<platform::SceneObject> StrectcherPP1;             // hidden on parking
  platform::Ref<platform::Canvas> carcnvs;                        // the driving controls, off on parking
  platform::List<platform::Ref<platform::SceneObject>> ambulance;  // per player number: the vehicle
  bool isparkk = false;                                           // parked: the test no longer runs
  platform::Ref<GameControllerMain> gcm;                          // the in-level controller

  // Arms the parking test.
  void Start() override;
  // Parks the vehicle the first frame both stage-two flags are up.
  void Update() override;
  // Delayed, 0.7 s after parking: the hospital view and the delivery crew.
  void delay2();
  // Delayed, 10 s after parking: the level is complete.
  void delay();

 private:
  void park();
  platform::SceneObject& vehicle() const;
};

}  // namespace shift::game
