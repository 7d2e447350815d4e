// The runner's sensing against a level-sized world: 2,000 box colliders (180 units of road with lanes,
// obstacles, coins and side props, plus parked pooled collectables). Each engine query is timed beside the
// raw Bullet call it wraps, on the same collision world and the same poses, with the same layer filter
// (the raw callbacks test each candidate's layer bit, kept in its Bullet object's user index):
//   - a sphere cast and a box cast of 5 units forward (the runner's sweep, at most 20 hits kept), in a
//     frame in which five colliders moved (the runner and four coins: the engine's query syncs them first,
//     the raw baseline moves the same five with updateSingleAabb) and with nothing moved;
//   - 10,000 rays of 50 units (path sensing), nearest hit and all hits.
// The sync and the tree rebuild are also timed on their own. The program ends with the ratio of each
// engine query to its baseline; run it with
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// to take the medians in one period.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Physics.h"

#include "BaselineRatios.h"

using namespace engine;

namespace {

constexpr int32_t kGround = 11;
constexpr int32_t kObstacle = 8;
constexpr int32_t kTrigger = 9;
constexpr int32_t kCollectable = 10;
constexpr int32_t kPlayer = 12;
// The runner's sweep senses obstacles, triggers and collectables; path sensing rays the obstacles and
// triggers only.
constexpr int32_t kSenseMask = (1 << kObstacle) | (1 << kTrigger) | (1 << kCollectable);
constexpr int32_t kPathMask = (1 << kObstacle) | (1 << kTrigger);
constexpr float kSweep = 5.0f;
constexpr float kRay = 50.0f;
constexpr int kRays = 10000;
constexpr int kPoses = 64;

struct Level {
    std::vector<BoxCollider*> boxes;
    std::vector<BoxCollider*> coins;
    CapsuleCollider* runner = nullptr;
    std::vector<Vector3> sweepStarts;
    std::vector<Vector3> rayOrigins;
};

BoxCollider* AddBox(Level& level, const Vector3& position, const Vector3& size, int32_t layer, bool trigger) {
    GameObject* go = GameObject::Create("box");
    go->layer(layer);
    go->transform()->position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size(size);
    box->isTrigger(trigger);
    level.boxes.push_back(box);
    return box;
}

Level& TheLevel() {
    static Level level = [] {
        Engine::Reset();
        Level l;
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        const float lanes[3] = {-2.0f, 0.0f, 2.0f};
        // Road pieces: 3 lanes of 10-unit segments.
        for (int lane = 0; lane < 3; ++lane)
            for (int s = 0; s < 18; ++s) AddBox(l, {lanes[lane], -0.1f, 5.0f + 10.0f * s}, {2, 0.2f, 10}, kGround, false);
        // Obstacles: every 6 units in each lane, staggered.
        for (int lane = 0; lane < 3; ++lane)
            for (int k = 0; k < 30; ++k)
                AddBox(l, {lanes[lane], 0.75f, 8.0f + 6.0f * k + 2.0f * lane}, {1.6f, 1.5f, 1.0f}, kObstacle, false);
        // Coins: a trigger box every unit in every lane.
        for (int lane = 0; lane < 3; ++lane)
            for (int k = 0; k < 180; ++k)
                l.coins.push_back(AddBox(l, {lanes[lane], 0.6f, 0.5f + k}, {0.6f, 0.6f, 0.2f}, kCollectable, true));
        // Level triggers across the road.
        for (int k = 0; k < 20; ++k) AddBox(l, {0, 1, 9.0f * k}, {6, 2, 0.2f}, kTrigger, true);
        // Side props.
        while (l.boxes.size() < 1400) {
            float side = rnd() < 0.5f ? -1.0f : 1.0f;
            AddBox(l, {side * (4.0f + 4.0f * rnd()), 2.0f * rnd(), 180.0f * rnd()},
                   {0.5f + 2.0f * rnd(), 0.5f + 3.0f * rnd(), 0.5f + 2.0f * rnd()}, kObstacle, false);
        }
        // Pooled collectables, parked below the road.
        for (int k = 0; l.boxes.size() < 2000; ++k)
            AddBox(l, {static_cast<float>(k % 30) - 15.0f, -100.0f, static_cast<float>(k / 30)}, {0.6f, 0.6f, 0.2f},
                   kCollectable, true);

        GameObject* body = GameObject::Create("runner");
        body->layer(kPlayer);
        l.runner = body->AddComponent<CapsuleCollider>();
        l.runner->radius(0.4f);
        l.runner->height(1.6f);

        for (int i = 0; i < kPoses; ++i) l.sweepStarts.push_back({lanes[i % 3], 0.8f, 2.0f + 170.0f * rnd()});
        for (int i = 0; i < kRays; ++i)
            l.rayOrigins.push_back({lanes[i % 3], 0.35f + 0.5f * static_cast<float>((i / 3) % 5), 130.0f * rnd()});
        return l;
    }();
    return level;
}

// The runner's own collider moves every frame, and so do a few coins (collect and magnet animations).
void MoveLikeAFrame(Level& l, int frame) {
    const Vector3& p = l.sweepStarts[static_cast<size_t>(frame % kPoses)];
    l.runner->transform()->position(p);
    for (int k = 0; k < 4; ++k) {
        BoxCollider* coin = l.coins[static_cast<size_t>((frame * 7 + k * 131) % static_cast<int>(l.coins.size()))];
        Vector3 c = coin->transform()->position();
        c.y = c.y > 1.0f ? 0.6f : c.y + 0.05f;
        coin->transform()->position(c);
    }
}

// ---- the raw side ----

// The layer bit of the collider behind a Bullet object (set up once, see RawWorld).
bool LayerPasses(const btBroadphaseProxy* proxy, int32_t mask) {
    return (static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() & mask) != 0;
}

// Raw Bullet callbacks: the layer filter, then keep every hit's fraction, nothing else.
struct RawSweepHits final : btCollisionWorld::ConvexResultCallback {
    explicit RawSweepHits(int32_t mask) : mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerPasses(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (count < 64) fractions[count++] = r.m_hitFraction;
        return m_closestHitFraction;
    }
    int32_t mask;
    int count = 0;
    btScalar fractions[64];
};

struct RawRayHits final : btCollisionWorld::RayResultCallback {
    explicit RawRayHits(int32_t mask) : mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerPasses(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (count < 64) fractions[count++] = r.m_hitFraction;
        return m_closestHitFraction;
    }
    int32_t mask;
    int count = 0;
    btScalar fractions[64];
};

struct RawClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    RawClosestRay(const btVector3& from, const btVector3& to, int32_t mask) : ClosestRayResultCallback(from, to), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return LayerPasses(proxy, mask); }
    int32_t mask;
};

