/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and basis vectors, and
 * measures and interpolates between them. LookRotation builds three axes for FromBasis, or hands
 * over to FromToRotation when up gives no usable direction. RotateTowards turns the result of
 * Angle into a fraction for SlerpUnclamped, which passes close rotations on to LerpUnclamped. The
 * Euler conversions work in double and narrow to float at the end.
 */
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and needs the added 360 to become 270.
double WrapDegrees(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg < 0.0) deg += 360.0;
  return deg;
}

float ToStoredAngle(double radians) {
  float deg = static_cast<float>(WrapDegrees(radians * (180.0 / 3.14159265358979323846)));
  // Narrowing to float can round a value just under 360 up to 360, which would break the [0, 360)
  // range, so it is tested after the cast.
  return deg >= 360.0f ? 0.0f : deg;
}

}  // namespace

// The constant both halves the angle and converts it to radians. Euler(0, 90, 0) has hy at 45
// degrees, giving y = w = 0.7071 and x = z = 0.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  constexpr double kHalfDegToRad = 3.14159265358979323846 / 360.0;
  double hx = xDeg * kHalfDegToRad, hy = yDeg * kHalfDegToRad, hz = zDeg * kHalfDegToRad;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// Normalises first, so a quaternion of another length gives the same angles; an all-zero one gives
// zero angles.
Vector3 Quaternion::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n == 0.0) return Vector3::zero();
  qx /= n; qy /= n; qz /= n; qw /= n;
  // The rotation matrix entries needed. With R = Ry * Rx * Rz:
  //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m20 = 2.0 * (qx * qz - qw * qy);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  double cosX = std::sqrt(m02 * m02 + m22 * m22);
  // cosX is a square root and so not negative, which keeps x within [-90, 90]. Unlike asin, atan2
  // stays accurate near 90 degrees and accepts a sine rounded past 1.
  double ex = std::atan2(-m12, cosX);
  double ey, ez;
  if (cosX > 1e-6) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same axis; put it all into y.
    ez = 0.0;
    // Here m02 and m22 are almost 0 and hold no usable angle. With z fixed at 0, m00 is cos y and
    // m20 is -sin y. Euler(90, 30, 10) thus reads back as about (90, 20, 0).
    ey = std::atan2(-m20, m00);
  }
  return {ToStoredAngle(ex), ToStoredAngle(ey), ToStoredAngle(ez)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  float mag = axis.magnitude();
  if (mag < 1e-12f) return identity();
  double half = static_cast<double>(angleDeg) * (3.14159265358979323846 / 360.0);
  // Dividing by mag normalises the axis in the same step: (0, 2, 0) and (0, 1, 0) give the same
  // result.
  double s = std::sin(half) / mag;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

// A negative w gives an angle above 180: the negated form of 90 degrees about up reads as 270
// about down, the same turn.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = normalized();
  float vecLen = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  angleDeg = 2.0f * std::atan2(vecLen, q.w) * Mathf::Rad2Deg;
  // Without a vector part the axis is undefined, so a fixed one is reported. Setting the angle to
  // 0 also covers w = -1, where the formula gives 360.
  if (vecLen < 1e-7f) {
    axis = Vector3::right();
    angleDeg = 0.0f;
  } else {
    axis = Vector3(q.x / vecLen, q.y / vecLen, q.z / vecLen);
  }
}

// Each branch takes the root of a component that is at least about 0.5, so the divisions by s stay
// well conditioned. A half turn about up has trace -1 and m11 = 1, so the third branch gets s = 4,
// y = 1 and w = 0.
Quaternion Quaternion::FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Matrix entries m<row><col> with columns r, u, f.
  float m00 = r.x, m10 = r.y, m20 = r.z;
  float m01 = u.x, m11 = u.y, m21 = u.z;
  float m02 = f.x, m12 = f.y, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // The operand order matters: up x forward gives right, while the reverse would mirror the basis.
  Vector3 r = Vector3::Cross(up, f);
  float rLen = r.magnitude();
  if (rLen < 1e-6f) {
    // up is parallel to forward (or zero): the smallest turn from the forward axis.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r / rLen;
  // Already unit length, as f and r are perpendicular unit vectors; this replaces the caller's up,
  // which may be tilted.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  // Near d = -1 both the cross product and 1 + d vanish, leaving no axis to normalise.
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any perpendicular axis.
    Vector3 axis = Vector3::Cross(a, Vector3::right());
    // Direction a lies along the x axis, so the first cross product was nearly zero.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(a, b);
  // The parts are sin and 1 + cos of the full angle, which normalising turns into the half-angle
  // sine and cosine. At 90 degrees both are 1 and become 0.7071.
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation a^-1 * b, whose half angle is atan2(|xyz|, |w|).
  Quaternion r = Inverse(a) * b;
  float vecLen = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // The absolute value makes q and -q count as the same rotation. Any common scale of r cancels in
  // atan2.
  float angle = 2.0f * std::atan2(vecLen, std::fabs(r.w)) * Mathf::Rad2Deg;
  return angle > 180.0f ? 180.0f : angle;
}

// Dividing by the squared length makes this a true inverse for non-unit quaternions too. A zero
// quaternion comes back as zero.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n == 0.0f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float mag = std::sqrt(Dot(q, q));
  // Epsilon is the smallest positive float, so only a computed length of 0 gives identity.
  if (mag < Mathf::Epsilon) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
  Quaternion b = b0;
  float d = Dot(a, b);
  if (d < 0.0f) {
    // b and -b are the same rotation; negating picks the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close to 1 the sine below approaches 0 and the weights lose precision, while a straight blend
  // is almost identical.
  if (d > 0.9995f) return LerpUnclamped(a, b, t);
  float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

// The blend is normalised, so it follows the same arc as Slerp but not at constant speed.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
               a.w + (sign * b.w - a.w) * t);
  return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Avoids dividing 0 by 0 below.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshooting. A
  // negative limit gives a negative t and turns away from to.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Needs a unit q, as the length is not divided out.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u = (x, y, z).
  Vector3 u(q.x, q.y, q.z);
  Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

}  // namespace engine
