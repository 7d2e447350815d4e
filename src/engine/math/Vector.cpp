// Out-of-line members of Vector2, Vector3 and Vector4.
#include "engine/math/Vector4.h"

#include "engine/time/Time.h"

namespace engine {

namespace {

// Shared step of the critically damped spring; see Mathf::SmoothDamp.
float DampDecay(float smoothTime, float deltaTime, float& omega) {
  // Approximates exp(-x) with a polynomial and hands omega back, since the caller also needs it
  // for the velocity. smoothTime must be above zero. With smoothTime 0.5 and deltaTime 0.1, omega
  // is 4, x is 0.4 and the result about 0.670.
  omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  // Landing exactly on target avoids overshoot, and the zero test prevents a division by zero
  // below. A negative maxDistanceDelta skips the arrival test and moves away from target. From (0,
  // 0, 0) to (3, 4, 0) with a step of 2, dist is 5 and the result (1.2, 1.6, 0).
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  float dist = std::sqrt(sq);
  return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) {
    float mag = std::sqrt(sq);
    return v / mag * maxLength;
  }
  return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < Mathf::Epsilon) return zero();
  // Dividing by the squared length lets onNormal have a length other than 1: (3, 4, 0) onto (2, 0,
  // 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  float sq = Dot(planeNormal, planeNormal);
  if (sq < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  // Mirrors correctly only for a unit inNormal, as nothing here divides by its length: (1, -1, 0)
  // against (0, 1, 0) becomes (1, 1, 0).
  return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

namespace {

// Any unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
  Vector3 c = Vector3::Cross(n, Vector3::right());
  // Crossing with right gives almost nothing when n lies along it; up is then certain to be well
  // away from n.
  if (c.sqrMagnitude() < 1e-6f) c = Vector3::Cross(n, Vector3::up());
  return c.normalized();
}

// Turns the unit vector a towards the unit vector b by the angle theta (radians) in their common plane.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float theta) {
  Vector3 axis = Vector3::Cross(a, b);
  // Parallel or opposite vectors span no plane, so a half turn goes through an arbitrary one.
  if (axis.sqrMagnitude() < 1e-12f) axis = AnyPerpendicular(a);
  axis = axis.normalized();
  // Rotation about a unit axis perpendicular to a, which is why the usual term along the axis is
  // absent.
  return a * std::cos(theta) + Vector3::Cross(axis, a) * std::sin(theta);
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float la = a.magnitude();
  float lb = b.magnitude();
  // A near-zero vector has no direction to turn, so the blend falls back to a straight line.
  if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
  Vector3 na = a / la;
  Vector3 nb = b / lb;
  float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
  float length = la + (lb - la) * t;
  // Almost aligned directions give an unreliable cross product, so they are blended linearly and
  // renormalised.
  if (angle < 1e-6f) return LerpUnclamped(na, nb, t).normalized() * length;
  // Halfway from (2, 0, 0) to (0, 4, 0) the turn is 45 degrees and the length 3, giving about
  // (2.12, 2.12, 0).
  return TurnTowards(na, nb, angle * t) * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float lc = current.magnitude();
  float lt = target.magnitude();
  // Without two directions the angle limit has no meaning, and only maxMagnitudeDelta applies.
  if (lc < kEpsilon || lt < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 nc = current / lc;
  Vector3 nt = target / lt;
  float angle = std::acos(Mathf::Clamp(Dot(nc, nt), -1.0f, 1.0f));
  float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
  // Uses the target direction itself once it is within reach, so repeated calls settle on it
  // without overshooting.
  if (angle <= maxRadiansDelta) return nt * length;
  return TurnTowards(nc, nt, maxRadiansDelta) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  // Returning before any update leaves currentVelocity intact and keeps a zero time step out of
  // the spring.
  if (deltaTime <= 0.0f) return current;
  float omega = 0.0f;
  float decay = DampDecay(smoothTime, deltaTime, omega);
  Vector3 change = current - target;
  Vector3 originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  // Limits speed by shortening the distance the spring sees. With smoothTime 0.5 and maxSpeed 4, a
  // gap of 10 becomes 2. An infinite maxSpeed never triggers this.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  Vector3 clampedTarget = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  // temp must be computed from the old velocity first, because this line overwrites it.
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;
  // Never pass the target.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    // A positive dot product means output lies beyond the real target, not the shortened one;
    // clearing the velocity stops the next step from carrying on past it.
    output = originalTarget;
    currentVelocity = zero();
  }
  return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.normalized();
  if (normal.sqrMagnitude() == 0.0f) normal = right();
  // normal has to be unit and non-zero by now, since its direction decides what is removed from
  // tangent.
  tangent = (tangent - Project(tangent, normal)).normalized();
  if (tangent.sqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Runs the three-component spring with z at 0 throughout, then copies the velocity back so the
  // caller can pass it to the next step.
  Vector3 velocity(currentVelocity);
  Vector3 result = Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity, smoothTime, maxSpeed, deltaTime);
  currentVelocity = Vector2(velocity);
  return Vector2(result);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  Vector4 d = target - current;
  float sq = d.sqrMagnitude();
  // Same arrival rule as the Vector3 form, with w counted in the distance.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

}  // namespace engine
