#include "engine/physics/CollisionWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionWorldStats.h"

namespace engine::detail {

namespace {

// Shapes closer than this count as touching, not overlapping; a point this close to a surface is not
// inside.
constexpr float kTouchTolerance = 1e-4f;
// A cast shorter than this only looks for what overlaps its start.
constexpr float kMinCastLength = 1e-6f;

// Bullet's own allocations go through the global operator new, like everything else in the process (so
// allocation checks see them too). Its small blocks (a collider's broadphase proxy and tree leaf, made each
// time a collider joins the world and freed when it leaves) are kept on free lists by size and handed out
// again: colliders switched off and on in play (pooled objects, flights) cost no allocation once the
// world has held that many. Each block carries its size class in a header in front of it.
class BulletBlocks {
public:
    static constexpr size_t kHeader = 16;  // keeps Bullet's own alignment step working on 16 bytes
    static constexpr size_t kGranule = 16;
    static constexpr size_t kClasses = 32;  // up to 512 bytes

    void* Allocate(size_t size) {
        const size_t cls = (size + kGranule - 1) / kGranule;
        if (cls < kClasses) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (FreeBlock* block = free_[cls]) {
                free_[cls] = block->next;
                return reinterpret_cast<char*>(block) + kHeader;
            }
        }
        const size_t bytes = cls < kClasses ? cls * kGranule : size;
        char* raw = static_cast<char*>(::operator new(bytes + kHeader));
        *reinterpret_cast<size_t*>(raw) = cls;
        return raw + kHeader;
    }

    // Puts `count` blocks of `size` bytes on their free list ahead of use.
    void Reserve(size_t size, size_t count) {
        std::vector<void*> made;
        made.reserve(count);
        for (size_t i = 0; i < count; ++i) made.push_back(Allocate(size));
        for (void* block : made) Free(block);
    }

    void Free(void* block) {
        if (block == nullptr) return;
        char* raw = static_cast<char*>(block) - kHeader;
        const size_t cls = *reinterpret_cast<size_t*>(raw);
        if (cls >= kClasses) {
            ::operator delete(raw);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        auto* entry = reinterpret_cast<FreeBlock*>(raw);
        entry->cls = cls;
        entry->next = free_[cls];
        free_[cls] = entry;
    }

private:
    struct FreeBlock {
        size_t cls;
        FreeBlock* next;
    };
    std::mutex mutex_;
    FreeBlock* free_[kClasses] = {};
};

// Colliders in the world at once that joining costs no allocation for (bodies_ is reserved for as many).
constexpr size_t kReservedBodies = 1024;

BulletBlocks& Blocks() {
    static BulletBlocks* blocks = new BulletBlocks();  // never destroyed, like the world
    return *blocks;
}

void* BulletAlloc(size_t size) { return Blocks().Allocate(size); }
void BulletFree(void* block) { Blocks().Free(block); }

ColliderBody* BodyOf(const btCollisionObject* object) { return static_cast<ColliderBody*>(object->getUserPointer()); }
ColliderBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool Accepts(const ColliderBody& body, int32_t layerMask, bool hitTriggers) {
    const Collider* c = body.collider;
    if (c->isTrigger() && !hitTriggers) return false;
    const GameObject* go = c->gameObject();
    if ((layerMask & LayerMask::Bit(go->layer())) == 0) return false;
    return c->enabled() && go->activeInHierarchy();
}

Vector3 UnitNormal(const btVector3& n) {
    btScalar len2 = n.length2();
    return len2 > 0 ? CollisionWorld::FromBullet(n / btSqrt(len2)) : Vector3::zero();
}

// True when the two convex shapes overlap by more than the touch tolerance.
bool ShapesOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    const btScalar margins = a.getMargin() + b.getMargin();
    // Distance works on the shapes without their margins (a sphere is its centre, a capsule its segment).
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) return r.distance < margins - kTouchTolerance;
    // The cores meet: with rounded shapes that is a deep overlap; two boxes may merely touch.
    if (margins > kTouchTolerance) return true;
    if (btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, r)) return -r.distance > kTouchTolerance;
    return false;
}

// Sweeps and overlaps test convex shapes only: a mesh collider is left out of them, which is said once
// per collider.
bool SkipsMesh(ColliderBody& body) {
    if (body.shape.kind != ColliderShape::Kind::Mesh) return false;
    if (!body.sweepNoted) {
        body.sweepNoted = true;
        Debug::LogWarning("Mesh colliders are not swept yet: shape casts and overlaps pass through '" +
                          body.collider->gameObject()->name() + "'");
    }
    return true;
}

