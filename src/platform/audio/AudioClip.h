#pragma once
// Sound data and the process-wide clip library. A clip is interleaved float PCM
// (-1..1) with a sample rate and a channel count. The library holds the clips the
// synthesiser makes at start-up ("engine", "siren", "click", "shot", "explosion",
// "crash", "transform", "hit", "music", "win", "lose") and any WAV files loaded
// from content/ (named by file stem).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved, frames x channels

  // Number of sample frames.
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // Length in seconds (0 for an empty clip).
  float length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
  // Largest absolute sample value (0 for silence).
  float peak() const;
};

// Decodes a RIFF/WAVE file held in memory: PCM 8, 16, 24 or 32 bit or IEEE float 32 bit,
// any channel count. Returns nullptr and sets error to "file: message" on bad data.
std::unique_ptr<AudioClip> decodeWav(const std::vector<uint8_t>& bytes, const std::string& name,
                                     const std::string& file, std::string& error);
// Reads and decodes a WAV file; the clip is named by the file's stem.
std::unique_ptr<AudioClip> loadWav(const std::string& path, std::string& error);
// Encodes a clip as 16-bit PCM WAV bytes (for tests and tools).
std::vector<uint8_t> encodeWav16(const AudioClip& clip);

class AudioLibrary {
 public:
  // The one library of the process; the synthesised clips are in it from the first call.
  static AudioLibrary& global();

  // Adds or replaces a clip by name; a replaced clip stays alive for sources still playing it.
  const AudioClip& add(std::unique_ptr<AudioClip> clip);
  // Clip by name, or nullptr.
  const AudioClip* find(std::string_view name) const;
  // Loads every *.wav under dir (recursively); appends one "file: message" line per bad file.
  // Returns true when all loaded; a missing directory is one error.
  bool loadDirectory(const std::string& dir, std::vector<std::string>& errors);
  // Names of every clip, sorted.
  std::vector<std::string> names() const;
  // Back to the synthesised clips alone, as the process starts; clips added since stay alive for
  // sources still holding them.
  void reset();

 private:
  void addSynthesised();
  std::unordered_map<std::string, std::unique_ptr<AudioClip>, StringHash, std::equal_to<>> clips_;
  std::vector<std::unique_ptr<AudioClip>> retired_;
  bool synthesised_ = false;
  std::unordered_set<const AudioClip*> originals_;  // the synthesised clips as first made
};

}  // namespace shift::platform
