/*
 * Pins the conventions of the math helpers: angles in degrees, +z forward, +y up, and defined
 * results for zero vectors, zero time and weights out of range. Rotations are mostly compared by
 * the vector they turn or by the angle between them, as different numbers can describe the same
 * rotation. The random generator keeps one shared state, so its test sets the seed before each
 * sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace shift::platform {
namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Height has no say: {1, 5, 1} still gives 45, and a vector straight up or down gives 0.
TEST(Math, HeadingIsDegreesAboutYFromPlusZTowardPlusX) {
  const struct {
    Vec3 forward;
    float heading;
  } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{-1, 0, 0}, -90}, {{0, 0, -1}, 180},
               {{1, 5, 1}, 45}, {{0, 1, 0}, 0}, {{0, -1, 0}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    EXPECT_NEAR(std::fabs(math::heading(c.forward)), std::fabs(c.heading), 1e-4f);
    // Straight back is 180 or -180 alike.
    if (c.heading != 180) {
      EXPECT_NEAR(math::heading(c.forward), c.heading, 1e-4f);
    }
  }
}

TEST(Math, MoveTowardsNeverOvershoots) {
  // The step is given as a positive size in both directions: 5 toward 0 by 2 gives 3. A step equal
  // to or larger than the distance left lands exactly on the target.
  struct Case {
    float current, target, maxDelta, expected;
  } cases[] = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {5, 0, 2, 3}, {0.02f, 0, 0.02f, 0}, {0.01f, 0, 0.02f, 0}, {3, 3, 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(math::moveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
}

TEST(Math, LerpClampsItsWeight) {
  EXPECT_FLOAT_EQ(math::lerp(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(math::lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(math::lerpUnclamped(0, 10, 2), 20);
}

TEST(Math, RemainderKeepsTheSignOfTheDividend) {
  // A divisor of 0 gives 0, where std::fmod would give NaN.
  struct Case {
    float x, y, expected;
  } cases[] = {{125, 60, 5}, {-125, 60, -5}, {59.5f, 60, 59.5f}, {0, 60, 0}, {10, 0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(math::remainder(c.x, c.y), c.expected) << c.x;
}

TEST(Math, PositiveYawTurnsForwardTowardRightAndPositivePitchNosesDown) {
  expectNear(math::euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
  expectNear(math::euler(90, 0, 0) * Vec3{0, 0, 1}, {0, -1, 0});
  expectNear(math::euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(Math, EulerAnglesRoundTripInZxyOrder) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 0, 200}, {0, 0, 0}};
  for (const Vec3& e : cases) {
    Quat q = math::euler(e);
    Vec3 back = math::eulerAngles(q);
    // Compares rotations, not angles, because several sets of angles can mean the same turn. The
    // angles themselves must lie from 0 up to, but not including, 360.
    EXPECT_LT(math::angle(q, math::euler(back)), 0.01f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  Vec3 e = math::eulerAngles(math::euler(10, 20, 30));
  expectNear(e, {10, 20, 30}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  Quat q = math::lookRotation({1, 0, 1});
  expectNear(q * Vec3{0, 0, 1}, glm::normalize(Vec3{1, 0, 1}));
  EXPECT_NEAR((q * Vec3{0, 1, 0}).y, 1, 1e-4f);
  // A zero direction gives the rotation that turns nothing.
  Quat id = math::lookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(id.w, 1);
  // Straight up must not produce NaN.
  Quat upq = math::lookRotation({0, 1, 0});
  EXPECT_FALSE(std::isnan(upq.w));
}

TEST(Math, UnsignedAngleIsZeroForZeroVectors) {
  EXPECT_FLOAT_EQ(math::angle(Vec3{0, 0, 0}, Vec3{1, 0, 0}), 0);
  EXPECT_NEAR(math::angle(Vec3{0, 0, 1}, Vec3{1, 0, 0}), 90, 1e-4f);
  EXPECT_NEAR(math::angle(Vec2{0, 1}, Vec2{0, -1}), 180, 1e-3f);
}

TEST(Math, SlerpClampsAndTakesTheShortWay) {
  Quat a = math::euler(0, 10, 0), b = math::euler(0, 350, 0);
  // The two are 20 degrees apart through 0, so halfway is no turn at all; the long way round would
  // give 180.
  EXPECT_NEAR(math::angle(math::slerp(a, b, 0.5f), Quat{1, 0, 0, 0}), 0, 0.01f);
  EXPECT_NEAR(math::angle(math::slerp(a, b, 5), b), 0, 0.01f);
}

TEST(Math, SmoothDampAngleGoesTheShortWayAndSettles) {
  float v = 0, a = 350;
  // 600 steps of 1/60 s make 10 s, ample for a smoothing time of 0.3 s. v carries the speed from
  // one call to the next.
  for (int i = 0; i < 600; ++i) a = math::smoothDampAngle(a, 10, v, 0.3f, 1.0f / 60);
  EXPECT_NEAR(math::deltaAngle(a, 10), 0, 0.01f);
  // Going the short way means passing 360, not 180.
  v = 0;
  float first = math::smoothDampAngle(350, 10, v, 0.3f, 1.0f / 60);
  EXPECT_GT(first, 350);
  // With no time passed the value stays where it is.
  EXPECT_FLOAT_EQ(math::smoothDampAngle(5, 10, v, 0.3f, 0), 5);
}

TEST(Random, SameSeedGivesTheSameSequenceAndRangesHoldTheirBounds) {
  Random::seed(42);
  int a[8];
  for (int& x : a) x = Random::range(0, 1000);
  Random::seed(42);
  for (int x : a) EXPECT_EQ(Random::range(0, 1000), x);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is left out for whole numbers, so -3 to 3 gives -3 to 2, while the float
    // range may reach its upper bound.
    int r = Random::range(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 3);
    sawLow |= r == -3;
    sawHigh |= r == 2;
    float f = Random::range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::range(5, 5), 5);
}

}  // namespace
}  // namespace shift::platform
