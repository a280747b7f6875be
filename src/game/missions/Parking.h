#pragma once
// Parking: the first stage of a patient-transport level, the pickup. Every frame, until it has
// parked, it looks at the stage-one parking flags; the first frame in which the vehicle's front
// and back sensors are both inside their markers (parkingtrigger.isfrntt and
// parkingtriggeer.isbackt) it parks the vehicle once:
//   - the driving controls (`carcnvs`) are switched off, the follow camera moves to the vehicle's
//     pickup viewpoint (child 15), the stretcher crew (`StrectcherPP`) is shown, the vehicle is
//     frozen (its body kinematic) and its door animations start (the animators of children 1 and
//     2 are enabled): the crew walks up to the open doors;
//   - 12 s later `delay` releases the vehicle, removes the current objective's minimap marker,
//     shows the second stage (`nextparking`) and hides this stage's object.
// The crew's own arrival (StretcherManager) closes the doors and brings the controls back.
//
// What each vehicle of `ambulance` (one per player number) must carry: a rigid body on itself,
// the two doors as children 1 and 2 with an Animator each, and the pickup viewpoint as child 15.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Canvas;
}

namespace shift::game {

class Parking : public platform::Behaviour {
  SHIFT_CLASS(Parking, platform::Behaviour)

 public:
  static constexpr float kReleaseDelay = 12;  // seconds from parking to the second stage
  static constexpr int kFirstDoorChild = 1;
  static constexpr int kSecondDoorChild = 2;
  static constexpr int kPickupViewChild = 15;

  platform::Ref<platform::SceneObject> StrectcherPP;              // the pickup crew, shown on parking
  platform::Ref<platform::Canvas> carcnvs;                        // the driving controls, off on parking
  platform::List<platform::Ref<platform::SceneObject>> ambulance;  // per player number: the vehicle
  bool isparkk = false;                                           // parked: the test no longer runs
  platform::Ref<platform::SceneObject> nextparking;               // the second stage, shown by delay
  int playerselected = 0;                                         // the saved "SelectedPlayer" (read-only)

  // Reads the chosen player.
  void Start() override;
  // Parks the vehicle the first frame both stage-one flags are up.
  void Update() override;
  // Delayed, 12 s after parking: the vehicle is released and the second stage begins.
  void delay();

 private:
  void park();
};

}  // namespace shift::game
