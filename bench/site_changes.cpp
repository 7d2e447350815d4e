// Site changes on the packed first and second sites (build/StreamingAssets/bundleresources):
//   BM_TwoRouteJunction    the decision's building of the first site's two-way junction: its starting
//                          block, the junction and both routes' blocks up to 180 units each, as promises with
//                          their jobs queued (the jobs themselves run in later frames)
//   BM_ForwardRoad         its baseline: 180 units of the main road taken block by block, the same way
//   BM_TurnFrame           one frame of a junction turn over 24 activated blocks (their pose about the pivot
//                          and their collectables)
//   BM_PlainPoseLoop       its floor: the same 24 blocks given a position and a rotation in a loop
// The level controller is set up by hand (no start-up routine).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BaselineRatios.h"
#include "PackedLevel.h"
#include "assets/ResLoad.h"
#include "app/GameRegistration.h"
#include "core/Gval.h"
#include "core/MainBase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/random/MT19937.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/BlockJobs.h"
#include "level/LevelController.h"
#include "level/SiteChangeJobs.h"
#include "level/SiteTemplate.h"
#include "level/ThemeInfoAsset.h"

namespace {

constexpr int kTurnBlocks = 24;

struct World : bench_support::PackedLevel {
    bool ready = false;
    BlockTemplate* junction = nullptr;

    void Build() {
        if (!LoadSite()) return;
        for (const uint8_t index : site->ForcedSiteChangeIndexes) {
            BlockTemplate* block = site->GetBlock(static_cast<int16_t>(-static_cast<int32_t>(index) - 1));
            if (block != nullptr && block->BlockType == Enums::BlockType::Junction_LeftAndRight) junction = block;
        }
        if (junction == nullptr) return;
        MakeLevel();
        level->JunctionRotator = engine::GameObject::Create("JunctionRotator")->transform();
        Gval::PlayerTransform = engine::GameObject::Create("Player")->transform();
        Brisko::Base::MainBase::deltaTime = 1.0f / 60.0f;
        Brisko::Base::MainBase::unscaledDeltaTime = 1.0f / 60.0f;
        engine::Engine::Step();
        ready = true;
    }

    // Every promise and queued job goes; the road starts again at 0 without a hold.
    void ClearRoad() {
        for (const std::shared_ptr<BlockPromise>& promise : level->ActiveBlocks) {
            if (Block* block = promise->Block.get()) engine::Object::DestroyImmediate(block->gameObject());
            promise->MyJunctionRoot.reset();
            promise->MyJunction.reset();
        }
        level->ActiveBlocks.clear();
        level->lastBlockPromise.reset();
        level->MyJobQueue = std::make_unique<JobQueue>();
        level->zPosForNextBlock = 0.0f;
        level->zPosFarActivated = 0.0f;
        level->BlockGenerationOnHoldUntil = -LevelController::kInfinity;
    }
};

World& TheWorld() {
    static World world;
    if (!world.ready) world.Build();
    return world;
}

void BM_TwoRouteJunction(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    for (auto _ : state) {
        JobQueueJobs::LevelController_CheckChangeSite::showJunction(w.level->MyJobQueue.get(), 2, w.junction, true);
        benchmark::DoNotOptimize(w.level->ActiveBlocks.size());
        state.PauseTiming();
        w.ClearRoad();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoRouteJunction)->Unit(benchmark::kMicrosecond);

void BM_ForwardRoad(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    for (auto _ : state) {
        float d = 0.0f;
        while (d < 180.0f) {
            const std::shared_ptr<BlockPromise> promise = JobQueueJobs::LevelController_ActivateNextBlock::Update(
                w.level->MyJobQueue.get(), 2, false, w.site, Enums::MovementDirection::Forward, nullptr, false);
            d += promise ? promise->Distance() : 180.0f;
        }
        benchmark::DoNotOptimize(w.level->ActiveBlocks.size());
        state.PauseTiming();
        w.ClearRoad();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ForwardRoad)->Unit(benchmark::kMicrosecond);

// 24 active block objects on the road, each with its promise, 30 units apart.
void TurnBlocks(World& w) {
    w.ClearRoad();
    for (int i = 0; i < kTurnBlocks; ++i) {
        auto promise = std::make_shared<BlockPromise>(w.junction);
        promise->Position = engine::Vector3(0.0f, 0.0f, 30.0f * static_cast<float>(i));
        engine::GameObject* object = engine::InstantiateLocal(w.prefab, w.road->transform(), promise->Position, engine::Quaternion::identity());
        Block* block = object->GetComponent<Block>();
        block->MyBlockTemplate = w.junction;
        block->MyStatus = Enums::ObjectStatus::Active;
        promise->Block = block;
        w.level->ActiveBlocks.push_back(std::move(promise));
    }
}

// A turn in progress over the 24 blocks that never ends.
std::shared_ptr<JobQueueJobs::JunctionRotation> EndlessTurn(World& w) {
    auto turn = std::make_shared<JobQueueJobs::JunctionRotation>(Brisko::Base::GLOBALTYPE::Junction_Right, w.level->ActiveBlocks.front(),
                                                                 Enums::Site::Zodirozo_Zoredev);
    turn->State = 1;
    turn->inTime = 1e9f;
    turn->rotatorPos = engine::Vector3(6.0f, 0.0f, 0.0f);
    turn->toAngle = engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    for (const std::shared_ptr<BlockPromise>& promise : w.level->ActiveBlocks) {
        turn->transformsToRotate.push_back(promise);
        turn->startPositions.push_back(promise->Block->transform()->position());
        turn->startRotations.push_back(promise->Block->transform()->localRotation());
    }
    return turn;
}

void BM_TurnFrame(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    TurnBlocks(w);
    const std::shared_ptr<JobQueueJobs::JunctionRotation> turn = EndlessTurn(w);
    for (auto _ : state) {
        // A frame far into a long turn: the blocks move by a small angle.
        turn->rTime = 1e7f * static_cast<float>(state.iterations() % 100);
        benchmark::DoNotOptimize(turn->Update(w.level->MyJobQueue.get()));
    }
    w.ClearRoad();
}
BENCHMARK(BM_TurnFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainPoseLoop(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    TurnBlocks(w);
    const engine::Quaternion q = engine::Quaternion::Euler(0.0f, -45.0f, 0.0f);
    for (auto _ : state) {
        for (const std::shared_ptr<BlockPromise>& promise : w.level->ActiveBlocks) {
            engine::Transform* own = promise->Block->transform();
            own->position(q * promise->Position);
            own->localRotation(q);
        }
        benchmark::ClobberMemory();
    }
    w.ClearRoad();
}
BENCHMARK(BM_PlainPoseLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"two-route junction / forward road", "BM_TwoRouteJunction", "BM_ForwardRoad"},
                                 {"turn frame / plain pose loop", "BM_TurnFrame", "BM_PlainPoseLoop"}});
}
