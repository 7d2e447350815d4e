#pragma once
// What a physics query reports per collider, and whether a query reports trigger colliders.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"

namespace engine {

class Collider;
class Transform;

// UseGlobal follows Physics::queriesHitTriggers() (true unless the game changes it).
enum class QueryTriggerInteraction : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// One hit of a ray, line or shape cast: the collider, its transform, the point on the collider's surface,
// the surface normal there (unit length, world space) and the distance along the cast. A collider that
// already overlapped the cast shape where the cast began is reported with distance 0, point (0, 0, 0) and
// the opposite of the cast direction as normal.
//
// The collider is held weakly: collider() and transform() return nullptr once it has been destroyed.
class RaycastHit {
public:
    RaycastHit() = default;
    RaycastHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance);

    Collider* collider() const { return collider_.get(); }
    // The collider's transform (nullptr when there is no collider).
    Transform* transform() const;

    const Vector3& point() const { return point_; }
    void point(const Vector3& p) { point_ = p; }
    const Vector3& normal() const { return normal_; }
    void normal(const Vector3& n) { normal_ = n; }
    float distance() const { return distance_; }
    void distance(float d) { distance_ = d; }

private:
    Ptr<Collider> collider_;
    Vector3 point_;
    Vector3 normal_;
    float distance_ = 0.0f;
};

}  // namespace engine
