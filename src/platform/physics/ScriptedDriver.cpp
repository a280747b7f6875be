/*
 * Feeds a car and a motorcycle with computed input in place of a player's. Start installs a
 * callback on each vehicle that is set, and the vehicles then ask for input themselves; Update
 * only logs. nextPoint and laps carry the car's progress from one steerCar call to the next.
 */
#include "platform/physics/ScriptedDriver.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {

SHIFT_REGISTER(ScriptedDriver) {
  r.field<&ScriptedDriver::car>("car");
  r.field<&ScriptedDriver::route>("route");
  r.field<&ScriptedDriver::cruiseSpeed>("cruiseSpeed");
  r.field<&ScriptedDriver::cornerSpeed>("cornerSpeed");
  r.field<&ScriptedDriver::motorcycle>("motorcycle");
  r.field<&ScriptedDriver::bikeThrottle>("bikeThrottle");
  r.field<&ScriptedDriver::logEvery>("logEvery");
  r.field<&ScriptedDriver::laps>("laps", Access::ReadOnly);
  r.field<&ScriptedDriver::nextPoint>("nextPoint", Access::ReadOnly);
}

void ScriptedDriver::Start() {
  if (CarController* c = car.getOrNull()) c->setInputStage([this](CarController& v) { steerCar(v); });
  if (InputMotorcycleController* m = motorcycle.getOrNull()) {
    m->setInputStage([this](InputMotorcycleController& b) {
      // A crashed bike gets no throttle, and during a gear change only a negative one gets
      // through: 0.6 becomes 0.
      float motor = b.crashed() ? 0.0f : bikeThrottle;
      if (b.gearChangeInProgress()) motor = std::min(motor, 0.0f);
      b.setRiderInput(motor, 0, motor < 0 && b.forwardVelocity() < 0);
    });
  }
}

void ScriptedDriver::steerCar(CarController& c) {
  if (route.empty()) {
    c.setInput(0, 0, 1, 0);
    return;
  }
  Transform& t = c.transform();
  Vec3 target = route.at(nextPoint);
  Vec3 local = t.inverseTransformPoint(target);
  float flat = std::sqrt(local.x * local.x + local.z * local.z);
  // A point counts as reached within 10 units on the ground plane, height ignored; wrapping to
  // index 0 completes a lap.
  if (flat < 10.0f) {
    nextPoint = (nextPoint + 1) % route.count();
    if (nextPoint == 0) ++laps;
    local = t.inverseTransformPoint(route.at(nextPoint));
    flat = std::sqrt(local.x * local.x + local.z * local.z);
  }
  float heading = std::atan2(local.x, local.z);  // radians, positive to the right
  // Full lock from 0.6 radians on; a heading of 0.3 steers 0.5.
  float steer = std::clamp(heading / 0.6f, -1.0f, 1.0f);
  // Slow down near a corner that turns sharply, speed up on the straight.
  float wanted = (flat < 30.0f || std::fabs(heading) > 0.5f) ? cornerSpeed : cruiseSpeed;
  float kmh = c.speedKmh();
  float throttle = kmh < wanted ? 1.0f : 0.0f;
  // Between wanted and 8 km/h above it the car coasts, so throttle and brake do not alternate:
  // with 45 wanted it brakes only over 53.
  float brake = kmh > wanted + 8.0f ? 0.6f : 0.0f;
  c.setInput(steer, throttle, brake, 0);
}

void ScriptedDriver::Update() {
  sinceLog_ += Time::deltaTime();
  // The small margin absorbs rounding in the summed frame times.
  if (sinceLog_ + 1e-4f < logEvery) return;
  sinceLog_ = 0;
  CarController* c = car.getOrNull();
  InputMotorcycleController* m = motorcycle.getOrNull();
  Log::info("drive t={:.1f}s car {:.1f} km/h gear {} lap {} | motorcycle {:.1f} km/h gear {} rpm {:.0f}",
            Time::time(), c ? c->speedKmh() : 0.0f, c ? c->gear() : 0, laps, m ? m->speedKmh() : 0.0f,
            m ? m->gear() : 0, m ? m->rpm() : 0.0f);
}

}  // namespace shift::platform
