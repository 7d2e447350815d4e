// One lane decision of the autopilot (GetSafeLane of a Max bot: the box cast over three lanes, the reading
// of its 15 hits into the lanes' states, the points and the choice) beside the bare BoxCastNonAlloc it
// makes (same centre, half extents, length, mask and 15-hit buffer). The road: three lanes of obstacles of
// the kinds the decision reads (low ones to jump, barriers to slide under, walls, hole triggers), close
// enough that each decision meets 13 to 15 of them. The runner stands at 64 poses along the road in turn.
//
// The program ends with the ratio of the decision to the bare cast; run it with
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// to take the medians in one period.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/AutopilotController.h"
#include "runner/BasicRunnerController.h"

#include "BaselineRatios.h"

using namespace engine;

namespace {

constexpr float kRoad = 600.0f;
constexpr int kPoses = 64;

struct World {
    std::shared_ptr<GeneralConfigsAsset> tuning;
    GameObject* runnerObject = nullptr;
    AutopilotController* pilot = nullptr;
    std::vector<Vector3> poses;
    int64_t hitsSeen = 0;
};

BoxCollider* AddBox(const Vector3& position, const Vector3& size, const char* layer, bool trigger, bool laneObject) {
    GameObject* go = GameObject::Create("box");
    go->layer(LayerMask::NameToLayer(layer));
    go->transform()->position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size(size);
    box->isTrigger(trigger);
    if (laneObject) {
        auto* lane = go->AddComponent<LaneObject>();
        lane->MyCollider = box;
        lane->CustomShape = true;
    }
    return box;
}

World& TheWorld() {
    static World w;
    if (w.pilot != nullptr) return w;
    Engine::Reset();
    RegisterProjectLayers();
    Gval::ReloadLayers();
    w.tuning = ScriptableObject::CreateInstance<GeneralConfigsAsset>();
    w.tuning->LaneWidth = 2.5f;
    w.tuning->LayerHeight = 2.175f;
    GameObject* loaderObject = GameObject::Create("ResLoad");
    loaderObject->SetActive(false);
    ResLoad* loader = loaderObject->AddComponent<ResLoad>();
    loader->GeneralConfigs = w.tuning.get();
    loaderObject->SetActive(true);

    const float lanes[3] = {-2.5f, 0.0f, 2.5f};
    // Every 12 units, five objects over the three lanes: 15 of them within one decision's reach.
    for (float z = 6.0f; z < kRoad; z += 4.0f) {
        const int k = static_cast<int>(z / 4.0f) % 3;
        AddBox({lanes[k], 0.5f, z}, {2.0f, 1.0f, 1.0f}, "Obstacle", false, true);
        BoxCollider* barrier = AddBox({lanes[(k + 1) % 3], 2.6f, z + 1.0f}, {2.0f, 2.8f, 1.0f}, "Obstacle", false, true);
        barrier->GetComponent<LaneObject>()->HoleSize = Enums::HOLESIZE::HalfLayer;
        AddBox({lanes[(k + 2) % 3], 2.0f, z + 2.0f}, {2.0f, 4.0f, 1.0f}, "Obstacle", false, true);
        BoxCollider* hole = AddBox({lanes[(k + 2) % 3], -1.0f, z + 3.0f}, {2.5f, 2.0f, 1.0f}, "Trigger", true, false);
        hole->gameObject()->AddComponent<LevelTrigger>()->GlobalType = Brisko::Base::GLOBALTYPE::Hole;
    }

    w.runnerObject = GameObject::Create("runner");
    w.runnerObject->SetActive(false);
    w.runnerObject->layer(LayerMask::NameToLayer("MainCharacter"));
    auto* stand = w.runnerObject->AddComponent<SphereCollider>();
    stand->center({0, 0.6f, 0});
    stand->radius(0.6f);
    auto* runner = w.runnerObject->AddComponent<BasicRunnerController>();
    runner->StandCollider = stand;
    GameObject* ground = GameObject::Create("GroundCheck");
    ground->transform()->SetParent(w.runnerObject->transform(), false);
    ground->transform()->localPosition({0, -0.3f, 0});
    runner->GroundCheck = ground->transform();
    w.pilot = w.runnerObject->AddComponent<AutopilotController>();
    w.pilot->skillLevel = AutopilotSkillLevel::Max;
    w.runnerObject->SetActive(true);
    runner->InitSettings(&w.tuning->BasicRunnerSettings);
    for (int i = 0; i < kPoses; ++i) w.poses.push_back({0.0f, 0.0f, 20.0f + 8.37f * static_cast<float>(i)});
    return w;
}

void BM_GetSafeLane(benchmark::State& state) {
    World& w = TheWorld();
    int frame = 0;
    int64_t lanes = 0;
    for (auto _ : state) {
        w.runnerObject->transform()->position(w.poses[static_cast<size_t>(frame++ % kPoses)]);
        lanes += w.pilot->GetSafeLane(0, AutopilotController::minLaneDistance, AutopilotSkillLevel::Max).lane;
    }
    benchmark::DoNotOptimize(lanes);
}
BENCHMARK(BM_GetSafeLane);

void BM_GetSafeLane_BareBoxCast(benchmark::State& state) {
    World& w = TheWorld();
    std::array<RaycastHit, AutopilotController::MaxLaneHits> hits{};
    const int32_t mask = Gval::LayerMask_Trigger() | Gval::LayerMask_Obstacle() | Gval::LayerMask_Ramp();
    const Vector3 halfExtents(1.4f * 2.5f, 3.0f * 2.175f, 0.5f);
    int frame = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const Vector3 p = w.poses[static_cast<size_t>(frame++ % kPoses)];
        w.runnerObject->transform()->position(p);
        count += Physics::BoxCastNonAlloc(p, halfExtents, Vector3(0.0f, 0.0f, 1.0f), hits, Quaternion::identity(),
                                          AutopilotController::minLaneDistance - 0.5f, mask, QueryTriggerInteraction::Collide);
    }
    benchmark::DoNotOptimize(count);
    state.counters["hits/cast"] = static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetSafeLane_BareBoxCast);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"one lane decision, 15 hits", "BM_GetSafeLane", "BM_GetSafeLane_BareBoxCast"}});
}
