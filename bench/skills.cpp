// The skill executer's frame with five timed power-ups running (magnet, double coins, pogo stick, first
// person, super powers) over a live list of 1,000 pooled coins, against a bare walk of that list that
// reads each coin's position. The coins lie from 100 units behind the runner to 400 ahead; the runner
// stands, so after the warm-up double coins has split the coins within its range and waits for the next
// one ahead, and the magnet pulls one coin a frame. A second variant has every coin doubled already, so
// that double coins walks the whole list every frame (its worst case short of the 10,000 bound). The
// frame counter is advanced by hand, as the main object does each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BaselineRatios.h"
#include "assets/AsyncLoad.h"
#include "assets/AsyncLoadQueue.h"
#include "assets/ObjectPool.h"
#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/skills/PowerUps.h"
#include "characters/skills/SkillExecuter.h"
#include "app/GameRegistration.h"
#include "core/MainBase.h"
#include "core/SmallDictionary.h"
#include "data/DataHandler.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::MainBase;
using Brisko::Base::ObjectPool;

namespace {

constexpr int kCoins = 1000;

struct World {
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<GeneralAssetsSettings> settings;
    std::shared_ptr<CharacterInfoAsset> characters;
    std::shared_ptr<LaneObjectInfoAsset> laneObjects;
    std::vector<std::shared_ptr<Brisko::Skills::GameSkill>> skills;
    std::vector<std::shared_ptr<ItemAsset>> items;
    std::shared_ptr<ObjectPool> pool;
    SkillExecuter* executer = nullptr;
    LevelController* level = nullptr;
};

template <class T>
void AddPowerUp(World& w, GLOBALTYPE type, Brisko::Base::SKILLTYPE skillType) {
    auto skill = engine::ScriptableObject::CreateInstance<T>();
    skill->skillType = skillType;
    auto item = engine::ScriptableObject::CreateInstance<ItemAsset>();
    item->globalType = type;
    Brisko::Skills::SkillGroup& group = item->SkillGroups.emplace_back();
    group.Action = Brisko::Base::ITEMACTION::OnActivate;
    group.Skills.push_back(skill.get());
    w.executer->ActivateNewItemAssetSkills(item.get(), Brisko::Base::ITEMACTION::OnActivate, nullptr, std::nullopt,
                                           Brisko::Skills::SkillData::None);
    w.skills.push_back(skill);
    w.items.push_back(item);
}

void Frame(World& w) {
    auto counter = static_cast<uint8_t>(MainBase::byteFrameCounter + 1);
    MainBase::byteFrameCounter = static_cast<uint8_t>((counter & 127) + (counter >> 7));
    w.executer->Update();
}

std::unique_ptr<World> Build(bool allDoubled) {
    engine::Engine::Reset();
    RegisterGameComponents();
    auto w = std::make_unique<World>();
    w->tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
    w->settings = engine::ScriptableObject::CreateInstance<GeneralAssetsSettings>();
    w->settings->BundleResourcesPaths = {"", ""};
    ResLoad* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    loader->enabled(false);
    loader->GeneralConfigs = w->tuning.get();
    loader->generalAssetsSettings = w->settings.get();
    w->laneObjects = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
    // The table is indexed by the type's value.
    const auto magnetIndex = static_cast<size_t>(Enums::LaneObjectType::Collectable_Magnet3D);
    w->laneObjects->infos.resize(magnetIndex + 1);
    w->laneObjects->infos[magnetIndex] = {Enums::LaneObjectType::Collectable_Magnet3D, Enums::LaneObjectAssetType::Collectable, false};
    loader->laneObjectInfoAsset = w->laneObjects.get();

    // The magnet's model, as a finished load.
    ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
    engine::GameObject* model = engine::GameObject::Create("Collectable_Magnet3D");
    model->SetActive(false);
    engine::GameObject::Create("Magnet")->transform()->SetParent(model->transform(), false);
    const std::string path =
        loader->GetLaneObjectPath(Enums::Site::None, Enums::LaneObjectType::Collectable_Magnet3D, false, 0) + ".prefab";
    auto load = std::make_shared<AsyncLoad>(path, 1);
    load->asset = model;
    load->started = 2;
    ResLoadBase::asyncLoadQueue->asyncLoadCache[{AsyncLoad::PathHash(path), path}] = load;

    engine::GameObject* levelObject = engine::GameObject::Create("LevelController");
    levelObject->SetActive(false);
    w->level = levelObject->AddComponent<LevelController>();
    LevelController::instance(w->level);
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    runner->SetActive(false);
    auto* hub = runner->AddComponent<MainCharacterController>();
    w->level->MainCharacterController = hub;
    hub->BackpackBone = engine::GameObject::Create("Backpack")->transform();

    engine::GameObject* prefab = engine::GameObject::Create("Coin");
    prefab->SetActive(false);
    prefab->AddComponent<LaneObject>();
    prefab->AddComponent<Collectable>();
    w->pool = std::make_shared<ObjectPool>(prefab->transform(), "coins", 2 * kCoins);
    // Stock for the placed coins and for the ones double coins makes.
    for (int i = 0; i < 2 * kCoins; ++i) w->pool->AddItemToPool(true);
    w->level->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<ObjectPool>>>(4);
    w->level->DictObjectPools->Add(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin), w->pool);
    engine::GameObject* blockObject = engine::GameObject::Create("Block");
    blockObject->SetActive(false);
    Block* block = blockObject->AddComponent<Block>();
    for (int i = 0; i < kCoins; ++i) {
        ObjectPool::ObjectPoolItem* item = w->pool->TakeItem(true);
        engine::Transform* coin = item->GetTransform();
        coin->SetParent(blockObject->transform(), false);
        coin->position(engine::Vector3(static_cast<float>(i % 3 - 1), 0.0f, -100.0f + 0.5f * static_cast<float>(i)));
        auto* lane = coin->GetComponent<LaneObject>();
        lane->MyBlock = block;
        lane->MyPoolItem = item;
        lane->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(coin);
        coin->GetComponent<Collectable>()->Doubled = allDoubled;
        item->FixPositionInPool();
    }

