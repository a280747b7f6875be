#pragma once
// The small synthesiser that gives the game its sounds without recordings.
// Every clip is deterministic (its own noise generator, never the game's Random).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace shift::platform::synth {

inline constexpr int kSampleRate = 22050;

// One procedural clip by name, or nullptr for a name the synthesiser does not know.
std::unique_ptr<AudioClip> make(const std::string& name);
// The names make() knows, with their lengths in seconds.
struct Recipe {
  const char* name;
  float seconds;
  bool loops;  // made to loop seamlessly
};
const std::vector<Recipe>& recipes();

}  // namespace shift::platform::synth
