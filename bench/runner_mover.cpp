// One runner's frame (the mover's frame step and late step: the sweep of its stand body, the hit
// processing with its packed keys, enter/stay/exit, the overlap check and the movement step) in the
// world of bench/physics_queries.cpp scaled to 200, 2,000 and 10,000 box colliders: road pieces in three
// lanes, obstacles, a coin every unit in every lane, level triggers across the road, side props and
// parked pooled collectables, 11 boxes per unit of road. Beside it, the bare queries it is made of: one
// sphere cast of the same length and one sphere overlap at the same pose. Both variants move the runner
// and four coins first, as a frame does, so both pay the same sync of the collision world.
//
// A third variant runs the basic runner's whole late step above the ground layer, where the ground
// sensing line casts and walks the sweep's hits.
//
// The runner steps 5 units a frame (the per-frame cap), it runs as a race bot (no level, no
// statistics), and the obstacles carry lane objects as on a block.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "core/MainBase.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "level/LaneObject.h"
#include "runner/BasicRunnerController.h"

using namespace engine;

namespace {

constexpr float kStep = 5.0f;
constexpr int kPoses = 64;

struct World {
    int32_t boxes = 0;
    std::vector<BoxCollider*> coins;
    GameObject* runnerObject = nullptr;
    BasicRunnerController* runner = nullptr;
    SphereCollider* stand = nullptr;
    std::vector<Vector3> poses;
    RunnerSettings::BasicRunnerSettings settings;
    int32_t senseMask = 0;
    int32_t surroundMask = 0;
};

BoxCollider* AddBox(World& w, const Vector3& position, const Vector3& size, const char* layer, bool trigger, bool laneObject) {
    GameObject* go = GameObject::Create("box");
    go->layer(LayerMask::NameToLayer(layer));
    go->transform()->position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size(size);
    box->isTrigger(trigger);
    if (laneObject) go->AddComponent<LaneObject>()->MyCollider = box;
    ++w.boxes;
    return box;
}

// The physics_queries world for 2,000 boxes; other counts scale the road's length, and everything on it.
void Build(World& w, int32_t count) {
    Engine::Reset();
    RegisterProjectLayers();
    Gval::ReloadLayers();
    w = World{};
    const float road = 180.0f * static_cast<float>(count) / 2000.0f;
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const float lanes[3] = {-2.5f, 0.0f, 2.5f};
    for (int lane = 0; lane < 3; ++lane)
        for (float z = 5.0f; z < road; z += 10.0f) AddBox(w, {lanes[lane], -0.1f, z}, {2.5f, 0.2f, 10}, "Terrain", false, false);
    for (int lane = 0; lane < 3; ++lane)
        for (float z = 8.0f + 2.0f * static_cast<float>(lane); z < road; z += 6.0f)
            AddBox(w, {lanes[lane], 0.75f, z}, {1.6f, 1.5f, 1.0f}, "Obstacle", false, true);
    for (int lane = 0; lane < 3; ++lane)
        for (float z = 0.5f; z < road; z += 1.0f)
            w.coins.push_back(AddBox(w, {lanes[lane], 0.6f, z}, {0.6f, 0.6f, 0.2f}, "Collectable", true, true));
    for (float z = 0.0f; z < road; z += 9.0f) AddBox(w, {0, 1, z}, {7.5f, 2, 0.2f}, "Trigger", true, false);
    while (w.boxes < count * 7 / 10) {
        const float side = rnd() < 0.5f ? -1.0f : 1.0f;
        AddBox(w, {side * (5.0f + 4.0f * rnd()), 2.0f * rnd(), road * rnd()},
               {0.5f + 2.0f * rnd(), 0.5f + 3.0f * rnd(), 0.5f + 2.0f * rnd()}, "Obstacle", false, true);
    }
    for (int k = 0; w.boxes < count; ++k)
        AddBox(w, {static_cast<float>(k % 30) - 15.0f, -100.0f, static_cast<float>(k / 30)}, {0.6f, 0.6f, 0.2f}, "Collectable",
               true, true);

    w.runnerObject = GameObject::Create("runner");
    w.runnerObject->SetActive(false);
    w.runnerObject->layer(LayerMask::NameToLayer("MainCharacter"));
    w.stand = w.runnerObject->AddComponent<SphereCollider>();
    w.stand->center({0, 0.6f, 0});
    w.stand->radius(0.6f);
    w.runner = w.runnerObject->AddComponent<BasicRunnerController>();
    w.runner->StandCollider = w.stand;
    GameObject* ground = GameObject::Create("GroundCheck");
    ground->transform()->SetParent(w.runnerObject->transform(), false);
    ground->transform()->localPosition({0, -0.3f, 0});
    w.runner->GroundCheck = ground->transform();
    w.runnerObject->SetActive(true);
    w.runner->InitSettings(&w.settings);
    w.senseMask = w.runner->CollisionMask;
    w.surroundMask = w.runner->SurroundMask;
    for (int i = 0; i < kPoses; ++i) w.poses.push_back({lanes[i % 3], 0.0f, 2.0f + (road - 10.0f) * rnd()});
}

World& TheWorld(int32_t count) {
    static World world;
    if (world.boxes != count) Build(world, count);
    return world;
}

// The runner's pose for this frame, and a few coins moving (collect and magnet animations).
void MoveLikeAFrame(World& w, int frame) {
    w.runnerObject->transform()->position(w.poses[static_cast<size_t>(frame % kPoses)]);
    for (int k = 0; k < 4; ++k) {
        BoxCollider* coin = w.coins[static_cast<size_t>((frame * 7 + k * 131) % static_cast<int>(w.coins.size()))];
        Vector3 c = coin->transform()->position();
        c.y = c.y > 1.0f ? 0.6f : c.y + 0.05f;
        coin->transform()->position(c);
    }
}

void BM_RunnerFrame(benchmark::State& state) {
    World& w = TheWorld(static_cast<int32_t>(state.range(0)));
    // 20 units/s for 0.25 s: the 5-unit cap.
    Brisko::Base::MainBase::deltaTime = kStep / w.settings.MovementSpeed;
    int frame = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        MoveLikeAFrame(w, frame++);
        w.runner->Update();
        w.runner->LateUpdate();
        hits += w.runner->HitCount;
    }
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunnerFrame)->Arg(200)->Arg(2000)->Arg(10000);