bool Nearer(const CollisionWorld::Candidate& a, const CollisionWorld::Candidate& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
}

// Collects every accepted collider along a ray. Bullet's broadphase finds the candidates; the entry
// point is computed exactly on the collider's shape (Bullet's iterative convex ray cast is off by up to a
// few hundredths on curved surfaces). A collider that contains the ray's origin is left out.
class RayCollector final : public btBroadphaseRayCallback {
public:
    RayCollector(std::vector<CollisionWorld::Candidate>& out, const Vector3& origin, const Vector3& direction,
                 float length, int32_t layerMask, bool hitTriggers)
        : out_(out), origin_(origin), direction_(direction), length_(length), layerMask_(layerMask),
          hitTriggers_(hitTriggers) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ColliderBody* body = BodyOf(proxy);
        if (Accepts(*body, layerMask_, hitTriggers_)) Test(*body);
        return true;
    }

    void Test(const ColliderBody& body) {
        float t;
        Vector3 n;
        if (body.shape.Raycast(origin_, direction_, length_, kTouchTolerance, t, n))
            out_.push_back({t, body.collider->GetInstanceID(), body.collider, origin_ + direction_ * t, n});
    }

private:
    std::vector<CollisionWorld::Candidate>& out_;
    Vector3 origin_;
    Vector3 direction_;
    float length_;
    int32_t layerMask_;
    bool hitTriggers_;
};

// Collects every accepted sweep hit. Before a candidate is swept it is tested against the cast shape at
// its starting pose: one that overlaps already is reported at distance 0 and left out of the sweep.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(std::vector<CollisionWorld::Candidate>& out, const btConvexShape& shape, const btTransform& start,
                   const Vector3& direction, float length, int32_t layerMask, bool hitTriggers)
        : out_(out), shape_(shape), start_(start), direction_(direction), length_(length), layerMask_(layerMask),
          hitTriggers_(hitTriggers) {
        shape.getAabb(start, startMin_, startMax_);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ColliderBody* body = BodyOf(proxy);
        if (!Accepts(*body, layerMask_, hitTriggers_) || SkipsMesh(*body)) return false;
        if (TestAabbAgainstAabb2(startMin_, startMax_, proxy->m_aabbMin, proxy->m_aabbMax) &&
            ShapesOverlap(shape_, start_, *body->convex, body->object.getWorldTransform())) {
            out_.push_back({0.0f, body->collider->GetInstanceID(), body->collider, Vector3::zero(), -direction_});
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderBody* body = BodyOf(result.m_hitCollisionObject);
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        out_.push_back({result.m_hitFraction * length_, body->collider->GetInstanceID(), body->collider,
                        CollisionWorld::FromBullet(result.m_hitPointLocal), UnitNormal(n)});
        return m_closestHitFraction;
    }

private:
    std::vector<CollisionWorld::Candidate>& out_;
    const btConvexShape& shape_;
    btTransform start_;
    btVector3 startMin_;
    btVector3 startMax_;
    Vector3 direction_;
    float length_;
    int32_t layerMask_;
    bool hitTriggers_;
};

// Collects the accepted colliders that overlap a shape.
class OverlapCollector final : public btDbvt::ICollide {
public:
    OverlapCollector(std::vector<Collider*>& out, const btConvexShape& shape, const btTransform& pose,
                     const btVector3& aabbMin, const btVector3& aabbMax, int32_t layerMask, bool hitTriggers)
        : out_(out), shape_(shape), pose_(pose), min_(aabbMin), max_(aabbMax), layerMask_(layerMask),
          hitTriggers_(hitTriggers) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        ColliderBody* body = BodyOf(proxy);
        if (Accepts(*body, layerMask_, hitTriggers_) && TestAabbAgainstAabb2(min_, max_, proxy->m_aabbMin, proxy->m_aabbMax) &&
            !SkipsMesh(*body) && ShapesOverlap(shape_, pose_, *body->convex, body->object.getWorldTransform())) {
            out_.push_back(body->collider);
        }
    }

private:
    std::vector<Collider*>& out_;
    const btConvexShape& shape_;
    btTransform pose_;
    btVector3 min_;
    btVector3 max_;
    int32_t layerMask_;
    bool hitTriggers_;
};

}  // namespace

