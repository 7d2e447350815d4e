#pragma once
// Rotation quaternion (x, y, z, w) in the engine's left-handed frame (x right, y up, z forward).
// Euler angles are degrees; Euler(x, y, z) applies z about forward first, then x about right, then y about
// up (the same as AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)). Positive angles follow
// the left-hand rule (clockwise seen from the tip of the axis): AngleAxis(90, up) * forward == right.
// q * v rotates v; a * b applies b first, then a.
// == is true when the two rotations are (almost) the same quaternion: Dot(a, b) > 1 - 1e-6.
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Euler angles that rebuild this rotation through Euler(); each in [0, 360). x is taken in [-90, 90]
  // (stored as 270..360 for negative values); at x = +-90 (gimbal lock) z is 0 and y carries the roll.
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& euler) { *this = Euler(euler); }

  // Rotation by angleDeg about axis (normalised here; identity for a zero axis).
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  // Rotation whose forward (z) axis points along forward and whose up (y) axis lies in the plane of forward
  // and up. Zero forward gives identity; up parallel to forward picks a stable substitute up.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  void SetLookRotation(const Vector3& forward, const Vector3& up = Vector3::up()) {
    *this = LookRotation(forward, up);
  }
  // The smallest rotation that turns the direction from into the direction to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
  // The rotation whose rotated x, y and z axes are the given orthonormal columns.
  static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, [0, 180] (precise for small angles too).
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Inverse(const Quaternion& q);
  static Quaternion Normalize(const Quaternion& q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Interpolations take the short way round and return unit quaternions.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates the point/direction v.
Vector3 operator*(const Quaternion& q, const Vector3& v);

inline bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
inline bool ExactlyEqual(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// True when a and b describe the same rotation (q and -q included), within tolerance.
inline bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - tolerance;
}

}  // namespace engine
