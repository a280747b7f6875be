/*
 * Runs a hull flood as routines and a per-frame step that meet in shared fields. AddLeak raises
 * currentFillRate and starts one LeakEffect routine per accepted hit, plus a single NewLeak
 * routine if none is running. NewLeak turns the inflow into water, while Update pumps water out,
 * reads touches, lowers the inflow during a repair and moves the bars. When the inflow drops below
 * 0, NewLeak clears leakCoroutineRunning, and the sprays remove themselves on seeing that. Start
 * has to run first, because AddLeak and Update use the components it looks up.
 */
#include "game/submarine/LeakController.h"

#include "game/submarine/DamageController.h"
#include "game/submarine/SubmarineController.h"
#include "game/submarine/Weapons.h"
#include "platform/core/Errors.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;
namespace math = platform::math;

// The fields marked ReadOnly are working state that the code below sets for itself; the others are
// settings and the running water figures.
SHIFT_REGISTER(LeakController) {
  r.field<&LeakController::hullCapacity>("hullCapacity");
  r.field<&LeakController::amountLeaked>("amountLeaked");
  r.field<&LeakController::leakFillRate>("leakFillRate");
  r.field<&LeakController::currentFillRate>("currentFillRate");
  r.field<&LeakController::drainRate>("drainRate");
  r.field<&LeakController::repairRate>("repairRate");
  r.field<&LeakController::repairing>("repairing", Access::ReadOnly);
  r.field<&LeakController::sluggishControlsThreshold>("sluggishControlsThreshold");
  r.field<&LeakController::crewDrowningThreshold>("crewDrowningThreshold");
  r.field<&LeakController::jamTorpedosTime>("jamTorpedosTime");
  r.field<&LeakController::canvas>("canvas");
  r.field<&LeakController::damagePercentThreshold>("damagePercentThreshold");
  r.field<&LeakController::waterLevelBarFill>("waterLevelBarFill");
  r.field<&LeakController::waterLevelBarLength>("waterLevelBarLength");
  r.field<&LeakController::repairAreaStartX>("repairAreaStartX");
  r.field<&LeakController::repairAreaStartY>("repairAreaStartY");
  r.field<&LeakController::repairAreaWidth>("repairAreaWidth");
  r.field<&LeakController::repairAreaHeight>("repairAreaHeight");
  r.field<&LeakController::repairUIGroup>("repairUIGroup");
  r.field<&LeakController::repairUIFadeSpeed>("repairUIFadeSpeed");
  r.field<&LeakController::repairBarWidth>("repairBarWidth");
  r.field<&LeakController::repairBarFill>("repairBarFill");
  r.field<&LeakController::repairUIOffsetY>("repairUIOffsetY");
  r.field<&LeakController::messageText>("messageText");
  r.field<&LeakController::warningMessageDisplaying>("warningMessageDisplaying", Access::ReadOnly);
  r.field<&LeakController::leakPrefab>("leakPrefab");
  r.field<&LeakController::fillRateToEmissionFactor>("fillRateToEmissionFactor");
  r.field<&LeakController::leakCoroutineRunning>("leakCoroutineRunning", Access::ReadOnly);
  r.field<&LeakController::fillRateThisInstance>("fillRateThisInstance", Access::ReadOnly);
  r.method<&LeakController::EndLeakRepair>("EndLeakRepair");
}

// Hiding the warning here matches warningMessageDisplaying starting as false; Update changes the
// text only when that flag and the water level disagree.
void LeakController::Start() {
  submarineController = getComponent<SubmarineController>();
  damageController = getComponent<DamageController>();
  weapons = getComponent<Weapons>();
  messageText->object().setActive(false);
}

void LeakController::AddLeak(Vec3 hitPosition, Vec3 hitNormal) {
  // The threshold is a percentage and the health a ratio, hence the division: 50 becomes 0.5. A
  // ratio equal to it still opens a leak.
  if (damageController->currentHP / damageController->startingHP > damagePercentThreshold / 100) return;
  if (!leakCoroutineRunning) {
    // A run that ended leaves the inflow just below 0; a fresh run counts from 0 or it would end
    // in its first step.
    if (currentFillRate < 0) currentFillRate = 0;
    // Set before LeakEffect starts below, since a spray that finds this flag false destroys
    // itself.
    leakCoroutineRunning = true;
    leakCoroutine = StartCoroutine(NewLeak());
  }
  StartCoroutine(LeakEffect(hitPosition, hitNormal));
  currentFillRate += leakFillRate;
  // Grows with each leak but is not lowered by repairs, so it serves as the full length that the
  // repair bar is measured against.
  fillRateThisInstance += leakFillRate;
}