ColliderBody::ColliderBody(Collider* owner, ColliderShape::Kind kind) : collider(owner) {
    switch (kind) {
        case ColliderShape::Kind::Box:
            convex = &shapes.emplace<BoxShape>();
            break;
        case ColliderShape::Kind::Sphere:
            convex = &shapes.emplace<SphereShape>();
            break;
        case ColliderShape::Kind::Capsule:
            convex = &shapes.emplace<CapsuleShape>();
            break;
        case ColliderShape::Kind::Mesh:
            // Only the broadphase sees this box (around the triangles); rays test the triangles.
            convex = &shapes.emplace<BoxShape>();
            break;
    }
    shape.kind = kind;
    object.setCollisionShape(convex);
    object.setUserPointer(this);
    watch.owner = this;
}

CollisionWorld& CollisionWorld::Get() {
    // Never destroyed: colliders may outlive static destruction order.
    static CollisionWorld* world = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        // The proxies and tree nodes of as many colliders as the world is sized for (Bullet asks for a
        // 16-aligned block as the size plus a pointer and the alignment's slack).
        for (const size_t size : {sizeof(btDbvtProxy), sizeof(btDbvtNode)})
            Blocks().Reserve(size + sizeof(void*) + 15, kReservedBodies);
        return new CollisionWorld();
    }();
    return *world;
}

CollisionWorld::CollisionWorld() {
    // Contacts are never computed, so the dispatcher's pools can stay tiny.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    pairCache_ = std::make_unique<btNullPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    broadphase_->m_deferedcollide = true;
    world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get());
    candidates_.reserve(256);
    overlapCandidates_.reserve(64);
    bodies_.reserve(kReservedBodies);
    moved_.reserve(64);
    treeLeaves_.reserve(1024);
    treeSpare_.reserve(1024);
    treeWalk_.reserve(256);
}

btMatrix3x3 CollisionWorld::Basis(const Vector3 (&a)[3]) {
    return btMatrix3x3(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z);
}

