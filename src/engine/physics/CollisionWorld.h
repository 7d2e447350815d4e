#pragma once
// Engine-internal: the Bullet collision world behind the physics queries. It includes Bullet, so only the
// physics sources (and the physics benchmark, which times the raw Bullet calls beside ours) include it;
// no public header does.
//
// Each enabled, active collider owns one Bullet collision object with a shape of its own (a sharp box,
// a sphere or a capsule, resized in place). Before every query the world brings the colliders that moved
// up to date with their transforms' current world matrices: each collider in the world watches its
// transform (TransformWatch), which puts it on the world's list of moved colliders when its world
// matrix changes (a parent's move included) or a field that shapes it does. A sync visits only that list,
// so with k of n colliders moved it costs k updates, whatever n is. The broadphase is a dynamic AABB tree
// without a pair cache: nothing ever computes contacts between colliders.
//
// Rays are tested exactly against each candidate's primitive shape or triangles (ColliderShape); sweeps
// use Bullet's convex casts, and overlaps (including the check for shapes overlapping a cast's start)
// Bullet's GJK/EPA. A mesh collider takes part in the broadphase with a box around its triangles, which
// serves the rays only: sweeps and overlaps leave mesh colliders out (noting it once per collider), since
// they would need a triangle-mesh path.

// Bullet's inline code trips GCC's flow warnings (in its own headers, not ours).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletCollisionCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}

namespace engine::detail {

// Bullet shapes whose dimensions are set in place, so resizing or rescaling a collider allocates nothing.
class BoxShape final : public btBoxShape {
public:
    // Margin 0: the box keeps sharp edges, so hit points and normals near edges are exact.
    BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) { setMargin(0.0f); }
    void SetHalfExtents(const btVector3& halfExtents) { m_implicitShapeDimensions = halfExtents; }
};

class SphereShape final : public btSphereShape {
public:
    SphereShape() : btSphereShape(0.5f) {}
    void SetRadius(float radius) { setUnscaledRadius(radius); }
};

class CapsuleShape final : public btCapsuleShape {
public:
    CapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
    // Core segment of half length halfSegment along local axis upAxis (0, 1 or 2), rounded by radius.
    void Set(int upAxis, float radius, float halfSegment) {
        m_upAxis = upAxis;
        btVector3 dims(radius, radius, radius);
        dims[upAxis] = halfSegment;
        m_implicitShapeDimensions = dims;
        m_collisionMargin = radius;
    }
};

// A collider's side of the collision world.
struct ColliderBody {
    ColliderBody(Collider* owner, ColliderShape::Kind kind);
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    Collider* collider;
    std::variant<std::monostate, BoxShape, SphereShape, CapsuleShape> shapes;
    btConvexShape* convex = nullptr;  // the shape held in `shapes`
    btCollisionObject object;
    ColliderShape shape;             // world geometry as of the last sync
    Matrix4x4 syncedMatrix;          // the transform's world matrix at the last sync
    const Transform* syncedTransform = nullptr;  // the transform it was read from
    uint32_t syncedSerial = 0;       // that transform's change serial at the read
    int32_t worldIndex = -1;         // place in the world's list; -1 while not in the world
    int32_t movedIndex = -1;         // place in the world's list of moved colliders; -1 while not on it
    bool dirty = true;               // a field changed since the last sync
    bool sweepNoted = false;         // a mesh collider: a sweep or overlap has logged that it passes it
    TransformWatch watch;            // on the transform while the collider is in the world
};

class CollisionWorld {
public:
    // The one world (made on first use, kept for the life of the process).
    static CollisionWorld& Get();

    btCollisionWorld& bullet() { return *world_; }
    int32_t bodyCount() const { return static_cast<int32_t>(bodies_.size()); }
    // Colliders waiting for the next sync.
    int32_t movedCount() const { return static_cast<int32_t>(moved_.size()); }
    // Broadphase boxes updated by syncs since the world was made (for tests and benchmarks).
    int64_t aabbUpdates() const { return aabbUpdates_; }
    // Colliders that syncs before queries looked at since the world was made.
    int64_t syncVisits() const { return syncVisits_; }

