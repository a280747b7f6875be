/*
 * Feeds every random result from one shared 256-bit state, which next() advances once per draw.
 * The state is filled from a fixed constant on first use, so a run that never calls seed() also
 * repeats its sequence. Adding, dropping or reordering a draw anywhere shifts all the later
 * results.
 */
#include "platform/core/Random.h"

namespace shift::platform {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and well tested.
struct State {
  uint64_t s[4];
};
State& state() {
  static State st = [] {
    State init{};
    uint64_t x = 0x5eed;
    for (auto& v : init.s) {
      x += 0x9e3779b97f4a7c15ULL;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      v = z ^ (z >> 31);
    }
    return init;
  }();
  return st;
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& v : state().s) {
    x += 0x9e3779b97f4a7c15ULL;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    v = z ^ (z >> 31);
  }
}

uint64_t Random::next() {
  uint64_t* s = state().s;
  uint64_t result = rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening before the subtraction keeps distant bounds from overflowing int. With range(0, 10),
  // a top half of 0x80000000 gives 2^31 * 10 >> 32 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias below 2^-32 for any int span.
  uint64_t r = (next() >> 32) * span >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so both ends are reachable.
  return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

// Draws from the enclosing square until a point lands in the circle, about 79% of the time, so the
// number of values consumed varies from call to call.
Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace shift::platform
