#pragma once
// The physics queries. Nothing is simulated and no contact events are sent: the game senses the world
// only by asking, and works out enter/stay/exit itself from consecutive queries.
//
// Every query
//   - sees each collider where its transform is at the moment of the call (no sync step);
//   - considers only colliders that are enabled, on an object active in the hierarchy, and on a layer in
//     layerMask (bit 1 << layer; masks come from the layer table, LayerMask);
//   - reports trigger colliders unless the trigger interaction says Ignore (UseGlobal follows
//     queriesHitTriggers(), true by default);
//   - works in world space with every collider's scale applied.
//
// Multi-hit queries (the NonAlloc ones) write at most one hit per collider into the caller's buffer,
// ordered by distance, then by the collider's instance id; with more hits than buffer slots the nearest
// are kept in that order. They return the number written. In steady state they allocate nothing.
//
// Casts (sphere, box, capsule): a collider that already overlaps the cast shape at its starting pose is
// reported at distance 0 with point (0, 0, 0) and normal = -direction; every other hit carries the
// contact point on the collider, its surface normal and the distance the shape travelled.
//
// Rays and lines report each collider at the surface where the ray enters it; a collider that contains
// the ray's origin is not reported at all. Raycast and Linecast report the nearest hit (ties by instance
// id). Overlaps list the colliders that overlap the shape (touching is not overlapping), by instance id.
//
// Directions need not be unit length (they are normalised); an infinite maxDistance reaches every
// collider. Main thread only.
#include <cstdint>
#include <span>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    // Every layer except "Ignore Raycast" (2).
    static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);
    static constexpr int32_t AllLayers = -1;
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;

    // Whether UseGlobal queries report triggers; true by default.
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool value);

    // The nearest hit along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // The nearest hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // Every hit along the ray.
    static int32_t RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                   int32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int32_t RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                   float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // A sphere of the given radius swept from origin along direction.
    static int32_t SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                      std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                      int32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int32_t SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                      float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // A box of the given half extents, turned by orientation, swept from center along direction.
    static int32_t BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                   std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::identity(),
                                   float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // A capsule whose hemisphere centres are point1 and point2, swept along direction.
    static int32_t CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                       const Vector3& direction, std::span<RaycastHit> results,
                                       float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // The colliders overlapping a sphere, a box or a capsule (hemisphere centres point0 and point1).
    static int32_t OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ptr<Collider>> results,
                                         int32_t layerMask = AllLayers,
                                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int32_t OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Ptr<Collider>> results,
                                      const Quaternion& orientation = Quaternion::identity(), int32_t layerMask = AllLayers,
                                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int32_t OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                          std::span<Ptr<Collider>> results, int32_t layerMask = AllLayers,
                                          QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
