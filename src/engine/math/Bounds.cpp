/*
 * Answers point, box and ray queries by deriving the min and max corners from centre and extents
 * on each call, then working axis by axis.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z && amx.z >= bmn.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test.
  Vector3 mn = min(), mx = max();
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this slab never crosses its planes, so it misses unless its origin lies
    // between them; dividing by d is avoided.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    float t1 = (mn[axis] - o) / d, t2 = (mx[axis] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tNear = Mathf::Max(tNear, t1);
    tFar = Mathf::Min(tFar, t2);
    // The entry lies past the exit, or the box is entirely behind the origin.
    if (tNear > tFar || tFar < 0.0f) {
      distance = 0.0f;
      return false;
    }
  }
  // A negative entry means the origin is inside.
  distance = tNear > 0.0f ? tNear : 0.0f;
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
}

}  // namespace engine
