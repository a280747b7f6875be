/*
 * Checks the built-in sounds against their recipes and the WAV code against good and bad input.
 * Clips are encoded to bytes in memory and decoded again; for the fault cases a valid encoding is
 * altered or cut short, and the decoder must return null and put the file name and the fault in
 * its error string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

TEST(Synth, EveryProceduralClipIsAudibleAndAsLongAsItsRecipe) {
  for (const synth::Recipe& r : synth::recipes()) {
    SCOPED_TRACE(r.name);
    const AudioClip* c = AudioLibrary::global().find(r.name);
    ASSERT_NE(c, nullptr);
    // Whole samples cannot always hit the recipe's length, so one sample's duration of difference
    // is allowed.
    EXPECT_NEAR(c->length(), r.seconds, 1.0f / synth::kSampleRate);
    EXPECT_GT(c->peak(), 0.1f);
    EXPECT_LE(c->peak(), 1.0f);
    if (r.loops) {
      // A seam clicks when it jumps further than the wave does anywhere inside, so the clip's own
      // largest step is the limit.
      float largestStep = 0;
      for (size_t i = 1; i < c->samples.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(c->samples[i] - c->samples[i - 1]));
      EXPECT_LE(std::fabs(c->samples.front() - c->samples.back()), largestStep + 1e-4f)
          << "the loop joins without a click";
    }
  }
  EXPECT_EQ(synth::make("kazoo"), nullptr);
}

TEST(Wav, AClipSurvivesEncodingAndDecoding) {
  AudioClip in;
  in.name = "tone";
  in.sampleRate = 8000;
  in.channels = 2;
  // 800 interleaved samples in two channels are 400 frames, which at 8000 Hz give the 0.05 s
  // expected below.
  for (int i = 0; i < 800; ++i) in.samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.1f));
  std::string error;
  auto out = decodeWav(encodeWav16(in), "tone", "tone.wav", error);
  ASSERT_NE(out, nullptr) << error;
  EXPECT_EQ(out->sampleRate, 8000);
  EXPECT_EQ(out->channels, 2);
  EXPECT_FLOAT_EQ(out->length(), 0.05f);
  for (size_t i = 0; i < in.samples.size(); ++i) EXPECT_NEAR(out->samples[i], in.samples[i], 1e-4f);
}

// Patches bytes of a valid file to make a bad one.
std::vector<uint8_t> validWav() {
  AudioClip c;
  c.samples.assign(100, 0.25f);
  return encodeWav16(c);
}

TEST(Wav, BadFilesAreRefusedWithTheFileAndTheFault) {
  struct Case {
    const char* name;
    std::vector<uint8_t> (*make)();
    const char* error;
  };
  // The offsets are those of a standard WAV header: fmt chunk id at 12, format tag at 20, bits per
  // sample at 34, data chunk from 36. The sound data is 100 samples of 2 bytes, so cutting 50
  // bytes leaves 150 of 200.
  const Case cases[] = {
      {"not riff", [] { auto b = validWav(); std::memcpy(b.data(), "RIFX", 4); return b; },
       "x.wav: not a RIFF/WAVE file"},
      {"empty", [] { return std::vector<uint8_t>{}; }, "x.wav: not a RIFF/WAVE file"},
      {"adpcm", [] { auto b = validWav(); b[20] = 2; return b; }, "x.wav: unsupported sample format 2 (only PCM and float)"},
      {"12 bit", [] { auto b = validWav(); b[34] = 12; return b; }, "x.wav: unsupported 12 bits per sample for PCM"},
      {"truncated", [] { auto b = validWav(); b.resize(b.size() - 50); return b; },
       "x.wav: data chunk is truncated (150 of 200 bytes)"},
      {"no data", [] { auto b = validWav(); b.resize(36); return b; }, "x.wav: no data chunk"},
      {"no fmt", [] { auto b = validWav(); std::memcpy(b.data() + 12, "junk", 4); return b; }, "x.wav: no fmt chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(decodeWav(c.make(), "x", "x.wav", error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

TEST(Wav, AMissingFileIsOneClearError) {
  std::string error;
  EXPECT_EQ(loadWav("/nonexistent/boom.wav", error), nullptr);
  EXPECT_EQ(error, "/nonexistent/boom.wav: cannot be read");
}

}  // namespace
}  // namespace shift::testing