// The basic runner's whole late step off the ground layer: the runner is put 1.5 units up (the obstacles'
// top height) at each pose, so every frame line casts for high ground and, finding none, walks the
// sweep's sorted hits for a top to land on or drops.
void BM_BasicRunnerLateStepOffTheGround(benchmark::State& state) {
    World& w = TheWorld(static_cast<int32_t>(state.range(0)));
    Brisko::Base::MainBase::deltaTime = kStep / w.settings.MovementSpeed;
    int frame = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        MoveLikeAFrame(w, frame++);
        Vector3 p = w.runnerObject->transform()->position();
        p.y = 1.5f;
        w.runnerObject->transform()->position(p);
        w.runner->Update();
        w.runner->LateUpdate();
        hits += w.runner->HitCount;
    }
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BasicRunnerLateStepOffTheGround)->Arg(200)->Arg(2000)->Arg(10000);

void BM_SweepAndOverlap(benchmark::State& state) {
    World& w = TheWorld(static_cast<int32_t>(state.range(0)));
    std::array<RaycastHit, 20> hits;
    std::array<Ptr<Collider>, 8> overlaps;
    int frame = 0;
    int64_t total = 0;
    for (auto _ : state) {
        MoveLikeAFrame(w, frame++);
        const Vector3 center = w.runnerObject->transform()->position() + Vector3(0, 0.6f, 0);
        total += Physics::SphereCastNonAlloc(center, 0.6f, Vector3::forward(), hits, kStep, w.senseMask);
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(center, 0.6f, overlaps, w.surroundMask));
    }
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SweepAndOverlap)->Arg(200)->Arg(2000)->Arg(10000);

}  // namespace
