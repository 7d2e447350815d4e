#pragma once
// Space geometry: normals, the closest point on a line, the crossing of two lines, first-order intercept
// aiming and directions; and BoundsCalculator, the running per-axis minimum and maximum that measures
// meshes (the mesh combiner's workers keep one each). Pure functions, safe on any thread, except
// ReturnRandomVector3Direction, which draws from the engine's generator (main thread).
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class Math3D {
public:
    Math3D() = delete;

    // Six floats in this order. A fresh record (and ResetBounds) starts with every minimum at +infinity
    // and every maximum at -infinity, so the first point added sets both.
    struct BoundsCalculator {
        float BoundsMinX = engine::Mathf::Infinity;
        float BoundsMaxX = engine::Mathf::NegativeInfinity;
        float BoundsMinY = engine::Mathf::Infinity;
        float BoundsMaxY = engine::Mathf::NegativeInfinity;
        float BoundsMinZ = engine::Mathf::Infinity;
        float BoundsMaxZ = engine::Mathf::NegativeInfinity;

        void ResetBounds();
        void AddPoint(const engine::Vector3& point);
        // The eight corners of the box (centre +- extents), each transformed as a point by the matrix, in
        // the order (-,-,-), (-,+,-), (+,+,-), (+,-,-), (-,-,+), (-,+,+), (+,+,+), (+,-,+).
        void AddPointsFromBounds(const engine::Matrix4x4& matrix, const engine::Bounds& box);
        // Every bound still infinite (nothing added on that side) becomes 0.
        void Finish();
        engine::Vector3 GetCenter() const;
        engine::Vector3 GetSize() const;
        engine::Bounds GetBounds() const { return engine::Bounds(GetCenter(), GetSize()); }
    };

    // U x V, not normalised.
    static engine::Vector3 calcNormal(const engine::Vector3& U, const engine::Vector3& V);
    // (v2 - v1) x (v3 - v1), not normalised.
    static engine::Vector3 calcNormal(const engine::Vector3& v1, const engine::Vector3& v2, const engine::Vector3& v3);

    static engine::Vector3 GetClosestPointOnLine(const engine::Vector3& linePoint, const engine::Vector3& lineDirection,
                                                 const engine::Vector3& point);

    // The crossing of the lines p1 + s v1 and p2 + t v2: true when they are coplanar and not parallel;
    // otherwise false with intersection = zero.
    static bool LineLineIntersection(engine::Vector3& intersection, const engine::Vector3& p1,
                                     const engine::Vector3& v1, const engine::Vector3& p2, const engine::Vector3& v2);

    // The time at which a shot of that speed meets a target at the relative position moving with the
    // relative velocity; 0 when there is no positive solution.
    static float FirstOrderInterceptTime(float shotSpeed, const engine::Vector3& targetRelativePosition,
                                         const engine::Vector3& targetRelativeVelocity);
    // Where to aim: targetPos + t (targetVel - shooterVel).
    static engine::Vector3 FirstOrderIntercept(const engine::Vector3& shooterPos, const engine::Vector3& shooterVel,
                                               float shotSpeed, const engine::Vector3& targetPos,
                                               const engine::Vector3& targetVel);

    // (+-u1, +-u2, +-u3): each u uniform in [0, 1], each sign a fair coin (not normalised).
    static engine::Vector3 ReturnRandomVector3Direction();

    // The normalised vector from source to target.
    static engine::Vector3 GetVector3Direction(const engine::Vector3& source, const engine::Vector3& target);
    static engine::Vector3 GeVector3Direction(const engine::Transform* source, const engine::Transform* target);
};