    // The selected character's power-ups last as long as the benchmark.
    w->characters = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
    CharacterInfoAsset::CharacterInfo& tibbo = w->characters->Characters.emplace_back();
    for (GLOBALTYPE type : {GLOBALTYPE::Skill_Magnet, GLOBALTYPE::Skill_DoubleCoins, GLOBALTYPE::Skill_Pogostick,
                            GLOBALTYPE::Skill_FirstPerson, GLOBALTYPE::Skill_SuperPowers}) {
        CharacterInfoAsset::CharacterPowerUps& entry = tibbo.PowerUps.emplace_back();
        entry.PowerUp = type;
        entry.PowerUpSaveValue = Brisko::UserDataHandling::IntValues::Tibbo_MagnetLevel;
        entry.PowerUpLevels.push_back({0, 1e9f});
    }
    loader->characterInfoAsset = w->characters.get();
    engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>()->SelectedCharacter(Enums::Character::Tibbo);

    w->executer = engine::GameObject::Create("SkillExecuter")->AddComponent<SkillExecuter>();
    AddPowerUp<Brisko::Skills::MagnetSkill>(*w, GLOBALTYPE::Skill_Magnet, Brisko::Base::SKILLTYPE::Magnet);
    AddPowerUp<Brisko::Skills::DoubleCoinsSkill>(*w, GLOBALTYPE::Skill_DoubleCoins, Brisko::Base::SKILLTYPE::DoubleCoins);
    AddPowerUp<Brisko::Skills::PogostickSkill>(*w, GLOBALTYPE::Skill_Pogostick, Brisko::Base::SKILLTYPE::Pogostick);
    AddPowerUp<Brisko::Skills::FirstPersonSkill>(*w, GLOBALTYPE::Skill_FirstPerson, Brisko::Base::SKILLTYPE::FirstPerson);
    AddPowerUp<Brisko::Skills::SuperPowersSkill>(*w, GLOBALTYPE::Skill_SuperPowers, Brisko::Base::SKILLTYPE::SuperPowers);
    // Until double coins has split every coin within its range and waits for the next one ahead.
    for (int i = 0; i < 2000; ++i) Frame(*w);
    return w;
}

void BM_SkillFrame(benchmark::State& state) {
    std::unique_ptr<World> w = Build(state.range(0) != 0);
    if (w->executer->itemAssetActivations.size() != 5) state.SkipWithError("a power-up ended");
    for (auto _ : state) Frame(*w);
    state.counters["running"] = static_cast<double>(w->executer->itemAssetActivations.size());
    w->executer->KillAllSkills();
    ResLoadBase::asyncLoadQueue.reset();
    LevelController::instance(nullptr);
}
// 0: the coins ahead are single (double coins has split those within range and waits for the next);
// 1: every coin is already doubled, so double coins walks the whole list each frame.
BENCHMARK(BM_SkillFrame)->Arg(0)->Arg(1);

void BM_BareCoinWalk(benchmark::State& state) {
    std::unique_ptr<World> w = Build(true);
    w->executer->KillAllSkills();
    for (auto _ : state) {
        float sum = 0.0f;
        for (ObjectPool::Node* node = w->pool->AliveObjects.First(); node != nullptr; node = node->Next) {
            sum += node->Value->GetTransform()->position().z;
        }
        benchmark::DoNotOptimize(sum);
    }
    ResLoadBase::asyncLoadQueue.reset();
    LevelController::instance(nullptr);
}
BENCHMARK(BM_BareCoinWalk);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::BaselineRatioReporter reporter({{"skill frame / bare walk", "BM_SkillFrame/0", "BM_BareCoinWalk"},
                                           {"skill frame, all doubled / bare walk", "BM_SkillFrame/1", "BM_BareCoinWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
