// The block stream on the packed first site (build/StreamingAssets/bundleresources):
//   BM_BlockToActive/0 and /1   one block from the decision to Active, without and with mesh combining
//                               (its jobs stepped until the queue is empty, frames stepped while the
//                               activation waits for the combiner); counters: job ms (the time spent
//                               inside the level's queue) and frames
//   BM_InstantiateAssembledBlock  the baseline of BM_BlockToActive/0: the objects one assembled block is
//                               made of (the block object with its lane parts, terrain, props and lane
//                               objects, as the assembly left them) copied in one call under the road object
//   BM_InstantiateTemplate      the block object template alone, instantiated in place under the road
//                               object (the first object of an assembly, not its baseline)
//   BM_FirstRoad                the first road (180 units queued, as the start-up does) until all of it is
//                               Active, with the level's 6.67 ms budget a frame; counter: frames
//   BM_RunningFrame             the level's frame step with 10 active blocks and no job (a quiet frame)
//   BM_PlainBlockLoop           its floor: a loop reading the 10 blocks' positions
//   BM_LanesAndProps/0 and /1   the lane-part, terrain and props jobs of one first-site block (models in the
//                               site caches), instantiated and combine-only; counter: job ms
//   BM_InstantiateModels        their baseline: the same block's lane parts, terrain and props instantiated
//                               directly in one loop
//   BM_UpdateLaneObjects        one frame of 200 moving, reacting lane objects updated by their block
//   BM_LaneObjectsAndTriggers   the lane-object jobs (children's jobs included) and the trigger job of the
//                               first-site block with the most lane objects and trigger boxes (models in the
//                               registry's caches); counter: job ms
//   BM_InstantiateLaneObjectModels  its baseline: the same block's obstacle, child and anti-shadow models
//                               instantiated directly in one loop
// Every variant steps the engine once an iteration outside the timing (the frame the work would be in).
// The level controller is set up by hand (no start-up routine): its queue, generators, block object
// template, road object, current site and mesh combiner.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "PackedLevel.h"
#include "assets/MeshCombinerPelo.h"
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
#include "level/BlockAssemblyJobs.h"
#include "level/BlockJobs.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/ThemeInfoAsset.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"

