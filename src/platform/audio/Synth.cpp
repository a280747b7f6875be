/*
 * Computes mono clips from arithmetic alone. make finds the name in the recipe table, allocates a
 * silent clip of the recipe's length and lets one generator fill it with sine partials, filtered
 * noise, a sweep or a list of notes. The table decides which names exist, so a new sound needs
 * both a recipe and a branch in make; a recipe without a branch yields silence.
 */
#include "platform/audio/Synth.h"

#include <cmath>
#include <cstdint>

namespace shift::platform::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// xorshift noise: the game's Random must not move when a sound is made.
struct Noise {
  // A seed must not be 0: xorshift never leaves 0, and next would return -1 each time.
  uint32_t s = 0x9E3779B9u;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

std::unique_ptr<AudioClip> blank(const std::string& name, float seconds) {
  auto c = std::make_unique<AudioClip>();
  c->name = name;
  c->sampleRate = kSampleRate;
  c->channels = 1;
  // The cast drops a part sample: 0.25 s is 5512.5 samples and becomes 5512. The zero fill matters
  // to melody, which adds to what is there.
  c->samples.assign(static_cast<size_t>(seconds * kSampleRate), 0.0f);
  return c;
}

float t(size_t i) { return static_cast<float>(i) / kSampleRate; }

// Note frequency from a semitone offset against A4.
float note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

void engine(AudioClip& c) {
  // Whole-hertz partials so the one-second loop joins without a click.
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const float x = t(i);
    // Swings between 0 and 1 six times a second and scales the 110 Hz partial alone.
    const float pulse = 0.5f + 0.5f * std::sin(kTwoPi * 6 * x);
    c.samples[i] = 0.35f * std::sin(kTwoPi * 55 * x) + 0.2f * std::sin(kTwoPi * 110 * x) * pulse +
                   0.1f * std::sin(kTwoPi * 165 * x);
  }
}

void siren(AudioClip& c) {
  // Frequency 700 + 250 sin(pi t), integrated in closed form: 1400 whole cycles per 2 s loop.
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const double x = t(i);
    // Phase counts cycles. As the pitch moves, frequency times time would not do; the integral at
    // x = 1 is 700 + 500 / pi, about 859 cycles.
    const double phase = 700.0 * x + 250.0 * (1.0 - std::cos(3.14159265358979 * x)) / 3.14159265358979;
    c.samples[i] = 0.4f * static_cast<float>(std::sin(6.28318530717959 * (phase - std::floor(phase))));
  }
}

void click(AudioClip& c) {
  // At the clip's end, 0.06 s, the envelope is down to exp(-5.4), about 0.0045, so the sound stops
  // close to silence.
  for (size_t i = 0; i < c.samples.size(); ++i)
    c.samples[i] = 0.6f * std::sin(kTwoPi * 1800 * t(i)) * std::exp(-t(i) * 90);
}

void burst(AudioClip& c, float decay, float lowpass, float tone, float toneHz, uint32_t seed) {
  Noise n{seed};
  float lp = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    // One-pole low-pass: lp covers the fraction `lowpass` of the way to each noise value, so a
    // small value gives a dull sound and a large one a bright one.
    lp += lowpass * (n.next() - lp);
    const float env = std::exp(-t(i) * decay);
    c.samples[i] = 0.8f * env * (lp + tone * std::sin(kTwoPi * toneHz * t(i)));
  }
}

void transform(AudioClip& c) {
  float phase = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    const float x = t(i);
    const float f = 200 + 600 * x;
    // Adding up cycles sample by sample lets the pitch climb from 200 to 800 Hz in one second
    // without a jump in the wave.
    phase += f / kSampleRate;
    // Half a sine over one second, the recipe's length, so the sound starts and ends silent.
    // Another length needs another divisor.
    const float env = std::sin(3.14159265f * x / 1.0f);
    const float square = std::sin(kTwoPi * phase) > 0 ? 1.0f : -1.0f;
    c.samples[i] = 0.25f * env * (square * 0.5f + std::sin(kTwoPi * phase * 2));
  }
}

