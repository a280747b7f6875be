/*
 * A contact passes three gates in order, the kind of object, the quiet time and the loudness, and
 * one that clears them all plays the clip and starts the next quiet time. Contacts turned away at
 * a gate change nothing.
 */
#include "game/player/CrashSound.h"

#include <algorithm>

#include "game/state/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::game {

SHIFT_REGISTER(CrashSound) {
  r.field<&CrashSound::clip>("clip");
  r.field<&CrashSound::minSpeed>("minSpeed");
  r.field<&CrashSound::fullSpeed>("fullSpeed");
  r.field<&CrashSound::volume>("volume");
  r.field<&CrashSound::interval>("interval");
}

float CrashSound::loudness(float closingSpeed) const {
  if (closingSpeed < minSpeed) return 0;
  // The floor keeps the division finite when fullSpeed is not above minSpeed. With the defaults, a
  // speed of 6.25 is halfway along the span of 7.5, so it gives 0.4 + 0.6 * 0.5 = 0.7 of volume.
  const float span = std::max(fullSpeed - minSpeed, 1e-3f);
  // Even the lightest knock that counts is plainly heard.
  return volume * (0.4f + 0.6f * std::clamp((closingSpeed - minSpeed) / span, 0.0f, 1.0f));
}

void CrashSound::OnCollisionEnter(const platform::Collision& collision) {
  const platform::SceneObject* other = collision.object;
  // Anything with a rigidbody counts whatever its tag; without one, only an object tagged as city
  // does.
  const bool solid = collision.rigidbody != nullptr || (other && other->compareTag(tags::City));
  if (!solid || platform::Time::timeAsDouble() < quietUntil_) return;
  const float heard = loudness(glm::length(collision.relativeVelocity));
  if (heard <= 0) return;
  auto& sound = object().require<platform::AudioSource>();
  // The source's own volume is the engine's; the one-shot's scale makes up the crash's.
  sound.PlayOneShot(clip, heard / std::max(sound.volume, 1e-3f));
  // Set only once a bang has played, so a soft knock never mutes a harder one right after it.
  quietUntil_ = platform::Time::timeAsDouble() + interval;
}

}  // namespace shift::game