btMatrix3x3 CollisionWorld::Basis(const Quaternion& rotation) {
    Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Normalize(rotation));
    return btMatrix3x3(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

btTransform CollisionWorld::CapsulePose(const Vector3& point1, const Vector3& point2, float radius) {
    Vector3 axis = point2 - point1;
    float length = axis.magnitude();
    Vector3 y = length > 0.0f ? axis / length : Vector3::up();
    Vector3 helper = std::fabs(y.x) < 0.9f ? Vector3::right() : Vector3::up();
    Vector3 axes[3];
    axes[1] = y;
    axes[2] = Vector3::Cross(helper, y).normalized();
    axes[0] = Vector3::Cross(y, axes[2]);
    queryCapsule_.Set(1, std::fabs(radius), length * 0.5f);
    return btTransform(Basis(axes), ToBullet((point1 + point2) * 0.5f));
}

void CollisionWorld::Add(ColliderBody& body) {
    if (body.worldIndex >= 0) return;
    body.dirty = true;
    Sync(body);
    body.worldIndex = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&body);
    body.watch.onChange = &CollisionWorld::OnTransformChanged;
    if (const Transform* t = body.collider->transform()) t->Watch(body.watch);
    world_->addCollisionObject(&body.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    NoteLeafDepth(body);
}

void CollisionWorld::NoteLeafDepth(const ColliderBody& body) {
    const auto* proxy = static_cast<const btDbvtProxy*>(body.object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return;
    int32_t depth = 0;
    for (const btDbvtNode* n = proxy->leaf; n->parent; n = n->parent) ++depth;
    deepestPlacedLeaf_ = std::max(deepestPlacedLeaf_, depth);
}

void CollisionWorld::Remove(ColliderBody& body) {
    if (body.worldIndex < 0) return;
    world_->removeCollisionObject(&body.object);
    Transform::Unwatch(body.watch);
    if (body.movedIndex >= 0) {
        ColliderBody*& slot = moved_[static_cast<size_t>(body.movedIndex)];
        slot = moved_.back();
        slot->movedIndex = body.movedIndex;
        moved_.pop_back();
        body.movedIndex = -1;
    }
    ColliderBody*& slot = bodies_[static_cast<size_t>(body.worldIndex)];
    slot = bodies_.back();
    slot->worldIndex = body.worldIndex;
    bodies_.pop_back();
    body.worldIndex = -1;
}

void CollisionWorld::Moved(ColliderBody& body) {
    if (body.worldIndex < 0 || body.movedIndex >= 0) return;
    body.movedIndex = static_cast<int32_t>(moved_.size());
    moved_.push_back(&body);
}

void CollisionWorld::OnTransformChanged(void* body) { Get().Moved(*static_cast<ColliderBody*>(body)); }

CollisionWorldStats CollisionStats() {
    const CollisionWorld& world = CollisionWorld::Get();
    return {world.bodyCount(), world.movedCount(), world.aabbUpdates(), world.syncVisits()};
}

void CollisionWorld::SyncAll() {
    syncVisits_ += static_cast<int64_t>(moved_.size());
    for (size_t i = 0; i < moved_.size(); ++i) {
        moved_[i]->movedIndex = -1;
        Sync(*moved_[i]);
    }
    moved_.clear();
    // Colliders arrive in road order (blocks are built ahead of the runner) and pooled ones jump from behind
    // to the front. The tree's incremental insertion hangs each such leaf below the previous one, so a
    // run of them grows a chain that every query over the new stretch of road walks. Once a leaf placed
    // since the last rebuild sits well below a balanced tree's depth, the tree is rebuilt.
    if (deepestPlacedLeaf_ > 32) {
        int32_t balanced = 1;
        for (int32_t n = broadphase_->m_sets[0].m_leaves; n > 1; n >>= 1) ++balanced;
        if (deepestPlacedLeaf_ > 32 + 2 * balanced) RebuildTree();
    }
}

void CollisionWorld::RebuildTree() {
    deepestPlacedLeaf_ = 0;
    btDbvt& tree = broadphase_->m_sets[0];
    if (!tree.m_root || tree.m_root->isleaf()) return;
    treeLeaves_.clear();
    treeSpare_.clear();
    treeWalk_.clear();
    treeWalk_.push_back(tree.m_root);
    while (!treeWalk_.empty()) {
        btDbvtNode* node = treeWalk_.back();
        treeWalk_.pop_back();
        if (node->isleaf()) {
            treeLeaves_.push_back({node->volume.Center(), node});
        } else {
            treeSpare_.push_back(node);
            treeWalk_.push_back(node->childs[0]);
            treeWalk_.push_back(node->childs[1]);
        }
    }
    tree.m_root = BuildSubtree(0, treeLeaves_.size(), nullptr);
}

btDbvtNode* CollisionWorld::BuildSubtree(size_t first, size_t last, btDbvtNode* parent) {
    if (last - first == 1) {
        btDbvtNode* leaf = treeLeaves_[first].node;
        leaf->parent = parent;
        return leaf;
    }
    btVector3 lo = treeLeaves_[first].center;
    btVector3 hi = lo;
    for (size_t i = first + 1; i < last; ++i) {
        lo.setMin(treeLeaves_[i].center);
        hi.setMax(treeLeaves_[i].center);
    }
    const int axis = (hi - lo).maxAxis();
    const size_t mid = first + (last - first) / 2;
    std::nth_element(treeLeaves_.begin() + static_cast<std::ptrdiff_t>(first),
                     treeLeaves_.begin() + static_cast<std::ptrdiff_t>(mid),
                     treeLeaves_.begin() + static_cast<std::ptrdiff_t>(last),
                     [axis](const TreeLeaf& a, const TreeLeaf& b) { return a.center[axis] < b.center[axis]; });
    btDbvtNode* node = treeSpare_.back();
    treeSpare_.pop_back();
    node->parent = parent;
    node->childs[0] = BuildSubtree(first, mid, node);
    node->childs[1] = BuildSubtree(mid, last, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void CollisionWorld::Sync(ColliderBody& body) {
    const Transform* t = body.collider->transform();
    if (!t) return;
    if (!body.dirty && t == body.syncedTransform && t->changeSerial() == body.syncedSerial) return;
    // A replaced transform: watch the one the collider has now (before it is read, so that a change after
    // this read is heard).
    if (body.worldIndex >= 0 && body.watch.watched != t) t->Watch(body.watch);
    const Matrix4x4& m = t->localToWorldMatrix();
    body.syncedTransform = t;
    body.syncedSerial = t->changeSerial();
    // Moved back to where it was (or set to the same value): nothing to tell Bullet.
    if (!body.dirty && std::memcmp(m.m, body.syncedMatrix.m, sizeof(m.m)) == 0) return;
    body.syncedMatrix = m;
    body.dirty = false;
    body.shape = body.collider->ComputeWorldShape(m);
    const ColliderShape& s = body.shape;
    btTransform pose(Basis(s.axes), ToBullet(s.center));
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            std::get<BoxShape>(body.shapes).SetHalfExtents(ToBullet(s.halfExtents));
            break;
        case ColliderShape::Kind::Sphere:
            std::get<SphereShape>(body.shapes).SetRadius(s.radius);
            pose.setBasis(btMatrix3x3::getIdentity());
            break;
        case ColliderShape::Kind::Capsule:
            std::get<CapsuleShape>(body.shapes).Set(s.axis, s.radius, s.halfSegment);
            break;
        case ColliderShape::Kind::Mesh: {
            // A flat mesh (a ground plane) still gets a box with some thickness for the broadphase.
            constexpr float kPad = 1e-3f;
            std::get<BoxShape>(body.shapes).SetHalfExtents(ToBullet(s.halfExtents + Vector3(kPad, kPad, kPad)));
            break;
        }
    }
    body.object.setWorldTransform(pose);
    if (body.worldIndex >= 0) {
        world_->updateSingleAabb(&body.object);
        ++aabbUpdates_;
        NoteLeafDepth(body);
    }
}

float CollisionWorld::Reach(const Vector3& origin, float maxDistance, float shapeExtent) const {
    if (!(maxDistance > 0.0f)) return 0.0f;
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    btVector3 o = ToBullet(origin);
    btVector3 farthest(std::max(std::fabs(mn.x() - o.x()), std::fabs(mx.x() - o.x())),
                       std::max(std::fabs(mn.y() - o.y()), std::fabs(mx.y() - o.y())),
                       std::max(std::fabs(mn.z() - o.z()), std::fabs(mx.z() - o.z())));
    return std::min(maxDistance, farthest.length() + shapeExtent + 1.0f);
}

int32_t CollisionWorld::Emit(std::span<RaycastHit> results) {
    size_t n = std::min(candidates_.size(), results.size());
    if (n < candidates_.size())
        std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(n), candidates_.end(), Nearer);
    else
        std::sort(candidates_.begin(), candidates_.end(), Nearer);
    for (size_t i = 0; i < n; ++i) {
        const Candidate& c = candidates_[i];
        results[i] = RaycastHit(c.collider, c.point, c.normal, c.distance);
    }
    return static_cast<int32_t>(n);
}

int32_t CollisionWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results) {
    candidates_.clear();
    Vector3 dir = direction.normalized();
    if (results.empty() || dir.sqrMagnitude() == 0.0f) return 0;
    SyncAll();
    float length = Reach(origin, maxDistance, 0.0f);
    if (length <= 0.0f) return 0;
    RayCollector collector(candidates_, origin, dir, length, layerMask, hitTriggers);
    broadphase_->rayTest(ToBullet(origin), ToBullet(origin + dir * length), collector);
    return Emit(results);
}

bool CollisionWorld::RaycastClosest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    int32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    candidates_.clear();
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    SyncAll();
    float length = Reach(origin, maxDistance, 0.0f);
    if (length <= 0.0f) return false;
    RayCollector collector(candidates_, origin, dir, length, layerMask, hitTriggers);
    broadphase_->rayTest(ToBullet(origin), ToBullet(origin + dir * length), collector);
    if (candidates_.empty()) return false;
    const Candidate& c = *std::min_element(candidates_.begin(), candidates_.end(), Nearer);
    hit = RaycastHit(c.collider, c.point, c.normal, c.distance);
    return true;
}

