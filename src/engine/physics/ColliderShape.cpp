/*
 * Does the geometry for world-space boxes, spheres, capsules and triangle meshes: bounds, nearest
 * point, containment and ray entry. DecomposeFrame splits a matrix into orthonormal axes and
 * scales, from which a collider's shape can be built. The queries then work on world data alone,
 * switching on kind; a capsule is treated as a segment with a radius, so it shares the segment and
 * sphere helpers. Raycast first asks ContainsStrictly whether the origin is inside, and its
 * distances assume a unit direction.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with a nearly parallel axis would give a vector too short to normalise well, so up
    // replaces right once v leans strongly along x.
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

// The point of the segment [a, b] nearest to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A capsule with halfSegment 0 has both ends at one point; returning here avoids dividing by
    // zero.
    if (len2 <= 0.0f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry of the ray into the sphere (centre, radius); the origin is known to be outside.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius, float& t) {
    Vector3 oc = origin - center;
    float b = Vector3::Dot(oc, direction);
    float c = oc.sqrMagnitude() - radius * radius;
    // Solves t² + 2bt + c = 0, which holds only for a unit direction. From (-5, 0, 0) along +x to
    // a unit sphere at the origin, b is -5, c is 24, disc is 1 and t is 4.
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // A negative t passes only when the origin is on or in the sphere (c <= 0), so callers must
    // clamp or reject it; a sphere behind the origin fails.
    return t >= 0.0f || c <= 0.0f;
}

// The point of triangle (a, b, c) nearest to p (by the triangle's regions: corners, edges, face).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = p - a;
    const float d1 = Vector3::Dot(ab, ap);
    const float d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp);
    const float d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge. For
    // an edge of length 4 and a foot 1 from a, d1 is 4, d3 is -12 and the fraction is 0.25.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp);
    const float d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    if (denom <= 0.0f) return a;  // a degenerate triangle: its corners are all the same point
    const float v = vb / denom;
    const float w = vc / denom;
    return a + ab * v + ac * w;
}

// Where the ray meets triangle (a, b, c) from its front side (Moller-Trumbore with back faces culled).
bool RayTriangleFront(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                      const Vector3& c, float& t) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 pv = Vector3::Cross(direction, e2);
    const float det = Vector3::Dot(e1, pv);
    // det is minus the facing of the ray against the front normal Cross(e1, e2): positive from the front.
    if (!(det > 1e-12f)) return false;
    const Vector3 tv = origin - a;
    // u and v are still multiplied by det, hence the comparisons with det instead of 1; the
    // division waits until a hit inside the triangle is certain.
    const float u = Vector3::Dot(tv, pv);
    if (u < 0.0f || u > det) return false;
    const Vector3 qv = Vector3::Cross(tv, e1);
    const float v = Vector3::Dot(direction, qv);
    if (v < 0.0f || u + v > det) return false;
    t = Vector3::Dot(e2, qv) / det;
    return t >= 0.0f;
}

}  // namespace

// The first three columns hold the images of the local axes, so their lengths are the scales,
// which are never negative. The axes stay orthonormal even when columns vanish or the matrix
// shears, because the box and capsule code projects onto them as unit vectors.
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
    // Removes the part of y along x, so a sheared matrix still yields perpendicular axes.
    y = y - x * Vector3::Dot(y, x);
    if (y.sqrMagnitude() > kTiny) {
        y = y.normalized();
    } else {
        // With y gone or parallel to x, z × x gives the y that keeps the frame right-handed; if z
        // is no help either, any perpendicular will do.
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
                // Sums how far each box axis reaches along world axis i. A box with half extents
                // of 1 turned 45° about z reaches 0.707 + 0.707 = 1.414 along x.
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
        case Kind::Mesh:
            // For a mesh, halfExtents are already aligned with the world axes, so axes play no
            // part.
            ext = halfExtents;
            break;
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
                // Clamping each local coordinate gives the nearest point: with half extent 1, a
                // coordinate of 3 becomes 1, while 0.4 stays, so inner points come back unchanged
                // up to rounding.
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
            // Also covers len 0 with radius 0, which would otherwise divide by zero below.
            if (len <= radius) return p;
            return core + d * (radius / len);
        }
        case Kind::Mesh: {
            if (!triangles || triangles->empty()) return p;
            const std::vector<Vector3>& tri = *triangles;
            Vector3 best = p;
            float bestDistance = Mathf::Infinity;
            // Each run of three vertices is one triangle; leftover vertices are ignored. Squared
            // distances suffice for comparing, and a tie keeps the earlier triangle.
            for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                const Vector3 q = ClosestOnTriangle(p, tri[i], tri[i + 1], tri[i + 2]);
                const float d = (q - p).sqrMagnitude();
                if (d < bestDistance) {
                    bestDistance = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return p;
}

bool ColliderShape::ContainsStrictly(const Vector3& p, float tolerance) const {
    switch (kind) {
        case Kind::Box: {
            Vector3 d = p - center;
            for (int i = 0; i < 3; ++i) {
                // Points less than tolerance below a face count as outside, so a ray starting on
                // the surface is not rejected by rounding.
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
        case Kind::Mesh:
            // A mesh is a surface without an inside, so Raycast rejects no origin for it and
            // relies on back-face culling.
            return false;
    }
    return false;
}

// distance is written only on success, but normal may already be overwritten when the hit turns
// out to lie beyond maxDistance; use both only after true.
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
                // A ray parallel to these faces never crosses them: it misses if outside the slab,
                // and otherwise the slab sets no limit.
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
                // The ray is inside the box once it has entered all slabs, so the latest entry
                // wins and names the face hit. From -5 along +x with half extent 1, t0 is 4, t1 is
                // 6 and the normal is -x.
                if (t0 > enter) {
                    enter = t0;
                    enterAxis = i;
                    enterSign = sign;
                }
                exit = std::min(exit, t1);
                if (enter > exit) return false;
            }
            if (enterAxis < 0 || exit < 0.0f) return false;
            // enter is negative when the origin lies within the tolerance layer; the hit is then
            // at distance 0.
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
            // A zero-length segment or a ray almost parallel to the axis would make qa vanish as a
            // divisor; the hemispheres alone decide those cases.
            if (abab > 0.0f && qa > 1e-12f * abab) {
                const float qb = abab * Vector3::Dot(ao, direction) - abao * abd;
                const float qc = abab * ao.sqrMagnitude() - abao * abao - radius * radius * abab;
                const float h = qb * qb - qa * qc;
                if (h >= 0.0f) {
                    const float tc = (-qb - std::sqrt(h)) / qa;
                    // y is the hit's position along the axis times the length of ab, so 0 to abab
                    // spans the cylinder; hits past either end belong to the hemispheres.
                    const float y = abao + tc * abd;
                    if (tc >= 0.0f && y > 0.0f && y < abab) {
                        t = tc;
                        found = true;
                    }
                }
            }
            // The hemispheres.
            float ts;
            // The spheres lie within the capsule, so the smallest entry among them and the
            // cylinder is where the ray enters the whole.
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
        case Kind::Mesh: {
            if (!triangles) return false;
            const std::vector<Vector3>& tri = *triangles;
            bool found = false;
            float ti = 0.0f;
            for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                if (!RayTriangleFront(origin, direction, tri[i], tri[i + 1], tri[i + 2], ti)) continue;
                // Triangles come in no assumed order, so all are tested and the nearest is kept.
                if (found && ti >= t) continue;
                t = ti;
                normal = Vector3::Cross(tri[i + 1] - tri[i], tri[i + 2] - tri[i]).normalized();
                found = true;
            }
            if (!found) return false;
            break;
        }
    }
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace engine
