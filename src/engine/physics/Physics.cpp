/*
 * Forwards the public physics queries to the one CollisionWorld, which does the searching and
 * fills the caller's results. On the way, each call's trigger interaction is reduced to a plain
 * bool, so the world never sees UseGlobal. The only state held here is the global trigger setting,
 * and the overloads differ just in how they unpack rays or drop the hit details.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/CollisionWorld.h"

namespace engine {

namespace {

// Shared by the whole process and read without a lock.
bool g_queriesHitTriggers = true;

// The setting is read anew for each query, so a change applies from the next UseGlobal query on.
// Collide gives true even while the setting is false, and Ignore gives false even while it is
// true.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && g_queriesHitTriggers);
}

detail::CollisionWorld& World() { return detail::CollisionWorld::Get(); }

}  // namespace

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::queriesHitTriggers(bool value) { g_queriesHitTriggers = value; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction q) {
    return World().RaycastClosest(origin, direction, maxDistance, layerMask, HitTriggers(q), hitInfo);
}

// The nearest hit is still worked out in full and then discarded, so this overload saves the
// caller a variable, not search time.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return World().RaycastClosest(origin, direction, maxDistance, layerMask, HitTriggers(q), hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction q) {
    return World().RaycastClosest(ray.origin, ray.direction, maxDistance, layerMask, HitTriggers(q), hitInfo);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return World().RaycastClosest(ray.origin, ray.direction, maxDistance, layerMask, HitTriggers(q), hit);
}

// The unnormalised difference serves as direction and its length as the limit. The world
// normalises directions, so the length is not applied twice: from (0, 0, 0) to (0, 3, 4) the
// direction is (0, 3, 4) and the limit 5 world units.
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int32_t layerMask,
                       QueryTriggerInteraction q) {
    Vector3 d = end - start;
    return World().RaycastClosest(start, d, d.magnitude(), layerMask, HitTriggers(q), hitInfo);
}

// Goes through the overload above so that the segment's length is worked out in one place.
bool Physics::Linecast(const Vector3& start, const Vector3& end, int32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

// The span carries the buffer's capacity, so there is no separate count to keep in step with it.
int32_t Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                 QueryTriggerInteraction q) {
    return World().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, HitTriggers(q), results);
}

int32_t Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                 float maxDistance, int32_t layerMask, QueryTriggerInteraction q) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q), results);
}

int32_t Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                    std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                    QueryTriggerInteraction q) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(q), results);
}

int32_t Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance,
                                    int32_t layerMask, QueryTriggerInteraction q) {
    return World().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, HitTriggers(q), results);
}

// Here orientation follows results because it has a default value, whereas the world takes it
// before direction. Center, halfExtents and direction share one type, so the compiler would not
// notice if two of them were swapped.
int32_t Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                 std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                                 int32_t layerMask, QueryTriggerInteraction q) {
    return World().BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, HitTriggers(q),
                           results);
}

int32_t Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                     const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                     int32_t layerMask, QueryTriggerInteraction q) {
    return World().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, HitTriggers(q), results);
}

// The default mask differs from that of the casts: AllLayers (-1) has bit 2 set, while
// DefaultRaycastLayers (~4, or -5) has it clear. With defaults, an overlap can therefore report a
// collider on layer 2 that a cast passes by.
int32_t Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ptr<Collider>> results,
                                       int32_t layerMask, QueryTriggerInteraction q) {
    return World().OverlapSphere(position, radius, layerMask, HitTriggers(q), results);
}

int32_t Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                    std::span<Ptr<Collider>> results, const Quaternion& orientation,
                                    int32_t layerMask, QueryTriggerInteraction q) {
    return World().OverlapBox(center, halfExtents, orientation, layerMask, HitTriggers(q), results);
}

int32_t Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                        std::span<Ptr<Collider>> results, int32_t layerMask,
                                        QueryTriggerInteraction q) {
    return World().OverlapCapsule(point0, point1, radius, layerMask, HitTriggers(q), results);
}

}  // namespace engine