// Every allocation of the process is counted (a block's allocations, its combiner's worker included).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> g_allocations{0};
void* Counted(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using BOOLEANFLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

constexpr float kFrameBudget = 0.0066666673f;

struct World : bench_support::PackedLevel {
    bool ready = false;
    engine::GameObject* player = nullptr;

    void Build() {
        if (!LoadSite()) return;
        MakeLevel();
        level->MyMeshCombiner = engine::GameObject::Create("Combiner")->AddComponent<MeshCombinerPelo>();
        level->MyJobCheckActivesForPooling = std::make_shared<JobQueueJobs::LevelController_CheckActivesForPooling>(false, false);
        player = engine::GameObject::Create("Player");
        Gval::PlayerTransform = player->transform();
        Brisko::Base::MainBase::deltaTime = 1.0f / 60.0f;
        Brisko::Base::MainBase::unscaledDeltaTime = 1.0f / 60.0f;
        engine::Engine::Step();
        ready = true;
    }

    void Combining(bool on) {
        const int32_t bits = static_cast<int32_t>(BOOLEANFLAGS::ObjectBatchingEnabled) | static_cast<int32_t>(BOOLEANFLAGS::ObjectBatchingCombine);
        tuning->BooleanFlags = on ? (tuning->BooleanFlags | bits) : (tuning->BooleanFlags & ~bits);
    }

    // Every block made so far goes; the road starts again at 0.
    void ClearRoad() {
        for (const std::shared_ptr<BlockPromise>& promise : level->ActiveBlocks) {
            if (Block* block = promise->Block.get()) engine::Object::DestroyImmediate(block->gameObject());
        }
        level->ActiveBlocks.clear();
        level->lastBlockPromise.reset();
        level->zPosForNextBlock = 0.0f;
        level->zPosFarActivated = 0.0f;
    }

    std::shared_ptr<BlockPromise> Next() {
        return JobQueueJobs::LevelController_ActivateNextBlock::Update(level->MyJobQueue.get(), 1, false, site,
                                                                       Enums::MovementDirection::Forward, nullptr, true);
    }
};

World& TheWorld() {
    static World world;
    if (!world.ready) world.Build();
    return world;
}

void BM_BlockToActive(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    w.Combining(state.range(0) != 0);
    double jobSeconds = 0.0;
    int64_t frames = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        const std::shared_ptr<BlockPromise> promise = w.Next();
        JobQueue* queue = w.level->MyJobQueue.get();
        while (!queue->AllDone()) {
            const Clock::time_point start = Clock::now();
            queue->Update(kFrameBudget);
            jobSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            if (!queue->AllDone()) {
                engine::Engine::Step();
                ++frames;
            }
        }
        benchmark::DoNotOptimize(promise->Activated());
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        w.ClearRoad();
        engine::Engine::Step();
        state.ResumeTiming();
    }
    state.counters["job ms"] = benchmark::Counter(jobSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    w.Combining(false);
}
BENCHMARK(BM_BlockToActive)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::InstantiateLocal(w.prefab, w.road->transform(), engine::Vector3(0.0f, 0.0f, 60.0f),
                                                            engine::Quaternion::identity());
        benchmark::DoNotOptimize(copy->GetComponent<Block>());
        state.PauseTiming();
        engine::Object::DestroyImmediate(copy);
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAssembledBlock(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    // One block assembled (without combining) and taken out of the level as it stands, its copies' model.
    w.Combining(false);
    w.ClearRoad();
    const std::shared_ptr<BlockPromise> promise = w.Next();
    JobQueue* queue = w.level->MyJobQueue.get();
    while (!queue->AllDone()) {
        queue->Update(kFrameBudget);
        if (!queue->AllDone()) engine::Engine::Step();
    }
    Block* assembled = promise ? promise->Block.get() : nullptr;
    if (assembled == nullptr) {
        state.SkipWithError("no block was assembled");
        return;
    }
    engine::GameObject* model = assembled->gameObject();
    model->SetActive(false);
    w.level->ActiveBlocks.clear();
    w.level->lastBlockPromise.reset();
    int64_t objects = 0;
    for (auto _ : state) {
        engine::GameObject* copy = engine::InstantiateLocal(model, w.road->transform(), engine::Vector3(0.0f, 0.0f, 60.0f),
                                                            engine::Quaternion::identity());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        objects = copy->transform()->childCount();
        engine::Object::DestroyImmediate(copy);
        engine::Engine::Step();
        state.ResumeTiming();
    }
    state.counters["children"] = static_cast<double>(objects);
    engine::Object::DestroyImmediate(model);
    w.ClearRoad();
}
BENCHMARK(BM_InstantiateAssembledBlock)->Unit(benchmark::kMicrosecond);

void BM_FirstRoad(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        float queued = 0.0f;
        while (queued < LevelController::kFirstRoadLength) {
            const std::shared_ptr<BlockPromise> promise = w.Next();
            if (!promise) break;
            queued += promise->Distance();
        }
        JobQueue* queue = w.level->MyJobQueue.get();
        while (!queue->AllDone()) {
            queue->Update(kFrameBudget);
            engine::Engine::Step();
            ++frames;
        }
        state.PauseTiming();
        w.ClearRoad();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstRoad)->Unit(benchmark::kMillisecond);

// Ten active blocks ahead of and around a standing player, the queue empty.
void TenBlocks(World& w) {
    w.ClearRoad();
    for (int i = 0; i < 10; ++i) w.Next();
    while (!w.level->MyJobQueue->AllDone()) {
        w.level->MyJobQueue->Update(kFrameBudget);
        engine::Engine::Step();
    }
    w.player->transform()->position(engine::Vector3(0.0f, 0.0f, 40.0f));
    w.level->InitializeState = 10000;
}

void BM_RunningFrame(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    TenBlocks(w);
    for (auto _ : state) {
        w.level->checkPlayerPosDistanceCounter = 0;
        w.level->checkSiteChangeDistanceCounter = 0;
        w.level->Update();
    }
    w.level->InitializeState = 0;
    w.ClearRoad();
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainBlockLoop(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    TenBlocks(w);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const std::shared_ptr<BlockPromise>& promise : w.level->ActiveBlocks) {
            if (const Block* block = promise->Block.get()) sum += block->transform()->position().z;
        }
        benchmark::DoNotOptimize(sum);
    }
    w.level->InitializeState = 0;
    w.ClearRoad();
}
BENCHMARK(BM_PlainBlockLoop)->Unit(benchmark::kMicrosecond);

