// Collectables on the packed first site's models (build/StreamingAssets/bundleresources):
//   BM_CreateCollectables   the placement job over a block of 48 coin records and one power-up record,
//                           taken from the pools (coins, magnets) and the power-up drawn by the model's
//                           candidates; the block's collectables go back to their pools outside the timing
//   BM_InstantiateCoins     its baseline: the same 48 coins instantiated from the coin template
//   BM_CoinPickup           one coin collected by the player: reward, saved value, return to the pool
// The level controller is set up by hand (no start-up routine): its pools, generators and materials. Every
// case starts on pools made anew, so that the order of the cases does not change a median.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PackedLevel.h"
#include "assets/ResLoad.h"
#include "app/GameRegistration.h"
#include "core/Gval.h"
#include "core/MainBase.h"
#include "data/DataHandler.h"
#include "data/IntValueFlag.h"
#include "data/UserData.h"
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
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/Collectable.h"
#include "level/CollectableJobs.h"
#include "level/LevelController.h"

namespace {

using Enums::LaneObjectType;
using Brisko::UserDataHandling::IntValueFlag;
// Records 0 to 47 of the block template are coins and record 48 is the power-up, so BM_CoinPickup
// can walk the first kCoins slots and meet coins only.
constexpr int32_t kCoins = 48;
constexpr const char* kFolder = "Prefabs/LaneObjects/Collectables/";

// One hand-built level shared by the three cases through TheWorld. It owns the block template,
// which the promise and the block refer to by plain pointer, so the template has to live as long
// as they do.
struct World {
    // Set at the very end of Build. An early return leaves it false, which the cases report as
    // "content not packed"; the next call of TheWorld then tries Build again.
    bool ready = false;
    engine::AssetBundle* bundle = nullptr;
    ResLoad* loader = nullptr;
    LevelController* level = nullptr;
    engine::GameObject* coin = nullptr;
    Block* block = nullptr;
    std::unique_ptr<BlockTemplate> blockTemplate;
    std::shared_ptr<BlockPromise> promise;
    engine::GameObject* holder = nullptr;

    engine::GameObject* Model(LaneObjectType type, const char* index) {
        return bundle->LoadAsset<engine::GameObject>(std::string(kFolder) + std::string(engine::EnumName(type)) + "/" + index + ".prefab");
    }

    // Fills the pool up front with `stock` instances, so that a placement can take its
    // collectables from stock. The pool is filed under the numeric value of its type.
    void AddPool(LaneObjectType type, int32_t stock) {
        engine::GameObject* model = Model(type, "01");
        auto pool = std::make_shared<Brisko::Base::ObjectPool>(model->transform(), std::string(engine::EnumName(type)), stock);
        for (int32_t i = 0; i < stock; ++i) pool->AddItemToPool(true);
        level->DictObjectPools->Add(static_cast<int16_t>(type), pool);
    }

    // New pools in place of the old ones (whose instances go with them).
    void MakePools() {
        level->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<Brisko::Base::ObjectPool>>>(10);
        // 64 coins for a block that needs 48: 16 stay in the pool while a block is placed.
        AddPool(LaneObjectType::Collectable_Coin, kCoins + 16);
        for (LaneObjectType type : {LaneObjectType::Collectable_Magnet, LaneObjectType::Collectable_DoubleCoins,
                                    LaneObjectType::Collectable_Pogostick, LaneObjectType::Collectable_FirstPerson,
                                    LaneObjectType::Collectable_SuperHero})
            AddPool(type, 2);
    }

    // Every case starts on fresh pools: what an earlier case took, returned and reordered does not change
    // its median.
    void FreshPools() {
        // The order matters: the block's collectables go back while the pools they came from still
        // exist, then the pools are replaced, and the frame that follows runs before the case
        // starts its timing.
        block->ReturnCollectablesToPool(false);
        MakePools();
        engine::Engine::Step();
    }