// Plays a list of (semitone, beats) notes at 120 beats a minute, each with its own envelope.
void melody(AudioClip& c, const std::vector<std::pair<int, float>>& notes, float gain, float offset) {
  const float beat = 0.5f;
  float start = offset;
  for (auto [semi, beats] : notes) {
    const float len = beats * beat;
    const float f = note(semi);
    const size_t from = static_cast<size_t>(start * kSampleRate);
    // Capped so that a note running past the clip does not write outside the buffer; one starting
    // after the end skips the loop.
    const size_t to = std::min(c.samples.size(), static_cast<size_t>((start + len) * kSampleRate));
    for (size_t i = from; i < to; ++i) {
      const float x = t(i) - start;
      // Rises within 1/80 s and falls in a line to 0 at the note's end, so neighbouring notes meet
      // without a click.
      const float env = std::min(1.0f, x * 80) * std::max(0.0f, 1.0f - x / len);
      // Distance to the nearest whole cycle, stretched to -1..1: a quarter cycle gives 2 * 0.5 - 1
      // = 0, half a cycle gives 1.
      const float tri = 2.0f * std::fabs(2.0f * (x * f - std::floor(x * f + 0.5f))) - 1.0f;
      c.samples[i] += gain * env * tri;
    }
    start += len;
  }
}

void music(AudioClip& c) {
  // Sixteen beats: bass line and a short tune, each note ending silent so the loop joins.
  melody(c, {{-24, 2}, {-24, 2}, {-19, 2}, {-19, 2}, {-21, 2}, {-21, 2}, {-17, 2}, {-17, 2}}, 0.3f, 0);
  // Both lists add up to 16 beats, 8 s at half a second each, which is the recipe's length.
  // Changing one list means changing the other and the recipe.
  melody(c, {{0, 1}, {3, 1}, {7, 1}, {3, 1}, {5, 2}, {3, 2}, {0, 1}, {-2, 1}, {0, 2}, {7, 2}, {5, 2}}, 0.18f, 0);
}

// 5.5 beats take 2.75 s, so the last quarter second of the 3 s clip is silent.
void win(AudioClip& c) { melody(c, {{0, 0.5f}, {4, 0.5f}, {7, 0.5f}, {12, 1.5f}, {7, 0.5f}, {12, 2}}, 0.3f, 0); }
void lose(AudioClip& c) { melody(c, {{7, 1}, {6, 1}, {5, 1}, {4, 3}}, 0.3f, 0); }

}  // namespace

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> list = {
      {"engine", 1.0f, true},    {"siren", 2.0f, true},      {"click", 0.06f, false}, {"shot", 0.25f, false},
      {"explosion", 1.5f, false}, {"crash", 0.8f, false},    {"transform", 1.0f, false}, {"hit", 0.2f, false},
      {"music", 8.0f, true},     {"win", 3.0f, false},       {"lose", 3.0f, false},
  };
  return list;
}

std::unique_ptr<AudioClip> make(const std::string& name) {
  for (const Recipe& r : recipes()) {
    if (name != r.name) continue;
    auto c = blank(name, r.seconds);
    if (name == "engine") engine(*c);
    else if (name == "siren") siren(*c);
    else if (name == "click") click(*c);
    else if (name == "shot") burst(*c, 22, 0.6f, 0.4f, 160, 11);
    else if (name == "explosion") burst(*c, 3, 0.08f, 0.5f, 45, 23);
    else if (name == "crash") burst(*c, 6, 0.3f, 0.3f, 90, 37);
    else if (name == "transform") transform(*c);
    else if (name == "hit") burst(*c, 25, 0.2f, 0.6f, 120, 41);
    else if (name == "music") music(*c);
    else if (name == "win") win(*c);
    else if (name == "lose") lose(*c);
    return c;
  }
  return nullptr;
}

}  // namespace shift::platform::synth
