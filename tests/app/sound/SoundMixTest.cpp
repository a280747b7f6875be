// What a player hears, proven from a recording: a scripted run plays headless with its sound
// device on OpenAL Soft's wave output, which writes the mix to a file as it would be played.
// The run logs a cue for each sound as it is first heard, stamped with the mix clock (seconds of
// sound mixed since the device opened), so each cue is found in the recording wherever the
// machine's load put it; the script's frames keep to the wall clock so short sounds are not
// started and ended before the mixer reaches them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace shift::app {
namespace {

namespace fs = std::filesystem;

// The recording: interleaved stereo float samples as the device wrote them (nothing clamped).
struct Recording {
  int rate = 0;
  std::vector<float> samples;
  std::string error;

  size_t frames() const { return samples.size() / 2; }
  // Root mean square over [from, to) seconds (both channels), 0 outside the recording.
  double rms(double from, double to) const {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * rate);
    const size_t b = std::min(frames(), static_cast<size_t>(std::max(0.0, to) * rate));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = 2 * a; i < 2 * b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(2 * (b - a)));
  }
  float peak() const {
    float p = 0;
    for (float v : samples) p = std::max(p, std::fabs(v));
    return p;
  }
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads the RIFF chunks of the wave output: 32-bit float stereo, plain or WAVE_FORMAT_EXTENSIBLE.
Recording readRecording(const fs::path& path) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    r.error = path.string() + ": not a RIFF/WAVE file";
    return r;
  }
  int format = 0, channels = 0, bits = 0;
  for (size_t pos = 12; pos + 8 <= b.size();) {
    const uint8_t* chunk = b.data() + pos;
    const size_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && pos + 8 + size <= b.size()) {
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      r.rate = static_cast<int>(le32(chunk + 12));
      bits = le16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = le16(chunk + 8 + 24);  // the sub-format's tag
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (format != 3 || bits != 32 || channels != 2) {
        r.error = path.string() + ": expected 32-bit float stereo";
        return r;
      }
      // The length is written when the device closes; a run cut short leaves it short or 0.
      const size_t body = std::min(size == 0 ? b.size() : size, b.size() - pos - 8) / 8 * 8;
      r.samples.resize(body / 4);
      std::memcpy(r.samples.data(), chunk + 8, body);
      return r;
    }
    pos += 8 + size + (size & 1);
  }
  r.error = path.string() + ": no data chunk";
  return r;
}

struct Cue {
  double at = 0;
  std::string what;  // the clip's name, or "holds" / "lifts" for the global pause
  std::string on;    // the source's object path
};

// The cue lines: `Sound cue 12.345 s: "clip" on path` and `Sound cue 12.345 s: the global pause holds`.
std::vector<Cue> readCues(const fs::path& log) {
  const std::string mark = "Sound cue ", clipTag = " s: \"", onTag = "\" on ", pauseTag = " s: the global pause ";
  std::vector<Cue> cues;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    char* end = nullptr;
    const double t = std::strtod(line.c_str() + at + mark.size(), &end);
    const std::string rest = end ? std::string(end) : std::string();
    if (rest.rfind(clipTag, 0) == 0) {
      const size_t on = rest.find(onTag, clipTag.size());
      if (on != std::string::npos)
        cues.push_back({t, rest.substr(clipTag.size(), on - clipTag.size()), rest.substr(on + onTag.size())});
    } else if (rest.rfind(pauseTag, 0) == 0) {
      cues.push_back({t, rest.substr(pauseTag.size()), ""});
    }
  }
  return cues;
}

const Cue* firstCue(const std::vector<Cue>& cues, const std::string& what, const std::string& on) {
  for (const Cue& c : cues)
    if (c.what == what && c.on.find(on) != std::string::npos) return &c;
  return nullptr;
}

constexpr double kSilence = 1e-4;  // RMS of a silent stretch (the mix is exactly 0 with nothing playing)
constexpr double kHeard = 0.02;    // RMS of a sound a player plainly hears (-34 dBFS)
constexpr double kLead = 0.03;     // a cue reaches the recording within one mixer update after its stamp

