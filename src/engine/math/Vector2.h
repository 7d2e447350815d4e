/*
 * Provides two-component arithmetic, mostly inline, with the smoothing functions defined out of
 * line on top of the Vector3 spring. Operations are either members that change the vector in place
 * or static functions and operators that return a new one. Lengths, angles and clamping build on
 * the squared magnitude, and near-zero lengths are caught before normalising or measuring an
 * angle. There is no shared state; smoothing keeps its velocity in a variable owned by the caller,
 * which must be passed again on each step.
 */
#pragma once
// Two-component float vector (screen, UI and texture coordinates). == compares approximately, like
// Vector3 (squared distance below 1e-10).
#include "engine/math/Mathf.h"

namespace engine {

// A declaration is enough for the reference parameter below, and it avoids a circular include, as
// Vector3.h includes this header. Code that converts from Vector3 must include Vector3.h.
struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Lengths at or below this normalise to zero.
  static constexpr float kEpsilon = 0.00001f;
  // Compared with the product of two lengths in Angle, so it is far smaller than kEpsilon to let
  // short vectors still yield an angle.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z. Explicit so that a Vector3 never silently loses its depth.
  // (Defined in Vector3.h.)
  explicit constexpr Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

  // Any index other than 0 selects y; there is no range check.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }
  void Set(float nx, float ny) { x = nx; y = ny; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // (3, 4) has length 5 and becomes (0.6, 0.8). The result is either unit length or exactly zero,
  // so callers can test for zero to detect a missing direction.
  Vector2 normalized() const {
    float mag = magnitude();
    if (mag > kEpsilon) return {x / mag, y / mag};
    return zero();
  }
  void Normalize() { *this = normalized(); }
  void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

  static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  // t outside 0..1 extrapolates: from (0, 0) to (10, 0), a t of 1.5 gives (15, 0). Lerp clamps t
  // first.
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    float dx = target.x - current.x, dy = target.y - current.y;
    float sq = dx * dx + dy * dy;
    // Snaps to target when the step covers the remaining distance, and returns before dist could
    // be zero. A negative step moves away instead.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = std::sqrt(sq);
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    // Squares are compared so that the square root is taken only for vectors that need shortening.
    if (sq > maxLength * maxLength) {
      float mag = std::sqrt(sq);
      return {v.x / mag * maxLength, v.y / mag * maxLength};
    }
    return v;
  }
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Expects a unit inNormal. For (1, -1) against (0, 1), f is 2 and the result (1, 1).
    float f = -2.0f * Dot(inNormal, inDirection);
    return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
  }
  // The vector turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Unsigned angle in degrees, [0, 180].
  static float Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kEpsilonNormalSqrt) return 0.0f;
    // Keeps acos within its domain when rounding lifts the quotient above 1.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z component of the 3D cross product: (1, 0) to (0, 1) gives 1, hence
    // +90, and the reverse order -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // currentVelocity is read and rewritten; keep one variable per smoothed value and leave it alone
  // between steps.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed = Mathf::Infinity);

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
// Component-wise product and quotient.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// No zero check: a zero component in b yields infinity or NaN in that component.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// A tolerance is not transitive: a may equal b and b equal c while a differs from c, so avoid it
// for hashing or ordered keys. A difference of 0.000001 on one axis matches, 0.00002 does not.
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
// Also matches equal infinities, whose difference is NaN and therefore fails ==.
inline bool ExactlyEqual(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine
