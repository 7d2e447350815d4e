/*
 * Grows axis-aligned boxes from points and solves small problems on lines, normals, directions and
 * moving targets. A box is built in order: reset, add points or transformed boxes, Finish, then
 * read the centre and size. The intercept point comes from a time solved with the target's motion
 * relative to the shooter, where 0 also serves as the answer when no usable time exists.
 */
#include "core/Math3D.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/random/Random.h"

using engine::Vector3;

// ---- BoundsCalculator ----

void Math3D::BoundsCalculator::ResetBounds() { *this = BoundsCalculator{}; }

void Math3D::BoundsCalculator::AddPoint(const Vector3& point) {
    // Both tests run on each axis because the first point has to set minimum and maximum alike.
    if (point.x < BoundsMinX) BoundsMinX = point.x;
    if (point.x > BoundsMaxX) BoundsMaxX = point.x;
    if (point.y < BoundsMinY) BoundsMinY = point.y;
    if (point.y > BoundsMaxY) BoundsMaxY = point.y;
    if (point.z < BoundsMinZ) BoundsMinZ = point.z;
    if (point.z > BoundsMaxZ) BoundsMaxZ = point.z;
}

void Math3D::BoundsCalculator::AddPointsFromBounds(const engine::Matrix4x4& matrix, const engine::Bounds& box) {
    const Vector3 c = box.center;
    const Vector3 e = box.extents;
    static constexpr float kSigns[8][3] = {
        {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1},
    };
    // All eight corners are transformed because a rotation can make any of them the extreme one on
    // an axis.
    for (const auto& s : kSigns) {
        AddPoint(matrix.MultiplyPoint(Vector3(c.x + s[0] * e.x, c.y + s[1] * e.y, c.z + s[2] * e.z)));
    }
}

void Math3D::BoundsCalculator::Finish() {
    for (float* bound : {&BoundsMinX, &BoundsMaxX, &BoundsMinY, &BoundsMaxY, &BoundsMinZ, &BoundsMaxZ}) {
        // A bound no point has set is still infinite; 0 gives an empty box a zero centre and size
        // instead of infinity or NaN. Points added to it after this would be joined with the
        // origin.
        if (std::isinf(*bound)) *bound = 0.0f;
    }
}

Vector3 Math3D::BoundsCalculator::GetCenter() const {
    return {(BoundsMinX + BoundsMaxX) / 2.0f, (BoundsMinY + BoundsMaxY) / 2.0f, (BoundsMinZ + BoundsMaxZ) / 2.0f};
}

Vector3 Math3D::BoundsCalculator::GetSize() const {
    return {BoundsMaxX - BoundsMinX, BoundsMaxY - BoundsMinY, BoundsMaxZ - BoundsMinZ};
}

// ---- Math3D ----

Vector3 Math3D::calcNormal(const Vector3& U, const Vector3& V) { return Vector3::Cross(U, V); }

Vector3 Math3D::calcNormal(const Vector3& v1, const Vector3& v2, const Vector3& v3) {
    // Left unnormalised: the length is twice the triangle's area, zero for points on one line, and
    // swapping two points flips the direction.
    return Vector3::Cross(v2 - v1, v3 - v1);
}

Vector3 Math3D::GetClosestPointOnLine(const Vector3& linePoint, const Vector3& lineDirection, const Vector3& point) {
    const Vector3 d = Vector3::Normalize(lineDirection);
    return linePoint + d * Vector3::Dot(point - linePoint, d);
}

bool Math3D::LineLineIntersection(Vector3& intersection, const Vector3& p1, const Vector3& v1, const Vector3& p2,
                                  const Vector3& v2) {
    const Vector3 w = p2 - p1;
    const Vector3 c = Vector3::Cross(v1, v2);
    const float planarFactor = Vector3::Dot(w, c);
    const float crossSqr = c.sqrMagnitude();
    // planarFactor is near 0 when the lines share a plane, crossSqr when they are parallel. With
    // p1 (0, 0, 0), v1 (1, 0, 0), p2 (2, -1, 0) and v2 (0, 1, 0), s is 2 and the lines meet at (2,
    // 0, 0).
    if (std::fabs(planarFactor) < 0.0001f && crossSqr > 0.0001f) {
        const float s = Vector3::Dot(Vector3::Cross(w, v2), c) / crossSqr;
        intersection = p1 + v1 * s;
        return true;
    }
    intersection = Vector3::zero();
    return false;
}

float Math3D::FirstOrderInterceptTime(float shotSpeed, const Vector3& targetRelativePosition,
                                      const Vector3& targetRelativeVelocity) {
    const Vector3& p = targetRelativePosition;
    const Vector3& v = targetRelativeVelocity;
    const float velocitySquared = v.sqrMagnitude();
    if (velocitySquared < 0.001f) return 0.0f;

    const float a = velocitySquared - shotSpeed * shotSpeed;
    // With nearly equal speeds the squared term vanishes and dividing by a would blow up, so the
    // linear equation is solved. For p (10, 0, 0), v (-5, 0, 0) and speed 5, t = -100 / -100 = 1.
    if (std::fabs(a) < 0.001f) {
        const float t = -p.sqrMagnitude() / (2.0f * Vector3::Dot(v, p));
        return std::fmax(t, 0.0f);
    }

    const float b = 2.0f * Vector3::Dot(v, p);
    const float c = p.sqrMagnitude();
    const float determinant = b * b - 4.0f * a * c;
    if (determinant > 0.0f) {
        const float root = std::sqrt(determinant);
        // The earliest positive root is the hit time. For p (10, 0, 0), v (0, 3, 0) and speed 5, a
        // is -16 and the root 80, so t1 = -2.5 is dropped and t2 = 2.5 returned.
        const float t1 = (root - b) / (2.0f * a);
        const float t2 = (-root - b) / (2.0f * a);
        if (t1 > 0.0f) return t2 > 0.0f ? std::fmin(t1, t2) : t1;
        return std::fmax(t2, 0.0f);
    }
    // No real root means the shot cannot catch the target at this speed.
    if (determinant < 0.0f) return 0.0f;
    return std::fmax(-b / (2.0f * a), 0.0f);
}

Vector3 Math3D::FirstOrderIntercept(const Vector3& shooterPos, const Vector3& shooterVel, float shotSpeed,
                                    const Vector3& targetPos, const Vector3& targetVel) {
    const Vector3 relativeVelocity = targetVel - shooterVel;
    const float t = FirstOrderInterceptTime(shotSpeed, targetPos - shooterPos, relativeVelocity);
    // A time of 0 leaves the target's present position as the aim point.
    return targetPos + relativeVelocity * t;
}

Vector3 Math3D::ReturnRandomVector3Direction() {
    Vector3 out;
    for (int axis = 0; axis < 3; ++axis) {
        const float u = engine::Random::value();
        // Each axis draws its size and then its sign; the vector is not scaled to length 1.
        out[axis] = engine::Random::Range(0, 2) == 0 ? u : -u;
    }
    return out;
}

Vector3 Math3D::GetVector3Direction(const Vector3& source, const Vector3& target) {
    return Vector3::Normalize(target - source);
}

Vector3 Math3D::GeVector3Direction(const engine::Transform* source, const engine::Transform* target) {
    if (source == nullptr || target == nullptr) return Vector3::zero();
    return GetVector3Direction(source->position(), target->position());
}
