#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

// The point of the segment [a, b] nearest to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 <= 0.0f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry of the ray into the sphere (centre, radius); the origin is known to be outside.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius, float& t) {
    Vector3 oc = origin - center;
    float b = Vector3::Dot(oc, direction);
    float c = oc.sqrMagnitude() - radius * radius;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f || c <= 0.0f;
}

}  // namespace

WorldFrame DecomposeFrame(const Matrix4x4& m) {
    WorldFrame f;
    Vector3 c0{m[0], m[1], m[2]};
    Vector3 c1{m[4], m[5], m[6]};
    Vector3 c2{m[8], m[9], m[10]};
    f.scale = {c0.magnitude(), c1.magnitude(), c2.magnitude()};

    constexpr float kTiny = 1e-12f;
    Vector3 x = f.scale.x > kTiny ? c0 / f.scale.x : Vector3::zero();
    Vector3 y = c1;
    Vector3 z = c2;
    if (x == Vector3::zero()) {
        // Pick x from the others when its column vanished.
        Vector3 yz = Vector3::Cross(y, z);
        x = yz.sqrMagnitude() > kTiny ? yz.normalized() : (y.sqrMagnitude() > kTiny ? AnyPerpendicular(y.normalized())
                                                                                    : Vector3::right());
    }
    y = y - x * Vector3::Dot(y, x);
    if (y.sqrMagnitude() > kTiny) {
        y = y.normalized();
    } else {
        Vector3 zx = Vector3::Cross(z - x * Vector3::Dot(z, x), x);
        y = zx.sqrMagnitude() > kTiny ? zx.normalized() : AnyPerpendicular(x);
    }
    // The third axis completes a proper rotation; a mirrored matrix flips it, which symmetric shapes do
    // not notice.
    f.axes[0] = x;
    f.axes[1] = y;
    f.axes[2] = Vector3::Cross(x, y);
    return f;
}

Bounds ColliderShape::bounds() const {
    Vector3 ext;
    switch (kind) {
        case Kind::Box:
            for (int i = 0; i < 3; ++i) {
                ext[i] = std::fabs(axes[0][i]) * halfExtents.x + std::fabs(axes[1][i]) * halfExtents.y +
                         std::fabs(axes[2][i]) * halfExtents.z;
            }
            break;
        case Kind::Sphere:
            ext = {radius, radius, radius};
            break;
        case Kind::Capsule: {
            const Vector3& a = axes[axis];
            ext = {std::fabs(a.x) * halfSegment + radius, std::fabs(a.y) * halfSegment + radius,
                   std::fabs(a.z) * halfSegment + radius};
            break;
        }
    }
    Bounds b;
    b.center = center;
    b.extents = ext;
    return b;
}

Vector3 ColliderShape::ClosestPoint(const Vector3& p) const {
    switch (kind) {
        case Kind::Box: {
            Vector3 d = p - center;
            Vector3 result = center;
            for (int i = 0; i < 3; ++i) {
                float t = std::clamp(Vector3::Dot(d, axes[i]), -halfExtents[i], halfExtents[i]);
                result += axes[i] * t;
            }
            return result;
        }
        case Kind::Sphere:
        case Kind::Capsule: {
            Vector3 core = center;
            if (kind == Kind::Capsule) {
                Vector3 half = axes[axis] * halfSegment;
                core = ClosestOnSegment(center - half, center + half, p);
            }
            Vector3 d = p - core;
            float len = d.magnitude();
            if (len <= radius) return p;
            return core + d * (radius / len);
        }
    }
    return p;
}

bool ColliderShape::ContainsStrictly(const Vector3& p, float tolerance) const {
    switch (kind) {
        case Kind::Box: {
            Vector3 d = p - center;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(Vector3::Dot(d, axes[i])) >= halfExtents[i] - tolerance) return false;
            }
            return true;
        }
        case Kind::Sphere:
            return (p - center).magnitude() < radius - tolerance;
        case Kind::Capsule: {
            Vector3 half = axes[axis] * halfSegment;
            Vector3 core = ClosestOnSegment(center - half, center + half, p);
            return (p - core).magnitude() < radius - tolerance;
        }
    }
    return false;
}

bool ColliderShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float tolerance,
                            float& distance, Vector3& normal) const {
    if (ContainsStrictly(origin, tolerance)) return false;
    float t = 0.0f;
    switch (kind) {
        case Kind::Box: {
            // Slabs in the box's own axes.
            Vector3 d = origin - center;
            float enter = -Mathf::Infinity;
            float exit = Mathf::Infinity;
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                float o = Vector3::Dot(d, axes[i]);
                float v = Vector3::Dot(direction, axes[i]);
                float h = halfExtents[i];
                if (std::fabs(v) < 1e-12f) {
                    if (std::fabs(o) > h) return false;
                    continue;
                }
                float t0 = (-h - o) / v;
                float t1 = (h - o) / v;
                float sign = -1.0f;  // entering through the face on the negative side
                if (t0 > t1) {
                    std::swap(t0, t1);
                    sign = 1.0f;
                }
                if (t0 > enter) {
                    enter = t0;
                    enterAxis = i;
                    enterSign = sign;
                }
                exit = std::min(exit, t1);
                if (enter > exit) return false;
            }
            if (enterAxis < 0 || exit < 0.0f) return false;
            t = std::max(enter, 0.0f);
            normal = axes[enterAxis] * enterSign;
            break;
        }
        case Kind::Sphere:
            if (!RaySphere(origin, direction, center, radius, t)) return false;
            t = std::max(t, 0.0f);
            normal = (origin + direction * t - center).normalized();
            break;
        case Kind::Capsule: {
            const Vector3 a = center - axes[axis] * halfSegment;
            const Vector3 b = center + axes[axis] * halfSegment;
            const Vector3 ab = b - a;
            const Vector3 ao = origin - a;
            const float abab = ab.sqrMagnitude();
            const float abd = Vector3::Dot(ab, direction);
            const float abao = Vector3::Dot(ab, ao);
            bool found = false;
            // The cylinder between the two hemisphere centres.
            const float qa = abab - abd * abd;
            if (abab > 0.0f && qa > 1e-12f * abab) {
                const float qb = abab * Vector3::Dot(ao, direction) - abao * abd;
                const float qc = abab * ao.sqrMagnitude() - abao * abao - radius * radius * abab;
                const float h = qb * qb - qa * qc;
                if (h >= 0.0f) {
                    const float tc = (-qb - std::sqrt(h)) / qa;
                    const float y = abao + tc * abd;
                    if (tc >= 0.0f && y > 0.0f && y < abab) {
                        t = tc;
                        found = true;
                    }
                }
            }
            // The hemispheres.
            float ts;
            if (RaySphere(origin, direction, a, radius, ts) && ts >= 0.0f && (!found || ts < t)) {
                t = ts;
                found = true;
            }
            if (RaySphere(origin, direction, b, radius, ts) && ts >= 0.0f && (!found || ts < t)) {
                t = ts;
                found = true;
            }
            if (!found) return false;
            const Vector3 p = origin + direction * t;
            normal = (p - ClosestOnSegment(a, b, p)).normalized();
            break;
        }
    }
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace engine