    // Builds in order of dependence: engine, bundle, loader, user data, level controller, pools,
    // then the block. The pools hang on the level, and the coin model also supplies the level's
    // coin materials.
    void Build() {
        bench_support::BootEngine();
        bundle = engine::AssetBundle::LoadFromFile(bench_support::PackedResources());
        if (bundle == nullptr) return;
        coin = Model(LaneObjectType::Collectable_Coin, "01");
        engine::GameObject* powerUp = Model(LaneObjectType::Collectable_PowerUp, "01");
        if (coin == nullptr || powerUp == nullptr) return;
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        loader->GeneralConfigs = bundle->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
        loader->laneObjectInfoAsset = bundle->LoadAsset<LaneObjectInfoAsset>("XFiles/LaneObjectInfo.asset");
        // The model array of the power-up type must have at least one entry, because its first
        // entry is overwritten with the packed power-up prefab.
        auto models = loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(LaneObjectType::Collectable_PowerUp));
        if (!models || models->empty()) return;
        (*models)[0] = powerUp;
        DataHandler* data = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        // Unlocks the same five power-ups that MakePools stocks, so whichever of them is drawn has
        // a pool to come from. A power-up added to one list belongs in the other too.
        for (IntValueFlag f : {IntValueFlag::PowerUp_DoubleCoins_Unlocked, IntValueFlag::PowerUp_Magnet_Unlocked,
                               IntValueFlag::PowerUp_Pogostick_Unlocked, IntValueFlag::PowerUp_FirstPerson_Unlocked,
                               IntValueFlag::PowerUp_SuperHero_Unlocked})
            data->userData()->setIntFlag(f, true);

        engine::GameObject* levelObject = engine::GameObject::Create("LevelController");
        // Deactivated before the component is added, to keep the controller's own start-up from
        // running; the instance, generators, pools and materials are set by hand below instead.
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelController>();
        LevelController::instance(level);
        // Fixed seeds, 42 for the first generator, 43 for the second and so on, make the draws
        // repeat from one run of the program to the next. FreshPools does not seed them again.
        for (size_t i = 0; i < level->randGens.size(); ++i) level->randGens[i] = std::make_unique<engine::MT19937>(42u + static_cast<uint32_t>(i));
        MakePools();
        engine::Renderer* renderer = coin->transform()->GetChild(0)->GetComponent<engine::Renderer>();
        level->CoinMaterial = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
        level->CoinMaterial10x = level->CoinMaterial;

        blockTemplate = std::make_unique<BlockTemplate>();
        blockTemplate->BlockLength = 10;
        blockTemplate->LaneCount = 3;
        blockTemplate->Site = Enums::Site::Zodirozo_Zoredev;
        for (int32_t i = 0; i < kCoins; ++i) {
            BlockInfo::LaneObject r;
            r.ObjectType = LaneObjectType::Collectable_Coin;
            // Lanes cycle through -1, 0, 1: record 0 lies in lane -1, record 2 in lane 1, record 3
            // in lane -1 again, which gives 16 coins a lane. With z = 1 + i the coins stand one
            // unit apart, from 1 to 48.
            r.Lane = static_cast<Enums::LANE>(i % 3 - 1);
            r.Width = 1;
            r.Position.z = 1.0f + static_cast<float>(i);
            blockTemplate->LaneObjects.push_back(r);
        }
        BlockInfo::LaneObject p;
        p.ObjectType = LaneObjectType::Collectable_PowerUp;
        // Two units past the last coin, which lies at z = 48.
        p.Position.z = 50.0f;
        blockTemplate->LaneObjects.push_back(p);
        promise = std::make_shared<BlockPromise>(blockTemplate.get());
        engine::GameObject* blockObject = engine::GameObject::Create("Block");
        block = blockObject->AddComponent<Block>();
        block->MyBlockTemplate = blockTemplate.get();
        block->MyStatus = Enums::ObjectStatus::Active;
        // One empty slot for each record, 49 in all. A slot has the index of its record, which
        // BM_CoinPickup relies on.
        block->MyLaneObjects.assign(blockTemplate->LaneObjects.size(), nullptr);
        holder = engine::GameObject::Create("LaneObjects");
        holder->transform()->SetParent(blockObject->transform(), false);
        block->LaneObjectsHolder = holder->transform();
        // Promise and block refer to each other: the job is given only the promise and reaches the
        // block through it.
        promise->Block = block;
        block->MyBlockPromise = promise;
        Gval::PlayerTransform = engine::GameObject::Create("Player")->transform();
        engine::Engine::Step();
        ready = true;
    }