// The level's Bullet objects as the raw calls see them: each object's user index holds its collider's
// layer bit, and the runner's and the coins' objects are at hand for the raw frame's moves.
struct RawWorld {
    btCollisionObject* runner = nullptr;
    std::vector<btCollisionObject*> coins;
    std::vector<btTransform> coinPoses;  // as synced from the engine
    btTransform runnerPose;
};

RawWorld& TheRawWorld() {
    static RawWorld raw = [] {
        Level& l = TheLevel();
        detail::CollisionWorld& world = detail::CollisionWorld::Get();
        world.SyncAll();
        RawWorld r;
        btCollisionObjectArray& objects = world.bullet().getCollisionObjectArray();
        std::vector<std::pair<const Collider*, btCollisionObject*>> byCollider;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            const auto* body = static_cast<const detail::ColliderBody*>(o->getUserPointer());
            o->setUserIndex(LayerMask::Bit(body->collider->gameObject()->layer()));
            byCollider.emplace_back(body->collider, o);
        }
        auto find = [&](const Collider* c) {
            for (auto& [collider, object] : byCollider)
                if (collider == c) return object;
            return static_cast<btCollisionObject*>(nullptr);
        };
        r.runner = find(l.runner);
        r.runnerPose = r.runner->getWorldTransform();
        for (BoxCollider* coin : l.coins) {
            r.coins.push_back(find(coin));
            r.coinPoses.push_back(r.coins.back()->getWorldTransform());
        }
        return r;
    }();
    return raw;
}