// The first site's block with the most props, its models loaded once into the site caches.
struct LanesFixture {
    const BlockTemplate* block = nullptr;
    std::vector<engine::GameObject*> models;  // lane parts, terrain pieces and props, one per placement
};

LanesFixture& Lanes(World& w) {
    static LanesFixture fixture;
    if (fixture.block != nullptr) return fixture;
    for (const BlockTemplate& candidate : w.site->LevelBlockInfo->Blocks)
        if (fixture.block == nullptr || candidate.Props.size() > fixture.block->Props.size()) fixture.block = &candidate;
    const Enums::Site site = fixture.block->Site;
    const ThemeInfoAsset* themes = w.loader->themeInfoAsset.get();
    auto load = [&](const std::string& path) { return w.bundle->LoadAsset<engine::GameObject>(path + ".prefab"); };
    std::vector<engine::GameObject*> parts;
    for (int32_t i = 0; i < 3; ++i) {
        parts.push_back(load(ThemeInfoAsset::GetSiteLanePartPath(site, i)));
        w.loader->AddLanePartCached(site, i, parts.back());
    }
    engine::GameObject* terrain = load(themes->GetSiteTerrainPath(site, 0));
    w.loader->AddSiteTerrainCached(site, 0, terrain);
    for (int32_t p = 0; p < fixture.block->BlockLength; ++p) {
        fixture.models.insert(fixture.models.end(), parts.begin(), parts.end());
        fixture.models.push_back(terrain);
    }
    for (const BlockInfo::Prop& prop : fixture.block->Props) {
        engine::GameObject* model = load(themes->GetPropPath(site, prop.PropType));
        w.loader->AddPropCached(site, prop.PropType, model);
        fixture.models.push_back(model);
    }
    return fixture;
}

// A bare block object of the template (holders included) on its promise.
std::shared_ptr<BlockPromise> BareBlock(World& w, const BlockTemplate* blockTemplate) {
    auto promise = std::make_shared<BlockPromise>(const_cast<BlockTemplate*>(blockTemplate));
    engine::GameObject* copy = engine::InstantiateLocal(w.prefab, w.road->transform(), engine::Vector3(), engine::Quaternion::identity());
    Block* block = copy->GetComponent<Block>();
    block->SetData(promise);
    promise->Block = block;
    return promise;
}

