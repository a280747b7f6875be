/*
 * Each frame decides from the vehicle's components whether it is driven, then either silences the
 * engine or eases its pitch towards a target built from throttle and revs. Nothing is remembered
 * between frames but the AudioSource's own pitch and playing state.
 */
#include "game/player/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/physics/CarController.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::game {

SHIFT_REGISTER(EngineSound) {
  r.field<&EngineSound::idlePitch>("idlePitch");
  r.field<&EngineSound::throttlePitch>("throttlePitch");
  r.field<&EngineSound::revPitch>("revPitch");
  r.field<&EngineSound::pitchRate>("pitchRate");
}

bool EngineSound::driven() const {
  if (const auto* car = getComponent<platform::CarController>()) return car->hasInputStage();
  if (const auto* bike = getComponent<platform::InputMotorcycleController>()) return bike->hasInputStage();
  // A keyboard-ridden motorcycle always has its rider.
  return getComponent<platform::MotorcycleController>() != nullptr;
}

float EngineSound::targetPitch() const {
  const auto& v = object().require<platform::VehicleController>();
  // At least 1, so equal idle and top speeds cannot divide by zero.
  const float range = std::max(1.0f, v.maxRpm - v.idleRpm);
  const float revs = std::clamp((v.rpm() - v.idleRpm) / range, 0.0f, 1.0f);
  // Full throttle halfway up the range gives, with the defaults, 1.0 + 0.2 + 0.3 = 1.5; reverse
  // throttle counts the same through fabs.
  return idlePitch + throttlePitch * std::min(1.0f, std::fabs(v.throttleInput())) + revPitch * revs;
}

void EngineSound::Update() {
  auto& sound = object().require<platform::AudioSource>();
  if (!driven()) {
    if (sound.isPlaying()) sound.Stop();
    // Resetting while parked makes the next start begin at idle, not at the pitch of the last
    // drive.
    sound.pitch = idlePitch;
    return;
  }
  if (!sound.isPlaying()) sound.Play();
  // With the default rate of 3, a rise of 0.3 takes a tenth of a second at any frame rate.
  sound.pitch = platform::math::moveTowards(sound.pitch, targetPitch(), pitchRate * platform::Time::deltaTime());
}

}  // namespace shift::game