TEST(SoundMix, EverySoundOfAScriptedRunIsHeardAndThePausePanelSilencesTheLevel) {
  char pattern[] = "/tmp/shift-sound-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path conf = dir / "alsoft.conf", wav = dir / "mix.wav", log = dir / "log.txt";
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nfrequency=44100\n[wave]\nfile=" << wav.string()
                      << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  const auto run = testing::runProgram(
      {SHIFT_EXE, "--headless", "--sound", "--content", SHIFT_SOURCE_DIR "/content", "--data-dir", (dir / "data").string(),
       "--seed", "1", "--log", log.string(), "--scene", "LevelSelection", "--script",
       SHIFT_SOURCE_DIR "/tests/scripts/LevelSelection/sound_events.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("Sound device: OpenAL Soft"), std::string::npos) << run.output;

  const Recording mix = readRecording(wav);
  ASSERT_TRUE(mix.error.empty()) << mix.error;
  ASSERT_EQ(mix.rate, 44100);
  const std::vector<Cue> cues = readCues(log);

  // The pause panel: from just after it holds (the paused sounds fade out over a few ms) to Resume.
  const Cue* holds = firstCue(cues, "holds", "");
  const Cue* lifts = firstCue(cues, "lifts", "");
  ASSERT_TRUE(holds && lifts && lifts->at > holds->at + 1.0) << "the script pauses for 1.5 s";
  const double floor = mix.rms(holds->at + 0.1, lifts->at);
  EXPECT_LT(floor, kSilence) << "the pause panel silences the level";
  const double resumed = mix.rms(lifts->at + kLead, lifts->at + 0.5);
  EXPECT_GT(resumed, kHeard) << "Resume brings the level's sound back";
  std::cout << "pause: " << floor << " RMS under the panel, " << resumed << " after Resume\n";

  // Each moment: its clip, the object that plays it, how long it stands out, and whether it is a
  // loop (the engines, the siren), which must go on sounding rather than stand out from a sound
  // ending under it (the transformation's whoosh ends as the car form's engine starts).
  struct Event {
    const char* name;
    const char* clip;
    const char* on;
    double seconds;
    bool loop;
  };
  const Event events[] = {
      {"a button click", "click", "ButtonClick", 0.04, false},
      {"the blue car's engine", "engine", "Mission6/BlueCar", 0.3, true},
      {"the blue car's crash", "crash", "Mission6/BlueCar", 0.15, false},
      {"a shot", "shot", "BlueCarControls/Fire", 0.1, false},
      {"the car form's engine", "engine", "Players/Player2/Car2", 0.3, true},
      {"the siren", "siren", "SirenSound", 0.3, true},
      {"a punch that lands", "hit", "Players/Player2/Robot2", 0.1, false},
  };
  for (const Event& e : events) {
    SCOPED_TRACE(e.name);
    const Cue* cue = firstCue(cues, e.clip, e.on);
    ASSERT_NE(cue, nullptr) << "no cue of \"" << e.clip << "\" on " << e.on;
    // What played just before (the engine, a sound ending) against the window the cue opens;
    // independent sounds add in power, so the difference of squares is the event's own level.
    const double before = mix.rms(cue->at - 0.1, cue->at - 0.01);
    const double during = mix.rms(cue->at, cue->at + kLead + e.seconds);
    const double own = std::sqrt(std::max(0.0, during * during - before * before));
    std::cout << e.name << " at " << cue->at << " s: " << during << " RMS (its own " << own << "), " << before
              << " just before, " << floor << " under the pause panel\n";
    EXPECT_GT(own, kHeard) << "heard above silence";
    if (e.loop) {
      EXPECT_GT(mix.rms(cue->at + e.seconds, cue->at + 2 * e.seconds), kHeard) << "goes on sounding";
    } else {
      EXPECT_GT(during, 1.25 * before) << "stands out from what played before it (2 dB)";
    }
  }
  EXPECT_LE(mix.peak(), 1.0f) << "nothing clips";
  std::cout << "peak " << mix.peak() << " over " << static_cast<double>(mix.frames()) / mix.rate << " s\n";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace shift::app
