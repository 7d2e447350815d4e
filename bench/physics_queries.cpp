// The runner's sensing against a level-sized world: 2,000 box colliders (180 units of road with lanes,
// obstacles, coins and side props, plus parked pooled collectables). Each engine query is timed beside the
// raw Bullet call it wraps, on the same collision world and the same poses:
//   - a sphere cast and a box cast of 5 units forward (the runner's sweep, at most 20 hits kept);
//   - 10,000 rays of 50 units (path sensing), nearest hit and all hits.
// The plain engine sweep figures are what a frame pays: the runner and four coins move first, so the
// query syncs the world before it casts; the "Still" variants cast with nothing moved in between. The
// sync walk and the tree rebuild are also timed on their own.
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

// ---- raw Bullet callbacks: keep every hit's fraction, nothing else ----

struct RawSweepHits final : btCollisionWorld::ConvexResultCallback {
    int count = 0;
    btScalar fractions[64];
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (count < 64) fractions[count++] = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct RawRayHits final : btCollisionWorld::RayResultCallback {
    int count = 0;
    btScalar fractions[64];
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (count < 64) fractions[count++] = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// The raw calls take Bullet's default filtering (every object in the world is a candidate); the hit
// counts they report therefore include layers the engine's masks leave out.

void BM_SphereCast5_Engine(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveLikeAFrame(l, frame);
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        total += Physics::SphereCastNonAlloc(p, 0.4f, Vector3::forward(), hits, kSweep, kSenseMask);
    }
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCast5_Engine);

void BM_SphereCast5_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    detail::CollisionWorld::Get().SyncAll();
    btSphereShape sphere(0.4f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        btTransform from(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z));
        btTransform to(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z + kSweep));
        RawSweepHits cb;
        world.convexSweepTest(&sphere, from, to, cb);
        total += cb.count;
    }
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCast5_RawBullet);

void BM_BoxCast5_Engine(benchmark::State& state) {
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
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxCast5_Engine);

void BM_BoxCast5_RawBullet(benchmark::State& state) {
    Level& l = TheLevel();
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    detail::CollisionWorld::Get().SyncAll();
    btBoxShape box(btVector3(0.4f, 0.8f, 0.4f));
    box.setMargin(0.0f);
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        btTransform from(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z));
        btTransform to(btMatrix3x3::getIdentity(), btVector3(p.x, p.y, p.z + kSweep));
        RawSweepHits cb;
        world.convexSweepTest(&box, from, to, cb);
        total += cb.count;
    }
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxCast5_RawBullet);

// 10,000 rays per iteration; the per-ray cost is the iteration time / 10,000.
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
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    detail::CollisionWorld::Get().SyncAll();
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins) {
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + kRay);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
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
    btCollisionWorld& world = detail::CollisionWorld::Get().bullet();
    detail::CollisionWorld::Get().SyncAll();
    int64_t total = 0;
    for (auto _ : state) {
        for (const Vector3& o : l.rayOrigins) {
            RawRayHits cb;
            world.rayTest(btVector3(o.x, o.y, o.z), btVector3(o.x, o.y, o.z + kRay), cb);
            total += cb.count;
        }
    }
    state.counters["hits/ray"] = benchmark::Counter(static_cast<double>(total) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastNonAlloc50x10k_RawBullet)->Unit(benchmark::kMillisecond);

// The sweeps again with nothing moving between them: the query alone, without the frame's sync.
void BM_SphereCast5_EngineStill(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        benchmark::DoNotOptimize(Physics::SphereCastNonAlloc(p, 0.4f, Vector3::forward(), hits, kSweep, kSenseMask));
    }
}
BENCHMARK(BM_SphereCast5_EngineStill);

void BM_BoxCast5_EngineStill(benchmark::State& state) {
    Level& l = TheLevel();
    std::array<RaycastHit, 20> hits;
    int frame = 0;
    for (auto _ : state) {
        const Vector3& p = l.sweepStarts[static_cast<size_t>(frame++ % kPoses)];
        benchmark::DoNotOptimize(Physics::BoxCastNonAlloc(p, {0.4f, 0.8f, 0.4f}, Vector3::forward(), hits,
                                                          Quaternion::identity(), kSweep, kSenseMask));
    }
}
BENCHMARK(BM_BoxCast5_EngineStill);

// The lazy sync alone: with nothing moved since the last query it is skipped; after a frame's moves
// (the runner and four coins) it walks all 2,000 colliders.
void BM_Sync2000_NothingMoved(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    for (auto _ : state) world.SyncAll();
}
BENCHMARK(BM_Sync2000_NothingMoved);

void BM_Sync2000_AfterAFrame(benchmark::State& state) {
    Level& l = TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    int frame = 0;
    for (auto _ : state) {
        MoveLikeAFrame(l, frame++);
        world.SyncAll();
    }
}
BENCHMARK(BM_Sync2000_AfterAFrame);

// The walk alone: something without a collider moved (the camera, say), so every collider is checked
// and none needs an update.
void BM_Sync2000_WalkOnly(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    static GameObject* camera = GameObject::Create("camera");
    float z = 0;
    for (auto _ : state) {
        camera->transform()->position({0, 3, z += 0.01f});
        world.SyncAll();
    }
}
BENCHMARK(BM_Sync2000_WalkOnly);

// A rebuild of the broadphase tree over 2,000 leaves (it runs when a collider placed since the last one lands far below a balanced depth).
void BM_RebuildTree2000(benchmark::State& state) {
    TheLevel();
    detail::CollisionWorld& world = detail::CollisionWorld::Get();
    for (auto _ : state) world.RebuildTree();
}
BENCHMARK(BM_RebuildTree2000);

}  // namespace
