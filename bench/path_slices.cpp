// The road scan's work per tick: one cell's step (the ray, the sorting of its hits and the slices they
// make) in a level-sized world of 2,000 box colliders, where each 50-unit ray of the scanned cell passes
// through 6 obstacles, beside the bare RaycastNonAlloc the step makes (same origins, length, mask and
// buffer). The world: 900 units of road in three lanes with ground slabs, a coin every 2 units in every
// lane, obstacles in the side lanes and the scanned cell's obstacles in the middle lane. The cell runs
// down the road 50 units a tick and starts again at the far end (re-initialised, as after a reset).
//
// Also a search of a full ring of 50 slices (FindSlice bisects) at 64 positions along it.
//
// The program ends with the ratio of the tick to the bare ray; run it with
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// to take the medians in one period.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "level/LevelController.h"
#include "runner/PathSliceBuilder.h"

#include "BaselineRatios.h"

using namespace engine;

namespace {

constexpr float kRoad = 900.0f;
constexpr float kRay = 50.0f;
constexpr float kRowY = 1.0875f;
constexpr int32_t kBoxes = 2000;

struct World {
    int32_t boxes = 0;
    LevelController* level = nullptr;
    PathSliceBuilder* builder = nullptr;
};

void AddBox(World& w, const Vector3& center, const Vector3& size, const char* layer, bool trigger) {
    GameObject* go = GameObject::Create("box");
    go->layer(LayerMask::NameToLayer(layer));
    go->transform()->position(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->size(size);
    box->isTrigger(trigger);
    ++w.boxes;
}

World& TheWorld() {
    static World w;
    if (w.builder != nullptr) return w;
    Engine::Reset();
    RegisterProjectLayers();
    Gval::ReloadLayers();
    const float lanes[3] = {-2.5f, 0.0f, 2.5f};
    // The scanned cell (middle lane, lowest row): 6 obstacles in every 50 units.
    for (float z = 0.0f; z < kRoad; z += kRay)
        for (float offset : {3.0f, 11.0f, 19.0f, 27.0f, 35.0f, 43.0f}) AddBox(w, {0.0f, 1.0f, z + offset}, {2.0f, 2.0f, 1.5f}, "Obstacle", false);
    for (float lane : lanes)
        for (float z = 5.0f; z < kRoad; z += 10.0f) AddBox(w, {lane, -0.1f, z}, {2.5f, 0.2f, 10.0f}, "Terrain", false);
    for (float lane : lanes)
        for (float z = 1.0f; z < kRoad; z += 2.0f) AddBox(w, {lane, 0.6f, z}, {0.6f, 0.6f, 0.2f}, "Collectable", true);
    for (int32_t k = 0; w.boxes < kBoxes; ++k)
        AddBox(w, {k % 2 == 0 ? -2.5f : 2.5f, 1.0f, 7.0f + 3.7f * static_cast<float>(k / 2)}, {2.0f, 2.0f, 1.0f}, "Obstacle", false);

    // The level stand-in (never started) only gives the activated road's far end.
    GameObject* levelObject = GameObject::Create("LevelController");
    levelObject->SetActive(false);
    w.level = levelObject->AddComponent<LevelController>();
    w.level->zPosFarActivated = kRoad + 100.0f;
    LevelController::instance(w.level);

    w.builder = GameObject::Create("PathSliceBuilder")->AddComponent<PathSliceBuilder>();
    w.builder->MinSpaceForGoodSlice = 2.0f;
    for (int32_t row = 0; row < PathSliceBuilder::CountRows; ++row)
        for (int32_t col = 0; col < PathSliceBuilder::CountCols; ++col)
            w.builder->LaneInfos[static_cast<size_t>(row * 3 + col)].Offset =
                Vector2(lanes[col], kRowY + 2.175f * static_cast<float>(row));
    w.builder->ResetToNewYHeightAndZPos(0.0f, 0.0f);
    return w;
}

void BM_PathSliceTick(benchmark::State& state) {
    World& w = TheWorld();
    PathSliceBuilder::LaneSlices& cell = w.builder->MyLaneSlices[0][1];
    int64_t slices = 0;
    for (auto _ : state) {
        if (cell.CurrentPos.z >= kRoad - kRay) {
            cell.CurrentPos.z = 0.0f;
            cell.NearZ = 0.0f;
            cell.NeedReset = 1;
        }
        slices += w.builder->TryStep(0, 1);
    }
    benchmark::DoNotOptimize(slices);
    state.counters["slices"] = static_cast<double>(cell.CountSlices);
}
BENCHMARK(BM_PathSliceTick);

void BM_PathSliceTick_BareRaycast(benchmark::State& state) {
    World& w = TheWorld();
    std::array<RaycastHit, PathSliceBuilder::MaxRaycastHits> hits{};
    const int32_t mask = Gval::LayerMask_Ground() | Gval::LayerMask_Trigger();
    float z = 0.0f;
    int64_t count = 0;
    for (auto _ : state) {
        if (z >= kRoad - kRay) z = 0.0f;
        count += Physics::RaycastNonAlloc(Vector3(0.0f, kRowY, z), Vector3(0.0f, 0.0f, 1.0f), hits, kRay, mask,
                                          QueryTriggerInteraction::Collide);
        z += kRay;
    }
    benchmark::DoNotOptimize(count);
    state.counters["hits/ray"] = static_cast<double>(count) / static_cast<double>(state.iterations());
    (void)w;
}
BENCHMARK(BM_PathSliceTick_BareRaycast);

void BM_FindSlice50(benchmark::State& state) {
    World& w = TheWorld();
    PathSliceBuilder::LaneSlices& ring = w.builder->MyLaneSlices[4][2];
    ring.NearZ = 0.0f;
    ring.InitSlices(4, 2, w.builder->LaneInfos[14]);
    w.builder->LimitNearZ = -1.0e9f;
    for (int32_t i = 1; i < 80; ++i)
        ring.EndSlice(i % 2 == 0 ? PathSliceBuilder::FieldType::Good : PathSliceBuilder::FieldType::Bad, 3.0f * static_cast<float>(i),
                      PathSliceBuilder::ForceChange::None, w.builder);
    w.builder->LimitNearZ = 0.0f;
    std::array<float, 64> queries{};
    for (size_t i = 0; i < queries.size(); ++i) queries[i] = 90.0f + 150.0f * static_cast<float>((i * 37) % 64) / 64.0f;
    size_t i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += ring.FindSlice(queries[i++ & 63]);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FindSlice50);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"one scan tick, 6 of 2,000 boxes", "BM_PathSliceTick", "BM_PathSliceTick_BareRaycast"}});
}