// The raw side of MoveLikeAFrame: the same five objects moved, each through updateSingleAabb.
void MoveRawLikeAFrame(RawWorld& r, int frame) {
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    Level& l = TheLevel();
    const Vector3& p = l.sweepStarts[static_cast<size_t>(frame % kPoses)];
    r.runner->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
    world.updateSingleAabb(r.runner);
    for (int k = 0; k < 4; ++k) {
        const size_t i = static_cast<size_t>((frame * 7 + k * 131) % static_cast<int>(r.coins.size()));
        btTransform pose = r.coinPoses[i];
        pose.getOrigin().setY(pose.getOrigin().y() + 0.05f * static_cast<float>(1 + frame % 8));
        r.coins[i]->setWorldTransform(pose);
        world.updateSingleAabb(r.coins[i]);
    }
}

// Puts the raw-moved objects back where the engine last synced them.
void RestoreRaw(RawWorld& r) {
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    r.runner->setWorldTransform(r.runnerPose);
    world.updateSingleAabb(r.runner);
    for (size_t i = 0; i < r.coins.size(); ++i) {
        r.coins[i]->setWorldTransform(r.coinPoses[i]);
        world.updateSingleAabb(r.coins[i]);
    }
}

template <class Shape>
int RawSweep(btCollisionWorld& world, Shape& shape, const Vector3& p) {
    btTransform from(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z));
    btTransform to(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z + kSweep));
    RawSweepHits cb(kSenseMask);
    world.convexSweepTest(&shape, from, to, cb);
    return cb.count;
}

void HitsPerQuery(benchmark::State& state, int64_t total) {
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// ---- sweeps in a frame in which five colliders moved ----

void BM_SphereCast5Moved_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveLikeAFrame(l, frame);
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        total += Physics::SphereCastNonAlloc(p, 0.4f, Vector3::forward(), hits, kSweep, kSenseMask);
    }
    HitsPerQuery(state, total);
}
BENCHMARK(BM_SphereCast5Moved_Engine);

void BM_SphereCast5Moved_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    RawWorld& raw = TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    btSphereShape sphere(0.4f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveRawLikeAFrame(raw, frame);
        total += RawSweep(world, sphere, l.sweepStarts[static_cast<size_t>(frame++ % kPoses)]);
    }
    RestoreRaw(raw);
    HitsPerQuery(state, total);
}
BENCHMARK(BM_SphereCast5Moved_RawBullet);

void BM_BoxCast5Moved_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveLikeAFrame(l, frame);
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        total += Physics::BoxCastNonAlloc(p, {0.4f, 0.8f, 0.4f}, Vector3::forward(), hits, Quaternion::identity(), kSweep,
                                          kSenseMask);
    }
    HitsPerQuery(state, total);
}
BENCHMARK(BM_BoxCast5Moved_Engine);

void BM_BoxCast5Moved_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    RawWorld& raw = TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    btBoxShape box(btVector3(0.4f, 0.8f, 0.4f));
    box.setMargin(0.0f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveRawLikeAFrame(raw, frame);
        total += RawSweep(world, box, l.sweepStarts[static_cast<size_t>(frame++ % kPoses)]);
    }
    RestoreRaw(raw);
    HitsPerQuery(state, total);
}
BENCHMARK(BM_BoxCast5Moved_RawBullet);

// ---- the sweeps with nothing moved in between ----

void BM_SphereCast5Still_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        total += Physics::SphereCastNonAlloc(p, 0.4f, Vector3::forward(), hits, kSweep, kSenseMask);
    }
    HitsPerQuery(state, total);
}
BENCHMARK(BM_SphereCast5Still_Engine);

void BM_SphereCast5Still_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    btSphereShape sphere(0.4f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) total += RawSweep(world, sphere, l.sweepStarts[static_cast<size_t>(frame++ % kPoses)]);
    HitsPerQuery(state, total);
}
BENCHMARK(BM_SphereCast5Still_RawBullet);

