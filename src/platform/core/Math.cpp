/*
 * Scalar, vector, angle and quaternion helpers for movement and orientation. Angles go in and come
 * out in degrees and are converted to radians only around the trigonometric calls. Degenerate
 * input, such as a zero vector or zero length, gets a defined result instead of a division by
 * zero. The angle functions build on repeat and deltaAngle, and the rotation functions on
 * angleAxis and slerpUnclamped.
 */
#include "platform/core/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace shift::platform::math {

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // The length test also keeps a tiny d from being divided by a length near zero.
  if (len <= maxDistance || len < kEpsilon) return target;
  return current + d / len * maxDistance;
}

// floor makes negative input wrap upwards: repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding just outside the range.
float repeat(float x, float length) {
  if (length == 0) return 0;
  return clamp(x - std::floor(x / length) * length, 0.0f, length);
}

float remainder(float x, float y) { return y == 0 ? 0.0f : std::fmod(x, y); }

// Shortest signed turn, above -180 and up to 180. From 350 to 10 the difference -340 wraps to 20;
// from 10 to 350 it is 340, which becomes -20.
float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, to go the short way: from 350 towards 10 by 5 it heads for
  // 370 and returns 355. The result is not wrapped.
  return moveTowards(current, current + d, maxDelta);
}

// velocity carries the motion from one call to the next, so the caller must keep one variable per
// smoothed value and pass it back unchanged.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  // Also protects the division by dt further down; velocity stays as it was.
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  // Critically damped spring, integrated with the usual cubic approximation of exp.
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. The target is then moved to match, which is why the
  // original was saved for the overshoot test.
  change = clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never overshoot the original target.
  if ((original - current > 0.0f) == (result > original)) {
    result = original;
    velocity = (result - original) / dt;
  }
  return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

float angle(const Vec3& a, const Vec3& b) {
  float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  // A zero vector has no direction, so the angle is 0. The clamp below keeps rounding from pushing
  // the cosine past 1, where acos gives NaN.
  if (den < 1e-15f) return 0;
  return std::acos(clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

float angle(const Vec2& a, const Vec2& b) { return angle(Vec3{a, 0}, Vec3{b, 0}); }

// Positive when the cross product of a and b points along axis: from +z to +x about +y is +90.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  float u = angle(a, b);
  float s = glm::dot(axis, glm::cross(a, b));
  return s < 0 ? -u : u;
}

Vec3 normalize(const Vec3& v) {
  float len = glm::length(v);
  return len < 1e-5f ? Vec3{0} : v / len;
}

Quat angleAxis(float angleDegrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < kEpsilon) return Quat{1, 0, 0, 0};
  return glm::angleAxis(angleDegrees * kDeg2Rad, axis / len);
}

Quat euler(const Vec3& d) {
  // Applied about z first, then x, then y: q = qy * qx * qz.
  return angleAxis(d.y, up()) * angleAxis(d.x, right()) * angleAxis(d.z, forward());
}

Vec3 eulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  Mat4 m = glm::mat4_cast(q);
  // For R = Ry * Rx * Rz, the element (row 1, col 2) is -sin(x).
  float m12 = m[2][1];
  float x = std::asin(clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(m12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Brings degrees into [0, 360), so -30 becomes 330. The last test is needed because a tiny
  // negative value plus 360 can round to exactly 360.
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& fwd, const Vec3& upHint) {
  Vec3 f = normalize(fwd);
  // normalize returns length 0 or about 1, so 0.5 cleanly separates the two.
  if (glm::length(f) < 0.5f) return Quat{1, 0, 0, 0};
  Vec3 r = glm::cross(upHint, f);
  if (glm::length(r) < 1e-5f) {
    // Looking straight along up: pick any perpendicular right.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat slerpUnclamped(const Quat& a, const Quat& b, float t) {
  // b and -b are the same rotation; choosing the sign nearer to a takes the shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

float angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Turns below roughly 0.16 degrees count as 0, and rotateTowards relies on that 0 to avoid
  // dividing by it.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat rotateTowards(const Quat& a, const Quat& b, float maxDegrees) {
  float total = angle(a, b);
  if (total == 0) return b;
  // With 90 degrees between them and maxDegrees 30, t is 1/3; the cap at 1 stops at b.
  return slerpUnclamped(a, b, std::min(1.0f, maxDegrees / total));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 f = normalize(from), t = normalize(to);
  if (glm::length(f) < 0.5f || glm::length(t) < 0.5f) return Quat{1, 0, 0, 0};
  float d = glm::dot(f, t);
  // Opposite vectors leave the axis undetermined, so any perpendicular one serves: x crossed with
  // f, or y when f lies along x.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(Vec3{1, 0, 0}, f);
    if (glm::length(axis) < 1e-5f) axis = glm::cross(Vec3{0, 1, 0}, f);
    return angleAxis(180.0f, axis);
  }
  return glm::normalize(glm::rotation(f, t));
}

// Measured from +z towards +x, ignoring height: (1, 0, 0) gives 90. A vertical direction has no
// heading and gives 0.
float heading(const Vec3& forward) {
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0;
  return std::atan2(forward.x, forward.z) * kRad2Deg;
}

}  // namespace shift::platform::math