    void Add(ColliderBody& body);
    void Remove(ColliderBody& body);
    // Brings the colliders that moved since the last sync up to date with their transforms, and rebuilds
    // the broadphase tree when a collider placed in it since the last rebuild landed too deep.
    void SyncAll();
    // Rebuilds the broadphase tree top-down (median splits along the widest spread of the leaf centres),
    // reusing the tree's own inner nodes: no allocation once the scratch arrays have grown.
    void RebuildTree();
    // Brings one collider up to date (in the world or not).
    void Sync(ColliderBody& body);
    // A collider's field changed: the next sync reshapes it.
    void MarkDirty(ColliderBody& body) {
        body.dirty = true;
        Moved(body);
    }

    // Queries; directions need not be unit length. hitTriggers is the resolved trigger interaction.
    bool RaycastClosest(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                        bool hitTriggers, RaycastHit& hit);
    int32_t RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                       bool hitTriggers, std::span<RaycastHit> results);
    int32_t SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                       int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results);
    int32_t BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                    const Vector3& direction, float maxDistance, int32_t layerMask, bool hitTriggers,
                    std::span<RaycastHit> results);
    int32_t CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                        float maxDistance, int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results);
    int32_t OverlapSphere(const Vector3& position, float radius, int32_t layerMask, bool hitTriggers,
                          std::span<Ptr<Collider>> results);
    int32_t OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int32_t layerMask, bool hitTriggers, std::span<Ptr<Collider>> results);
    int32_t OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int32_t layerMask,
                           bool hitTriggers, std::span<Ptr<Collider>> results);
    // A ray against one collider (synced first); no layer or trigger filtering.
    bool RaycastBody(ColliderBody& body, const Vector3& origin, const Vector3& direction, float maxDistance,
                     RaycastHit& hit);

    // Conversions used by the queries and the benchmark.
    static btVector3 ToBullet(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
    static Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
    static btMatrix3x3 Basis(const Vector3 (&axes)[3]);
    static btMatrix3x3 Basis(const Quaternion& rotation);
    // Pose of a capsule cast or overlap shape between two hemisphere centres; sets up the query capsule.
    btTransform CapsulePose(const Vector3& point1, const Vector3& point2, float radius);

    // A hit before ordering.
    struct Candidate {
        float distance;
        int32_t id;
        Collider* collider;
        Vector3 point;
        Vector3 normal;
    };

private:
    CollisionWorld();

    // Puts a collider in the world on the moved list (once).
    void Moved(ColliderBody& body);
    static void OnTransformChanged(void* body);

    // Where a cast from origin stops when asked to go further: past every collider in the world.
    float Reach(const Vector3& origin, float maxDistance, float shapeExtent) const;
    int32_t Sweep(btConvexShape& shape, const btTransform& start, const Vector3& direction, float maxDistance,
                  int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results);
    int32_t Overlap(btConvexShape& shape, const btTransform& pose, int32_t layerMask, bool hitTriggers,
                    std::span<Ptr<Collider>> results);
    btDbvtNode* BuildSubtree(size_t first, size_t last, btDbvtNode* parent);
    // Records how deep a collider's leaf sits after it was placed in the tree.
    void NoteLeafDepth(const ColliderBody& body);
    // Visits the broadphase leaves whose boxes meet the given box (with a stack kept between calls).
    void CollectOverlaps(const btVector3& aabbMin, const btVector3& aabbMax, btDbvt::ICollide& collector);
    // Orders the candidates (distance, then instance id) and writes the nearest into results.
    int32_t Emit(std::span<RaycastHit> results);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btNullPairCache> pairCache_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;

    // The colliders in the world, and those of them that moved since the last sync.
    std::vector<ColliderBody*> bodies_;
    std::vector<ColliderBody*> moved_;
    int64_t aabbUpdates_ = 0;
    int64_t syncVisits_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<Collider*> overlapCandidates_;
    btNodeStack overlapStack_;
    // Tree upkeep: the deepest leaf placed since the last rebuild, and the rebuild's scratch.
    int32_t deepestPlacedLeaf_ = 0;
    struct TreeLeaf {
        btVector3 center;
        btDbvtNode* node;
    };
    std::vector<TreeLeaf> treeLeaves_;
    std::vector<btDbvtNode*> treeSpare_;
    std::vector<btDbvtNode*> treeWalk_;

    SphereShape querySphere_;
    BoxShape queryBox_;
    CapsuleShape queryCapsule_;
};

}  // namespace engine::detail