void BM_LanesAndProps(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    LanesFixture& lanes = Lanes(w);
    w.Combining(state.range(0) != 0);
    JobQueue queue;
    double jobSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<BlockPromise> promise = BareBlock(w, lanes.block);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        JobQueueJobs::Block_BuildLanes buildLanes(promise, false);
        JobQueueJobs::Block_InstantiateProps props(promise, false);
        for (JobQueue::JobBase* job : {static_cast<JobQueue::JobBase*>(&buildLanes), static_cast<JobQueue::JobBase*>(&props)}) {
            do {
                queue.RecursiveCount = 0;
                job->LastStatus = job->Update(&queue);
            } while (job->LastStatus != JobQueue::UPDATE_STATUS::Done);
        }
        jobSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        engine::Object::DestroyImmediate(promise->Block->gameObject());
        engine::Engine::Step();
        state.ResumeTiming();
    }
    state.counters["job ms"] = benchmark::Counter(jobSeconds * 1e3, benchmark::Counter::kAvgIterations);
    w.Combining(false);
}
BENCHMARK(BM_LanesAndProps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InstantiateModels(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    LanesFixture& lanes = Lanes(w);
    for (auto _ : state) {
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        float z = 0.0f;
        for (engine::GameObject* model : lanes.models) {
            engine::InstantiateLocal(model, holder->transform(), engine::Vector3(0.0f, 0.0f, z), engine::Quaternion::identity());
            z += 1.0f;
        }
        state.PauseTiming();
        engine::Object::DestroyImmediate(holder);
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateModels)->Unit(benchmark::kMicrosecond);

void BM_UpdateLaneObjects(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    engine::GameObject* runnerObject = engine::GameObject::Create("Runner");
    auto* runner = runnerObject->AddComponent<MainCharacterController>();
    // The runner's basic mode at the tuning's speed, so every object moves towards it.
    auto* basic = runnerObject->AddComponent<BasicRunnerController>();
    basic->InitSettings(&w.tuning->BasicRunnerSettings);
    runner->ActiveController = basic;
    runner->BasicRunner = basic;
    w.level->MainCharacterController = runner;
    engine::GameObject* blockObject = engine::GameObject::Create("Block");
    Block* block = blockObject->AddComponent<Block>();
    block->MyStatus = Enums::ObjectStatus::Active;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Obstacle");
        object->transform()->SetParent(blockObject->transform(), false);
        object->transform()->localPosition(engine::Vector3(0.0f, 0.0f, 10.0f + static_cast<float>(i)));
        engine::GameObject* graphics = engine::GameObject::Create("Graphics");
        graphics->transform()->SetParent(object->transform(), false);
        auto* lane = object->AddComponent<LaneObject>();
        lane->LaneObjectGraphics = graphics->transform();
        lane->MyColliderHolder = object->transform();
        lane->MyBlock = block;
        lane->MovementDirection = Enums::MovementDirection::Towards;
        lane->MovementSpeed = 3.0f;
        lane->ObstacleEffectType = Enums::EffectType::Animation;
        lane->ReactToPlayerDist = 5.0f;
        lane->Init(true);
        block->updateLaneObjects.push_back(lane);
    }
    if (runner->GetMovementSpeed() <= 0.01f) {
        state.SkipWithError("the runner stands still");
        return;
    }
    for (auto _ : state) block->UpdateManual(1.0f / 60.0f);
    engine::Object::DestroyImmediate(blockObject);
    engine::Object::DestroyImmediate(runnerObject);
    w.level->MainCharacterController = nullptr;
}
BENCHMARK(BM_UpdateLaneObjects)->Unit(benchmark::kMicrosecond);

// The first site's block with the most lane objects, children and trigger boxes made by the assembly
// jobs, its models loaded once into the registry's caches.
struct LaneObjectsFixture {
    const BlockTemplate* block = nullptr;
    std::vector<engine::GameObject*> models;  // one per object the jobs instantiate
};

LaneObjectsFixture& LaneObjects(World& w) {
    static LaneObjectsFixture fixture;
    if (fixture.block != nullptr) return fixture;
    w.loader->laneObjectInfoAsset = w.bundle->LoadAsset<LaneObjectInfoAsset>("XFiles/LaneObjectInfo.asset");
    const auto made = [&](const BlockTemplate& candidate) {
        size_t count = candidate.LevelTriggers.size();
        for (const BlockInfo::LaneObject& r : candidate.LaneObjects) {
            if (w.loader->GetLaneObjectAssetType(r.ObjectType) == Enums::LaneObjectAssetType::Collectable) continue;
            count += 1 + (r.GroupType == Enums::LaneObjectGroupType::SingleObject ? 0 : static_cast<size_t>(r.ChildObjectCount));
        }
        return count;
    };
    for (const BlockTemplate& candidate : w.site->LevelBlockInfo->Blocks)
        if (fixture.block == nullptr || made(candidate) > made(*fixture.block)) fixture.block = &candidate;
    const Enums::Site site = fixture.block->Site;
    auto model = [&](Enums::LaneObjectType type, bool shared, int32_t index) {
        engine::GameObject* prefab =
            w.bundle->LoadAsset<engine::GameObject>(w.loader->GetLaneObjectPath(site, type, shared, index) + ".prefab");
        if (prefab != nullptr) w.loader->AddLaneObjectCached(site, ResLoad::PackLaneObjectKey(shared, type, index), prefab);
        return prefab;
    };
    for (const BlockInfo::LaneObject& r : fixture.block->LaneObjects) {
        if (w.loader->GetLaneObjectAssetType(r.ObjectType) == Enums::LaneObjectAssetType::Collectable) continue;
        if (r.GroupType != Enums::LaneObjectGroupType::Group) fixture.models.push_back(model(r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex));
        if (r.GroupType == Enums::LaneObjectGroupType::SingleObject) continue;
        engine::GameObject* child = model(r.ChildObjectType, r.ChildUsesSharedAsset, r.ChildObjectAssetIndex);
        for (int32_t c = 0; c < r.ChildObjectCount; ++c) fixture.models.push_back(child);
    }
    engine::GameObject* antiShadow = w.bundle->LoadAsset<engine::GameObject>(
        w.loader->themeInfoAsset->GetPropPath(Enums::Site::Zodirozo_Zoredev, Enums::LaneObjectType::Prop_AntiShadow) + ".prefab");
    w.loader->AddPropCached(Enums::Site::Zodirozo_Zoredev, Enums::LaneObjectType::Prop_AntiShadow, antiShadow);
    for (size_t i = 0; i < fixture.block->LevelTriggers.size(); ++i) fixture.models.push_back(antiShadow);
    std::erase(fixture.models, nullptr);
    return fixture;
}

void BM_LaneObjectsAndTriggers(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    LaneObjectsFixture& fixture = LaneObjects(w);
    JobQueue queue;
    double jobSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<BlockPromise> promise = BareBlock(w, fixture.block);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        // The lane-object job, then the children's jobs it queued right behind it, then the triggers.
        JobQueueJobs::Block_InstantiateLaneObjects laneObjects(promise, false);
        do {
            laneObjects.LastStatus = laneObjects.Update(&queue);
        } while (laneObjects.LastStatus == JobQueue::UPDATE_STATUS::CallAgain);
        for (const std::shared_ptr<JobQueue::JobBase>& job : queue.ListJobsInsertAfterCurrent) {
            do {
                job->LastStatus = job->Update(&queue);
            } while (job->LastStatus == JobQueue::UPDATE_STATUS::CallAgain);
        }
        JobQueueJobs::Block_InstantiateLevelTriggers triggers(promise, Enums::Site::None);
        do {
            triggers.LastStatus = triggers.Update(&queue);
        } while (triggers.LastStatus == JobQueue::UPDATE_STATUS::CallAgain);
        jobSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        queue.ListJobsInsertAfterCurrent.clear();
        engine::Object::DestroyImmediate(promise->Block->gameObject());
        engine::Engine::Step();
        state.ResumeTiming();
    }
    state.counters["job ms"] = benchmark::Counter(jobSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(fixture.models.size());
}
BENCHMARK(BM_LaneObjectsAndTriggers)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLaneObjectModels(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    LaneObjectsFixture& fixture = LaneObjects(w);
    for (auto _ : state) {
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        float z = 0.0f;
        for (engine::GameObject* model : fixture.models) {
            engine::InstantiateLocal(model, holder->transform(), engine::Vector3(0.0f, 0.0f, z), engine::Quaternion::identity());
            z += 1.0f;
        }
        state.PauseTiming();
        engine::Object::DestroyImmediate(holder);
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLaneObjectModels)->Unit(benchmark::kMicrosecond);

}  // namespace