void BM_BoxCast5Still_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        total += Physics::BoxCastNonAlloc(p, {0.4f, 0.8f, 0.4f}, Vector3::forward(), hits, Quaternion::identity(), kSweep,
                                          kSenseMask);
    }
    HitsPerQuery(state, total);
}
BENCHMARK(BM_BoxCast5Still_Engine);

void BM_BoxCast5Still_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    btBoxShape box(btVector3(0.4f, 0.8f, 0.4f));
    box.setMargin(0.0f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) total += RawSweep(world, box, l.sweepStarts[static_cast<size_t>(frame++ % kPoses)]);
    HitsPerQuery(state, total);
}
BENCHMARK(BM_BoxCast5Still_RawBullet);

// ---- rays: 10,000 per iteration (the per-ray cost is the iteration time / 10,000) ----

void BM_Raycast50x10k_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    RaycastHit hit;
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins) total += Physics::Raycast(o, Vector3::forward(), hit, kRay, kPathMask);
    }
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(total) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast50x10k_Engine)->Unit(benchmark::kMillisecond);

void BM_Raycast50x10k_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins) {
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + kRay);
            RawClosestRay cb(from, to, kPathMask);
            world.rayTest(from, to, cb);
            total += cb.hasHit();
        }
    }
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(total) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast50x10k_RawBullet)->Unit(benchmark::kMillisecond);

void BM_RaycastNonAlloc50x10k_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins)
            total += Physics::RaycastNonAlloc(o, Vector3::forward(), hits, kRay, kPathMask);
    }
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(total) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastNonAlloc50x10k_Engine)->Unit(benchmark::kMillisecond);

void BM_RaycastNonAlloc50x10k_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    TheRawWorld();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins) {
            RawRayHits cb(kPathMask);
            world.rayTest(btVector3(o.x, o.y, o.z), btVector3(o.x, o.y, o.z + kRay), cb);
            total += cb.count;
        }
    }
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(total) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastNonAlloc50x10k_RawBullet)->Unit(benchmark::kMillisecond);

// ---- the sync and the tree on their own ----

// With nothing moved since the last query the sync has nothing to do; after a frame's moves (the runner
// and four coins) it updates those five; when only objects without colliders moved (the camera, say) it
// again has nothing to do.
void BM_Sync2000_NothingMoved(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    for (auto _ : state) world.SyncAll();
}
BENCHMARK(BM_Sync2000_NothingMoved);

void BM_Sync2000_FiveMoved(benchmark::State& state) {
    Level& l = TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    int frame = 0;
    for (auto _ : state) {
        MoveLikeAFrame(l, frame++);
        world.SyncAll();
    }
}
BENCHMARK(BM_Sync2000_FiveMoved);

void BM_Sync2000_OnlyTheCameraMoved(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    static GameObject* camera = GameObject::Create("camera");
    float z = 0;
    for (auto _ : state) {
        camera->transform()->position({0, 3, z += 0.01f});
        world.SyncAll();
    }
}
BENCHMARK(BM_Sync2000_OnlyTheCameraMoved);

// A rebuild of the broadphase tree over 2,000 leaves (it runs when a collider placed since the last one
// lands far below a balanced depth).
void BM_RebuildTree2000(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    for (auto _ : state) world.RebuildTree();
}
BENCHMARK(BM_RebuildTree2000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"sphere cast, five colliders moved", "BM_SphereCast5Moved_Engine", "BM_SphereCast5Moved_RawBullet"},
                                 {"box cast, five colliders moved", "BM_BoxCast5Moved_Engine", "BM_BoxCast5Moved_RawBullet"},
                                 {"sphere cast, nothing moved", "BM_SphereCast5Still_Engine", "BM_SphereCast5Still_RawBullet"},
                                 {"box cast, nothing moved", "BM_BoxCast5Still_Engine", "BM_BoxCast5Still_RawBullet"},
                                 {"10,000 rays, nearest hit", "BM_Raycast50x10k_Engine", "BM_Raycast50x10k_RawBullet"},
                                 {"10,000 rays, all hits", "BM_RaycastNonAlloc50x10k_Engine",
                                  "BM_RaycastNonAlloc50x10k_RawBullet"}});
}