bool CollisionWorld::RaycastBody(ColliderBody& body, const Vector3& origin, const Vector3& direction,
                                 float maxDistance, RaycastHit& hit) {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    Sync(body);
    float t;
    Vector3 n;
    if (!body.shape.Raycast(origin, dir, maxDistance, kTouchTolerance, t, n)) return false;
    hit = RaycastHit(body.collider, origin + dir * t, n, t);
    return true;
}

void CollisionWorld::CollectOverlaps(const btVector3& aabbMin, const btVector3& aabbMax, btDbvt::ICollide& collector) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, overlapStack_, collector);
}

int32_t CollisionWorld::Sweep(btConvexShape& shape, const btTransform& start, const Vector3& direction,
                              float maxDistance, int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results) {
    candidates_.clear();
    if (results.empty() || !(maxDistance >= 0.0f)) return 0;
    SyncAll();
    Vector3 dir = direction.normalized();
    btVector3 aabbMin, aabbMax;
    shape.getAabb(start, aabbMin, aabbMax);
    float length = dir.sqrMagnitude() > 0.0f
                       ? Reach(FromBullet(start.getOrigin()), maxDistance, (aabbMax - aabbMin).length() * 0.5f)
                       : 0.0f;
    if (length < kMinCastLength) {
        // Nowhere to go: only what overlaps the start.
        overlapCandidates_.clear();
        OverlapCollector collector(overlapCandidates_, shape, start, aabbMin, aabbMax, layerMask, hitTriggers);
        CollectOverlaps(aabbMin, aabbMax, collector);
        for (Collider* c : overlapCandidates_)
            candidates_.push_back({0.0f, c->GetInstanceID(), c, Vector3::zero(), -dir});
        return Emit(results);
    }
    btTransform end(start.getBasis(), start.getOrigin() + ToBullet(dir * length));
    SweepCollector collector(candidates_, shape, start, dir, length, layerMask, hitTriggers);
    world_->convexSweepTest(&shape, start, end, collector, 0.0f);
    return Emit(results);
}