// Adds water once per frame for all leaks together, so further hits only raise the rate and need
// no second routine. Update drains in the same frames: an inflow of 6 against a drainRate of 2
// gains 4 units per second.
platform::Routine LeakController::NewLeak() {
  for (;;) {
    amountLeaked += currentFillRate * platform::Time::deltaTime();
    if (amountLeaked > hullCapacity) damageController->Die();
    // An inflow of exactly 0 keeps the run alive; only a repair step that takes it below 0 ends
    // it. Clearing the flag also tells the sprays to go and makes BeginLeakRepair ignore taps.
    if (currentFillRate < 0) {
      leakCoroutineRunning = false;
      fillRateThisInstance = 0;
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

platform::Routine LeakController::LeakEffect(Vec3 hitPosition, Vec3 hitNormal) {
  platform::SceneObject& spray = object().scene().instantiate(leakPrefab, hitPosition, platform::Quat(1, 0, 0, 0));
  // The spray can be destroyed while this routine is suspended, so the reference is tested after
  // each wait before the emission is touched.
  const platform::Ref<platform::SceneObject> sprayRef = &spray;
  // Looking at a point one normal away from the hit turns the spray outward from the surface;
  // parenting it then makes it travel with the hull.
  spray.transform().lookAt(hitPosition + hitNormal);
  spray.transform().setParent(&transform(), true);
  platform::EmissionModule emission(spray.require<platform::ParticleSystem>());
  for (;;) {
    if (!sprayRef) co_return;  // removed by something else
    // Each spray shows the total inflow, not its own share: two leaks of 3 with a factor of 10
    // make both emit at 60. Repairing therefore thins them all together.
    emission.setRateOverTime(currentFillRate * fillRateToEmissionFactor);
    if (!leakCoroutineRunning) {
      object().scene().destroy(*sprayRef);
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void LeakController::Update() {
  // Taken before this frame's pumping; the warning and the jam test below use this value, while
  // the water bar uses the drained amount.
  const float f = amountLeaked / hullCapacity;
  if (f > sluggishControlsThreshold)
    submarineController->SetControlsResponsiveness((f - sluggishControlsThreshold) / (1 - sluggishControlsThreshold));
  if (amountLeaked > 0) {
    amountLeaked -= drainRate * platform::Time::deltaTime();
    if (amountLeaked < 0) amountLeaked = 0;
  }
  {
    platform::RectTransform& fill = *waterLevelBarFill;
    const Vec3 p = fill.localPosition();
    const float L = waterLevelBarLength;
    // The fill slides instead of scaling: with a length of 200 it sits at -200 when empty, -150 at
    // a quarter and 0 when full.
    fill.setLocalPosition(Vec3(p.x, L * math::clamp01(amountLeaked / hullCapacity) - L, p.z));
  }
  // Comes before the repair step so that a touch beginning in this frame already lowers the inflow
  // in it.
  handleTouches();
  {
    // Share of the inflow still open: two leaks of 3 repaired down to 3 give 0.5. Between runs the
    // divisor is 0, so the bar is set to 0 without dividing.
    const float r = fillRateThisInstance > 0 ? math::clamp01(currentFillRate / fillRateThisInstance) : 0.0f;
    platform::RectTransform& fill = *repairBarFill;
    const Vec3 p = fill.localPosition();
    fill.setLocalPosition(Vec3(-r * repairBarWidth, p.y, p.z));
  }
  if (warningMessageDisplaying && f < crewDrowningThreshold) {
    messageText->object().setActive(false);
    warningMessageDisplaying = false;
  } else if (!warningMessageDisplaying && f > crewDrowningThreshold) {
    messageText->object().setActive(true);
    warningMessageDisplaying = true;
  }
  if (repairing && leakCoroutineRunning) {
    // Not clamped at 0 on purpose of the run's end test: NewLeak stops only when it sees a
    // negative inflow.
    currentFillRate -= repairRate * platform::Time::deltaTime();
  } else {
    platform::CanvasGroup& group = *repairUIGroup;
    group.setAlpha(math::clamp01(group.alpha - repairUIFadeSpeed * platform::Time::deltaTime()));
  }
  if (f > crewDrowningThreshold) weapons->JamTorpedos(jamTorpedosTime);
}

void LeakController::handleTouches() {
  const int n = platform::Input::touchCount();
  if (n == 0) return;
  platform::Camera* camera = platform::Camera::main();
  if (!camera) throw platform::MissingReference("no main camera for the repair touches");
  for (int i = 0; i < n; ++i) {
    const platform::Touch& touch = platform::Input::getTouch(i);
    const Vec3 vp = camera->screenToViewportPoint(Vec3(touch.position, 0), static_cast<float>(platform::Screen::width()),
                                                  static_cast<float>(platform::Screen::height()));
    // The area is in viewport fractions, so it scales with the screen; the defaults cover 0.25 to
    // 0.75 on both axes, edges excluded.
    const bool inside = vp.x > repairAreaStartX && vp.x < repairAreaStartX + repairAreaWidth &&
                        vp.y > repairAreaStartY && vp.y < repairAreaStartY + repairAreaHeight;
    if (!inside) continue;
    if (touch.phase == platform::TouchPhase::Began)
      BeginLeakRepair(vp);
    else if (touch.phase == platform::TouchPhase::Ended)
      repairing = false;
  }
}

void LeakController::BeginLeakRepair(Vec3 tapViewportCoordinates) {
  if (!leakCoroutineRunning) return;
  repairing = true;
  repairUIGroup->setAlpha(1);
  const platform::Vec2 size = canvas->size();
  const float W = size.x, H = size.y;
  platform::RectTransform* indicator = &repairUIGroup->object().require<platform::RectTransform>();
  // Shifts the viewport origin from the corner to the canvas centre: on an 800 by 600 canvas a tap
  // at (0.75, 0.5) gives x = 200 and y = 0 plus the offset.
  indicator->setLocalPosition(Vec3(tapViewportCoordinates.x * W - W / 2,
                                   tapViewportCoordinates.y * H - H / 2 + repairUIOffsetY, 0));
}

void LeakController::EndLeakRepair() { repairing = false; }

}  // namespace shift::game