    // Runs one whole placement on the calling thread. The block's earlier collectables must have
    // been returned first, as the callers do.
    void Place() {
        // Both bounds go back to minus infinity before each placement, so that a limit left by an
        // earlier one does not carry over to the power-up of this one.
        for (auto& limit : level->PowerupSpawnLimits) limit = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
        JobQueueJobs::Block_CreateCollectables job(promise, false);
        job.SetRandomIndex(1);
        // The job works in steps and asks to be called again until it is through; looping here
        // puts all its steps into one measured placement.
        while (job.Update(nullptr) == JobQueue::UPDATE_STATUS::CallAgain) {
        }
    }
};

// The library may call a case several times while it settles the number of iterations. Each call
// comes through here before its timed loop, so each starts on fresh pools, while the costly Build
// is done once.
World& TheWorld() {
    static World world;
    if (!world.ready) world.Build();
    else world.FreshPools();
    return world;
}

void BM_CreateCollectables(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    for (auto _ : state) {
        w.Place();
        benchmark::DoNotOptimize(w.block->CountRegularCoins);
        // Without this return the second placement would find only 16 of its 48 coins in the pool.
        // The frame step belongs to the clearing up and stays out of the timing as well.
        state.PauseTiming();
        w.block->ReturnCollectablesToPool(false);
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateCollectables)->Unit(benchmark::kMicrosecond);

void BM_InstantiateCoins(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    std::vector<engine::GameObject*> made;
    // Reserved once, and clear() keeps the capacity, so the vector does not grow inside the timed
    // part.
    made.reserve(kCoins);
    for (auto _ : state) {
        for (int32_t i = 0; i < kCoins; ++i) {
            made.push_back(engine::InstantiateLocal(w.coin, w.holder->transform(), engine::Vector3(0.0f, 0.0f, static_cast<float>(i)),
                                                    engine::Quaternion::identity()));
        }
        benchmark::DoNotOptimize(made.back());
        state.PauseTiming();
        // Destroyed at once and not at the end of a frame, so the holder is empty again before the
        // next 48 copies are timed.
        for (engine::GameObject* copy : made) engine::Object::DestroyImmediate(copy);
        made.clear();
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCoins)->Unit(benchmark::kMicrosecond);

void BM_CoinPickup(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("content not packed");
        return;
    }
    w.Place();
    size_t next = 0;
    for (auto _ : state) {
        // One iteration is one pickup, so a placed block lasts 48 of them. The 49th iteration
        // finds next at 48, refills the block with the clock paused and starts again at slot 0;
        // the power-up in slot 48 is not collected.
        if (next == kCoins) {
            state.PauseTiming();
            w.block->ReturnCollectablesToPool(false);
            // A frame between rounds, as in play: what the pickups started (HUD flights, tweens) runs and ends.
            engine::Engine::Step();
            w.Place();
            next = 0;
            state.ResumeTiming();
        }
        LaneObject* lane = w.block->MyLaneObjects[next++].get();
        // An empty slot, or one without a Collectable, is passed over but still counts as an
        // iteration.
        if (Collectable* collectable = lane != nullptr ? lane->GetComponent<Collectable>() : nullptr) collectable->CollectedByPlayer();
    }
}
BENCHMARK(BM_CoinPickup)->Unit(benchmark::kNanosecond);

}  // namespace