int32_t CollisionWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                   int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results) {
    querySphere_.SetRadius(std::fabs(radius));
    btTransform start(btMatrix3x3::getIdentity(), ToBullet(origin));
    return Sweep(querySphere_, start, direction, maxDistance, layerMask, hitTriggers, results);
}

int32_t CollisionWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                const Vector3& direction, float maxDistance, int32_t layerMask, bool hitTriggers,
                                std::span<RaycastHit> results) {
    queryBox_.SetHalfExtents(btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
    btTransform start(Basis(orientation), ToBullet(center));
    return Sweep(queryBox_, start, direction, maxDistance, layerMask, hitTriggers, results);
}

int32_t CollisionWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                    float maxDistance, int32_t layerMask, bool hitTriggers, std::span<RaycastHit> results) {
    btTransform start = CapsulePose(point1, point2, radius);
    return Sweep(queryCapsule_, start, direction, maxDistance, layerMask, hitTriggers, results);
}

int32_t CollisionWorld::Overlap(btConvexShape& shape, const btTransform& pose, int32_t layerMask, bool hitTriggers,
                                std::span<Ptr<Collider>> results) {
    overlapCandidates_.clear();
    if (results.empty()) return 0;
    SyncAll();
    btVector3 aabbMin, aabbMax;
    shape.getAabb(pose, aabbMin, aabbMax);
    OverlapCollector collector(overlapCandidates_, shape, pose, aabbMin, aabbMax, layerMask, hitTriggers);
    CollectOverlaps(aabbMin, aabbMax, collector);
    auto byId = [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); };
    size_t n = std::min(overlapCandidates_.size(), results.size());
    if (n < overlapCandidates_.size())
        std::partial_sort(overlapCandidates_.begin(), overlapCandidates_.begin() + static_cast<std::ptrdiff_t>(n),
                          overlapCandidates_.end(), byId);
    else
        std::sort(overlapCandidates_.begin(), overlapCandidates_.end(), byId);
    for (size_t i = 0; i < n; ++i) results[i] = Ptr<Collider>(overlapCandidates_[i]);
    return static_cast<int32_t>(n);
}

int32_t CollisionWorld::OverlapSphere(const Vector3& position, float radius, int32_t layerMask, bool hitTriggers,
                                      std::span<Ptr<Collider>> results) {
    querySphere_.SetRadius(std::fabs(radius));
    return Overlap(querySphere_, btTransform(btMatrix3x3::getIdentity(), ToBullet(position)), layerMask, hitTriggers,
                   results);
}

int32_t CollisionWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                   int32_t layerMask, bool hitTriggers, std::span<Ptr<Collider>> results) {
    queryBox_.SetHalfExtents(btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)));
    return Overlap(queryBox_, btTransform(Basis(orientation), ToBullet(center)), layerMask, hitTriggers, results);
}

int32_t CollisionWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int32_t layerMask,
                                       bool hitTriggers, std::span<Ptr<Collider>> results) {
    btTransform pose = CapsulePose(point0, point1, radius);
    return Overlap(queryCapsule_, pose, layerMask, hitTriggers, results);
}

}  // namespace engine::detail
