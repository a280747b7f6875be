#pragma once
// LeakController: the hull's water. Once the hull's health is at or below damagePercentThreshold
// percent, every hit flagged to leak opens a leak: a spray at the hit point and leakFillRate more
// inflow. The pumps drain drainRate all the time. Holding a finger (the mouse) on the repair area
// in the middle of the screen lowers the inflow by repairRate per second until the leaks are
// sealed. Above sluggishControlsThreshold the turn rates drop; above crewDrowningThreshold the
// warning shows and the weapons jam; over hullCapacity the hull is lost (DamageController.Die).
//
// A flooding run (the routine NewLeak) starts with the first leak and ends once the inflow is
// below 0. A leak after a sealed run starts a fresh run from an inflow of 0 plus the new leak, so
// a hull that was repaired once floods again when it is hit again.
#include "platform/core/Math.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class RectTransform;
class CanvasGroup;
class Text;
}  // namespace shift::platform

namespace shift::game {

class SubmarineController;
class DamageController;
class Weapons;

class LeakController : public platform::Behaviour {
  SHIFT_CLASS(LeakController, platform::Behaviour)

 public:
  float hullCapacity = 0;          // water that floods the hull completely
  float amountLeaked = 0;          // water in the hull now
  float leakFillRate = 0;          // inflow of one leak, per second
  float currentFillRate = 0;       // total inflow now, per second
  float drainRate = 0;             // outflow of the pumps, per second
  float repairRate = 0;            // how fast repairing lowers the inflow, per second
  bool repairing = false;          // a repair touch is held
  float sluggishControlsThreshold = 0.5f;
  float crewDrowningThreshold = 0.75f;
  float jamTorpedosTime = 20;      // seconds of each weapon jam
  platform::Ref<platform::RectTransform> canvas;  // its size maps viewport to canvas units
  float damagePercentThreshold = 0;  // health percent at or below which hits leak
  platform::Ref<platform::RectTransform> waterLevelBarFill;
  float waterLevelBarLength = 0;
  float repairAreaStartX = 0.25f;
  float repairAreaStartY = 0.25f;
  float repairAreaWidth = 0.5f;
  float repairAreaHeight = 0.5f;
  platform::Ref<platform::CanvasGroup> repairUIGroup;  // the repair indicator at the finger
  float repairUIFadeSpeed = 0;     // opacity lost per second when not repairing
  float repairBarWidth = 0;
  platform::Ref<platform::RectTransform> repairBarFill;
  float repairUIOffsetY = 0;       // the indicator sits this far above the finger
  platform::Ref<platform::Text> messageText;  // the crew-drowning warning
  bool warningMessageDisplaying = false;
  platform::TemplateRef leakPrefab;  // the spray; a particle system on its root
  float fillRateToEmissionFactor = 0;
  platform::Ref<SubmarineController> submarineController;
  platform::Ref<DamageController> damageController;
  platform::Ref<Weapons> weapons;
  platform::RoutineHandle leakCoroutine;
  bool leakCoroutineRunning = false;
  float fillRateThisInstance = 0;  // inflow added since the run started: the repair bar's length

  void Start() override;
  void Update() override;

  // Opens a leak at a hit when the hull is damaged enough.
  void AddLeak(platform::Vec3 hitPosition, platform::Vec3 hitNormal);
  // Starts repairing while a flooding run is on; the indicator goes to the finger (viewport x, y).
  void BeginLeakRepair(platform::Vec3 tapViewportCoordinates);
  // Stops repairing.
  void EndLeakRepair();

 private:
  platform::Routine NewLeak();
  platform::Routine LeakEffect(platform::Vec3 hitPosition, platform::Vec3 hitNormal);
  void handleTouches();
};

}  // namespace shift::game
