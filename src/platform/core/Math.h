#pragma once
// Vectors, quaternions and the numeric helpers the behaviours use, on glm.
// Frame: left-handed, x right, y up, z forward; angles in degrees. A positive
// rotation about y turns +z toward +x; about x it pitches the nose (+z) down.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace shift::platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline Vec3 forward() { return {0, 0, 1}; }
inline Vec3 up() { return {0, 1, 0}; }
inline Vec3 right() { return {1, 0, 0}; }

// Clamps v to [lo, hi].
float clamp(float v, float lo, float hi);
// Clamps v to [0, 1].
float clamp01(float v);
// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
// Componentwise lerp with t clamped to [0, 1].
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
// a + (b - a) * t with t unclamped.
float lerpUnclamped(float a, float b, float t);
// Moves current toward target by at most maxDelta, never overshooting; a negative maxDelta moves away.
float moveTowards(float current, float target, float maxDelta);
// Moves a point toward target by at most maxDistance along the straight line, never overshooting.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Shortest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Heading of a direction in degrees about y: 0 along +z, 90 along +x; 0 for a vertical one.
float heading(const Vec3& forward);
// Like moveTowards for angles in degrees, going the short way round.
float moveTowardsAngle(float current, float target, float maxDelta);
// Critically damped smoothing of an angle in degrees toward target over about smoothTime;
// velocity is the caller's state. dt <= 0 or smoothTime <= 0 are handled without NaN.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = 1e30f);
// Critically damped smoothing of a value toward target; velocity is the caller's state.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
// Floating-point remainder of x / y with the sign of x (C fmod). y == 0 gives 0.
float remainder(float x, float y);
// x wrapped into [0, length).
float repeat(float x, float length);
// Unsigned angle in degrees (0..180) between a and b; 0 when either has zero length.
float angle(const Vec3& a, const Vec3& b);
// Unsigned angle in degrees (0..180) between 2D vectors a and b; 0 when either has zero length.
float angle(const Vec2& a, const Vec2& b);
// Signed angle in degrees from a to b about axis.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Unit vector of v, or zero when v is (nearly) zero.
Vec3 normalize(const Vec3& v);

// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Euler angles in degrees (each in [0, 360)) of q, in the z-x-y order of euler().
Vec3 eulerAngles(const Quat& q);
// Rotation of angleDegrees about axis (axis need not be unit; zero axis gives identity).
Quat angleAxis(float angleDegrees, const Vec3& axis);
// Rotation whose +z looks along forward with +y as close to up as possible; identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
// Spherical interpolation with t clamped to [0, 1], the short way round.
Quat slerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation with t unclamped.
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
// Rotates from a toward b by at most maxDegrees.
Quat rotateTowards(const Quat& a, const Quat& b, float maxDegrees);
// Angle in degrees between two rotations (0..180).
float angle(const Quat& a, const Quat& b);
// Rotation that turns direction from onto direction to.
Quat fromToRotation(const Vec3& from, const Vec3& to);

}  // namespace math
}  // namespace shift::platform
