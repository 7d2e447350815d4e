// The timed power-ups, headless: a hand-made coin pool on one block, a runner stand-in moved by the test,
// the selected character's saved power-up levels and the run bonus.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AsyncLoad.h"
#include "assets/AsyncLoadQueue.h"
#include "assets/ObjectPool.h"
#include "data/GeneralAssetsSettings.h"
#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/skills/PowerUps.h"
#include "characters/skills/SkillTestFixture.h"
#include "core/RuntimeStatistics.h"
#include "core/SmallDictionary.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/vcam/VirtualCamera.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"
#include "support/CountingAllocator.h"
#include "support/LaneObjectInfos.h"

namespace skills_test {
namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::ObjectPool;
using Brisko::Skills::DoubleCoinsSkill;
using Brisko::Skills::FirstPersonSkill;
using Brisko::Skills::GameSkill;
using Brisko::Skills::MagnetSkill;
using Brisko::Skills::PogostickSkill;
using Brisko::Skills::SuperHeroSkill;
using Brisko::Skills::SuperPowersSkill;
using Brisko::UserDataHandling::IntValues;
using engine::Vector3;

// Runs the timed power-ups against a scene built by hand, without a running level. SetUp wires the
// tuning, roster, save data, level, runner and camera, then makes one item per power-up; Collect
// starts such an item the way a pickup does, and Frames or Run lets time pass. Results are read
// from the skills' static flags, from Elapsed and from the executer's list of activations. Because
// flags and registries are static, TearDown has to end the skills and clear what was registered.
// Tests that need coins call MakeCoins before they collect.
class PowerUpTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // Short, round numbers that the expected values below are worked out from: a pull range of
        // 30, a doubling range of 20 and a slide speed of 4.
        tuning_->MagnetPullRange = 30.0f;
        tuning_->DoubleCoinsMaxDistance = 20.0f;
        tuning_->DoubleCoinsSpawnAnimationSpeed = 4.0f;

        characters_ = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
        // Tibbo has to be the first row, since a character's value picks its row: the variant
        // added next is reached as 2 and the one without power-ups as 3.
        CharacterInfoAsset::CharacterInfo& tibbo = characters_->Characters.emplace_back();
        tibbo.Character = Enums::Character::Tibbo;
        const struct {
            GLOBALTYPE type;
            IntValues slot;
        } powerUps[] = {
            {GLOBALTYPE::Skill_Magnet, IntValues::Tibbo_MagnetLevel},
            {GLOBALTYPE::Skill_DoubleCoins, IntValues::Tibbo_DoubleCoinsLevel},
            {GLOBALTYPE::Skill_Pogostick, IntValues::Tibbo_PogostickLevel},
            {GLOBALTYPE::Skill_FirstPerson, IntValues::Tibbo_FirstPersonLevel},
            {GLOBALTYPE::Skill_SuperPowers, IntValues::Tibbo_SuperPowersLevel},
        };
        for (const auto& p : powerUps) {
            CharacterInfoAsset::CharacterPowerUps& entry = tibbo.PowerUps.emplace_back();
            entry.PowerUp = p.type;
            entry.PowerUpSaveValue = p.slot;
            // Only the magnet entry names its collectable, so a look-up by any other collectable
            // type finds no entry.
            if (p.type == GLOBALTYPE::Skill_Magnet) entry.CollectableType = Enums::LaneObjectType::Collectable_Magnet;
            // Levels 0 to 3 last 10, 12, 14 and 16 seconds; the duration test reads its expected
            // values from this table.
            for (float seconds : {10.0f, 12.0f, 14.0f, 16.0f}) entry.PowerUpLevels.push_back({0, seconds});
        }
        // A variant of the first character, and a character without power-ups.
        characters_->Characters.emplace_back().CopyValuesFrom = Enums::Character::Tibbo;
        characters_->Characters.emplace_back();

        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // The registry is only a holder of assets here, so its own per-frame work is switched off.
        loader_->enabled(false);
        loader_->GeneralConfigs = tuning_.get();
        loader_->characterInfoAsset = characters_.get();
        // Errors go to the error log (not the crash reporter), as the game's features asset says.
        features_ = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        // The object is inactive while the component is added, so the features asset is already
        // set when Settings becomes active.
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features_.get();
        settingsObject->SetActive(true);
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        data_->SelectedCharacter(Enums::Character::Tibbo);

        engine::GameObject* levelObject = engine::GameObject::Create("LevelController");
        // The level controller stays inactive for the whole test and is registered by hand on the
        // line below; the tests only use the fields filled in here.
        levelObject->SetActive(false);
        level_ = levelObject->AddComponent<LevelController>();
        LevelController::instance(level_);
        coinMaterial_ = std::make_shared<engine::Material>(nullptr);
        defaultTexture_ = std::make_shared<engine::Texture2D>(1, 1, "coin");
        gogglesTexture_ = std::make_shared<engine::Texture2D>(1, 1, "goggles");
        // The material starts with the default texture, so a test can tell the goggles' swap and
        // its reversal apart by pointer.
        coinMaterial_->mainTexture(defaultTexture_.get());
        level_->CoinMaterial = coinMaterial_.get();
        level_->DefaultCoinTex = defaultTexture_.get();
        level_->FirstPersonCoinTexture = gogglesTexture_.get();

        engine::GameObject* runnerObject = engine::GameObject::Create("Runner");
        // The runner never becomes active, so nothing but the tests moves it.
        runnerObject->SetActive(false);
        hub_ = runnerObject->AddComponent<MainCharacterController>();
        level_->MainCharacterController = hub_;
        runner_ = runnerObject->transform();

        engine::GameObject* cameraObject = engine::GameObject::Create("CameraController");
        cameras_ = cameraObject->AddComponent<CameraController>();
        cameras_->mainCamera = cameraObject->AddComponent<engine::Camera>();
        // Depth is the value the goggles must restore; they switch the camera to Color while they
        // run.
        cameras_->mainCamera->clearFlags(engine::CameraClearFlags::Depth);

        // Each power-up becomes an item with one OnActivate group holding one skill. The map keeps
        // raw pointers, so items_ and ownedSkills_ must hold on to the assets for as long as the
        // map is used.
        for (auto [type, skill] : {std::pair{GLOBALTYPE::Skill_Magnet, Make<MagnetSkill>()},
                                   std::pair{GLOBALTYPE::Skill_DoubleCoins, Make<DoubleCoinsSkill>()},
                                   std::pair{GLOBALTYPE::Skill_Pogostick, Make<PogostickSkill>()},
                                   std::pair{GLOBALTYPE::Skill_FirstPerson, Make<FirstPersonSkill>()},
                                   std::pair{GLOBALTYPE::Skill_SuperPowers, Make<SuperPowersSkill>()},
                                   std::pair{GLOBALTYPE::Skill_SuperHero, Make<SuperHeroSkill>()}}) {
            auto item = engine::ScriptableObject::CreateInstance<ItemAsset>();
            item->name(std::string(engine::EnumName(type)));
            item->globalType = type;
            Brisko::Skills::SkillGroup& group = item->SkillGroups.emplace_back();
            group.Action = Brisko::Base::ITEMACTION::OnActivate;
            group.Skills.push_back(skill);
            items_.push_back(item);
            powerUps_[type] = {item.get(), skill};
        }
        // The magnet can't start without its model, so a finished load is supplied for every test;
        // one test takes it away again.
        ProvideMagnetModel();
        log.clear();
    }

    void TearDown() override {
        // Skills are ended while the level is still registered, because ending the goggles gives
        // the level's coin material its texture back. It also clears the static flags, which would
        // otherwise carry over into the next test.
        executer_->KillAllSkills();
        LevelController::instance(nullptr);
        ResLoadBase::asyncLoadQueue.reset();
        SkillTest::TearDown();
    }

    // The magnet's model as a finished load of its lane-object template, and a backpack bone on the runner.
    engine::GameObject* ProvideMagnetModel() {
        // The settings and lane-object info go into the registry first, because GetLaneObjectPath
        // is asked for the model's path further down.
        settings_ = engine::ScriptableObject::CreateInstance<GeneralAssetsSettings>();
        settings_->BundleResourcesPaths = {"", ""};
        loader_->generalAssetsSettings = settings_.get();
        laneObjects_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        test_support::SetLaneObjectInfo(*laneObjects_, Enums::LaneObjectType::Collectable_Magnet3D,
                                        Enums::LaneObjectAssetType::Collectable);
        loader_->laneObjectInfoAsset = laneObjects_.get();
        ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
        engine::GameObject* model = engine::GameObject::Create("Collectable_Magnet3D");
        model->SetActive(false);
        engine::GameObject::Create("Magnet")->transform()->SetParent(model->transform(), false);
        // The path is taken from the registry and not written out, so the cache entry follows any
        // change in how paths are made.
        const std::string path =
            loader_->GetLaneObjectPath(Enums::Site::None, Enums::LaneObjectType::Collectable_Magnet3D, false, 0) + ".prefab";
        auto load = std::make_shared<AsyncLoad>(path, 1);
        load->asset = model;
        load->started = 2;
        // The key holds both the hash and the path itself, and must be made from the same string,
        // suffix included, as the load.
        ResLoadBase::asyncLoadQueue->asyncLoadCache[{AsyncLoad::PathHash(path), path}] = load;
        engine::GameObject* bone = engine::GameObject::Create("Backpack");
        bone->transform()->SetParent(runner_, false);
        // The magnet model is hung on this bone, and a test counts its children to see the model
        // come and go.
        hub_->BackpackBone = bone->transform();
        return model;
    }

    template <class T>
    GameSkill* Make() {
        // The skill is returned as a raw pointer, so ownedSkills_ keeps the reference that holds
        // it alive.
        auto skill = engine::ScriptableObject::CreateInstance<T>();
        ownedSkills_.push_back(skill);
        return skill.get();
    }

    ItemAsset* ItemOf(GLOBALTYPE type) { return powerUps_[type].first; }
    GameSkill* SkillOf(GLOBALTYPE type) { return powerUps_[type].second; }
    void Collect(GLOBALTYPE type) { Collectable::ExecuteItemAssetSkills(ItemOf(type)); }

    // A coin pool on one block; coins are placed at the given world positions in order of z.
    // withFace: the coins have a mesh renderer (a coin shows, and keeps as its override, the material set on it).
    void MakeCoins(const std::vector<Vector3>& positions, int32_t stock = 0, bool withFace = false) {
        // Callers list positions by rising z, because the magnet ends its walk at the first coin
        // ahead that is out of range. The prefab is inactive and serves only as the template the
        // pool copies.
        engine::GameObject* prefab = engine::GameObject::Create("Coin");
        prefab->SetActive(false);
        prefab->AddComponent<LaneObject>();
        prefab->AddComponent<Collectable>()->CollectableType = Enums::LaneObjectType::Collectable_Coin;
        if (withFace) {
            engine::GameObject* face = engine::GameObject::Create("Face");
            face->transform()->SetParent(prefab->transform(), false);
            face->AddComponent<engine::MeshRenderer>();
        }
        pool_ = std::make_shared<ObjectPool>(prefab->transform(), "coins", 16);
        // Stock made ahead of time lets later doubling take parked coins, so no object has to be
        // created during a counted frame.
        for (int32_t i = 0; i < stock; ++i) pool_->AddItemToPool(true);
        // Doubling finds the pool through the level, under the coin's lane-object type.
        level_->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<ObjectPool>>>(4);
        level_->DictObjectPools->Add(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin), pool_);
        engine::GameObject* blockObject = engine::GameObject::Create("Block");
        blockObject->SetActive(false);
        block_ = blockObject->AddComponent<Block>();
        coins_.clear();
        for (const Vector3& p : positions) {
            ObjectPool::ObjectPoolItem* item = pool_->TakeItem(true);
            engine::Transform* coin = item->GetTransform();
            coin->SetParent(blockObject->transform(), false);
            // The world position is set after parenting; the block stands at the origin, so local
            // and world positions agree in the checks.
            coin->position(p);
            auto* lane = coin->GetComponent<LaneObject>();
            lane->MyBlock = block_;
            lane->MyPoolItem = item;
            // Called only once the coin is in its final place, so the pool sees the position it
            // has to order by.
            item->FixPositionInPool();
            coins_.push_back(coin);
        }
    }

    // Flights started per coin (a coin's mover is made by its first flight), in the order the coins were made.
    std::vector<int32_t> Pulls() const {
        // Each entry is 0 or 1: it tells whether the coin has a mover yet, so a second flight of
        // the same coin does not raise it.
        std::vector<int32_t> counts;
        for (engine::Transform* coin : coins_) {
            const LaneObject* lane = coin->GetComponent<LaneObject>();
            counts.push_back(lane->moveTowardsTarget ? 1 : 0);
        }
        return counts;
    }

    void Run(int frames, float metresPerFrame) {
        for (int i = 0; i < frames; ++i) {
            // The runner moves before the frame, so the skills see the new position in that same
            // frame.
            runner_->position(runner_->position() + Vector3(0.0f, 0.0f, metresPerFrame));
            Frames(1);
        }
    }

    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<GeneralAssetsSettings> settings_;
    std::shared_ptr<FeatureOnOff> features_;
    std::shared_ptr<LaneObjectInfoAsset> laneObjects_;
    std::shared_ptr<CharacterInfoAsset> characters_;
    ResLoad* loader_ = nullptr;
    DataHandler* data_ = nullptr;
    LevelController* level_ = nullptr;
    MainCharacterController* hub_ = nullptr;
    engine::Transform* runner_ = nullptr;
    CameraController* cameras_ = nullptr;
    std::shared_ptr<engine::Material> coinMaterial_;
    std::shared_ptr<engine::Texture2D> defaultTexture_;
    std::shared_ptr<engine::Texture2D> gogglesTexture_;
    std::shared_ptr<ObjectPool> pool_;
    Block* block_ = nullptr;
    std::vector<engine::Transform*> coins_;
    std::vector<std::shared_ptr<GameSkill>> ownedSkills_;
    std::map<GLOBALTYPE, std::pair<ItemAsset*, GameSkill*>> powerUps_;
};

// The duration is the table entry for the saved level, with the level held inside the table, times
// the run bonus when it belongs to this power-up. Level 1 with the magnet's bonus gives 12 x 1.5 =
// 18 seconds, while the high-jump bonus leaves 12. Each case must end fully before the next, since
// all of them reuse one magnet asset.
TEST_F(PowerUpTest, TheDurationIsTheSavedLevelsTimesTheMatchingRunBonusAndAMissingPowerUpLastsItsStartFrames) {
    struct Case {
        const char* name;
        Enums::Character character;
        int32_t level;
        Enums::RunBonusType bonus;
        float expected;
    };
    const Case cases[] = {
        {"level 0", Enums::Character::Tibbo, 0, Enums::RunBonusType::None, 10.0f},
        {"level 2", Enums::Character::Tibbo, 2, Enums::RunBonusType::None, 14.0f},
        {"the last level", Enums::Character::Tibbo, 3, Enums::RunBonusType::None, 16.0f},
        {"a saved level past the table reads the last", Enums::Character::Tibbo, 9, Enums::RunBonusType::None, 16.0f},
        {"a negative saved level reads level 0", Enums::Character::Tibbo, -4, Enums::RunBonusType::None, 10.0f},
        {"the magnet's bonus", Enums::Character::Tibbo, 1, Enums::RunBonusType::MagnetDuration, 18.0f},
        {"another power-up's bonus", Enums::Character::Tibbo, 1, Enums::RunBonusType::HighJumpDuration, 12.0f},
        {"a variant reads its base character", static_cast<Enums::Character>(2), 2, Enums::RunBonusType::None, 14.0f},
        {"a character without the power-up", static_cast<Enums::Character>(3), 2, Enums::RunBonusType::None, 0.0f},
    };
    auto* magnet = static_cast<MagnetSkill*>(SkillOf(GLOBALTYPE::Skill_Magnet));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_->SelectedCharacter(c.character);
        data_->userData()->setInt(IntValues::Tibbo_MagnetLevel, c.level);
        main_->RuntimeStatisticsValues->CurrentRunBonus = {c.bonus, 1.5f};
        Collect(GLOBALTYPE::Skill_Magnet);
        EXPECT_FLOAT_EQ(magnet->Duration, c.expected);
        EXPECT_TRUE(MagnetSkill::MagnetActive);
        // Without a duration the power-up ends right after its start frames; its end undoes the start.
        const int frames = c.expected > 0.0f ? static_cast<int>(std::ceil(c.expected * 60.0f)) + 4 : 4;
        Frames(frames);
        EXPECT_FALSE(MagnetSkill::MagnetActive) << "after " << frames << " frames";
        EXPECT_EQ(magnet->Elapsed, 0.0f);
        // The skill ends first and its activation leaves the list a frame later, so the emptiness
        // check waits one more frame.
        Frames(1);
        EXPECT_TRUE(executer_->itemAssetActivations.empty());
    }
    data_->userData()->setInt(IntValues::Tibbo_MagnetLevel, 3);
    const auto variant = static_cast<Enums::Character>(2);
    // The level was saved in Tibbo's slot only; the variant reads it through the character it
    // copies from, by power-up type and by collectable type alike.
    EXPECT_EQ(data_->GetCharacterPowerUpLevel(variant, GLOBALTYPE::Skill_Magnet), 3);
    EXPECT_EQ(data_->GetCharacterPowerUpLevel(variant, Enums::LaneObjectType::Collectable_Magnet), 3);
    EXPECT_EQ(data_->GetPowerUpLevelWithSaveIntValue(IntValues::None), 0);
    // One line so far, so the timed case for the character without power-ups did not log this
    // message; a failed look-up answers 0 and adds one line each time.
    EXPECT_EQ(log.count(engine::LogType::Error, "Something went wrong. Character or powerup was not found. None"), 1);
    EXPECT_EQ(data_->GetCharacterPowerUpLevel(Enums::Character::Tibbo, Enums::LaneObjectType::Collectable_Pogostick), 0)
        << "no entry with that collectable";
    EXPECT_EQ(log.count(engine::LogType::Error, "Something went wrong. Character or powerup was not found. None"), 2);
}

TEST_F(PowerUpTest, EachPowerUpSetsItsFlagWhileItRunsAndACollectWhileItRunsRestartsItsTime) {
    struct Case {
        GLOBALTYPE type;
        bool* flag;
    };
    const Case cases[] = {
        {GLOBALTYPE::Skill_Magnet, &MagnetSkill::MagnetActive},
        {GLOBALTYPE::Skill_DoubleCoins, &DoubleCoinsSkill::DoubleCoinsActive},
        {GLOBALTYPE::Skill_Pogostick, &PogostickSkill::PogostickActive},
        {GLOBALTYPE::Skill_FirstPerson, &FirstPersonSkill::FirstPersonActive},
        {GLOBALTYPE::Skill_SuperPowers, &SuperPowersSkill::SuperPowersActive},
    };
    // No level is saved here, so every power-up lasts the 10 seconds of level 0, which is 600
    // frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.type)));
        GameSkill* skill = SkillOf(c.type);
        Collect(c.type);
        EXPECT_TRUE(*c.flag);
        Frames(300);
        EXPECT_NEAR(skill->Elapsed, 300.0f / 60.0f, 0.05f);
        Collect(c.type);
        // Collecting again resets the time of the running skill and does not queue a second run:
        // the flag has to survive to 300 + 590 frames, far past the first end at 600.
        EXPECT_EQ(skill->Elapsed, 0.0f) << "collected again: the full time starts over";
        EXPECT_EQ(executer_->itemAssetActivations.size(), 1u) << "and no second activation starts";
        // 590 frames after the restart the flag is still set, and 20 more take it past 600, which
        // leaves ten frames of slack on either side.
        Frames(10 * 60 - 10);
        EXPECT_TRUE(*c.flag);
        Frames(20);
        EXPECT_FALSE(*c.flag);
        Frames(1);
        EXPECT_TRUE(executer_->itemAssetActivations.empty());
    }
    // The coin material and camera are shared by all power-ups, so the checks after the loop also
    // show that no later skill disturbed what the goggles restored.
    EXPECT_EQ(coinMaterial_->mainTexture(), defaultTexture_.get()) << "the goggles gave the coins their texture back";
    EXPECT_EQ(cameras_->mainCamera->clearFlags(), engine::CameraClearFlags::Depth);
    // The superhero skill ends in the frame after its start.
    Collect(GLOBALTYPE::Skill_SuperHero);
    EXPECT_TRUE(SuperHeroSkill::SuperHeroActive);
    Frames(1);
    EXPECT_FALSE(SuperHeroSkill::SuperHeroActive);
}

TEST_F(PowerUpTest, ASecondActivationOfARunningPowerUpIsRefusedAndLeavesTheRunningOneAlone) {
    GameSkill* skill = SkillOf(GLOBALTYPE::Skill_Pogostick);
    Collect(GLOBALTYPE::Skill_Pogostick);
    Frames(60);
    const float elapsed = skill->Elapsed;
    // A second item activation of the same skill asset (as an item starting another item would make).
    Start(ItemOf(GLOBALTYPE::Skill_Pogostick));
    EXPECT_EQ(log.count(engine::LogType::Error, "Multiple pogostick skills"), 1);
    EXPECT_TRUE(PogostickSkill::PogostickActive);
    // Two frames let the refused activation leave the list; its end must not clear the flag or
    // reset the time, which belong to the first one.
    Frames(2);
    EXPECT_TRUE(PogostickSkill::PogostickActive);
    EXPECT_NEAR(skill->Elapsed, elapsed + 2.0f / 60.0f, 1e-4f) << "the running one's time is its own";
    EXPECT_EQ(executer_->itemAssetActivations.size(), 1u);
}

TEST_F(PowerUpTest, KillingAllSkillsAtASceneLoadClearsEveryFlagAndRestoresTheGoggles) {
    for (GLOBALTYPE type : {GLOBALTYPE::Skill_Magnet, GLOBALTYPE::Skill_DoubleCoins, GLOBALTYPE::Skill_Pogostick,
                            GLOBALTYPE::Skill_FirstPerson, GLOBALTYPE::Skill_SuperPowers, GLOBALTYPE::Skill_SuperHero}) {
        // All six start without a frame in between, so even the superhero skill, which lasts a
        // single frame, is still active when they are killed.
        Collect(type);
    }
    EXPECT_EQ(coinMaterial_->mainTexture(), gogglesTexture_.get());
    EXPECT_EQ(cameras_->mainCamera->clearFlags(), engine::CameraClearFlags::Color);
    // Clearing the run values ends every skill within the call: the flags, the list, the texture
    // and the camera are all checked without stepping a frame.
    main_->ClearRunValues();
    for (bool flag : {MagnetSkill::MagnetActive, DoubleCoinsSkill::DoubleCoinsActive, PogostickSkill::PogostickActive,
                      FirstPersonSkill::FirstPersonActive, SuperPowersSkill::SuperPowersActive,
                      SuperHeroSkill::SuperHeroActive}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
    EXPECT_EQ(coinMaterial_->mainTexture(), defaultTexture_.get());
    EXPECT_EQ(cameras_->mainCamera->clearFlags(), engine::CameraClearFlags::Depth);
    for (GLOBALTYPE type : {GLOBALTYPE::Skill_Magnet, GLOBALTYPE::Skill_FirstPerson}) EXPECT_EQ(SkillOf(type)->Elapsed, 0.0f);
}

TEST_F(PowerUpTest, WithoutItsModelTheMagnetEndsAtOnce) {
    // Resetting the queue drops the cached model along with it. The coin placed at z 5 would be
    // within the range of 30, so a pull here would mean the magnet ran anyway.
    ResLoadBase::asyncLoadQueue.reset();
    MakeCoins({{0, 0, 5}});
    Collect(GLOBALTYPE::Skill_Magnet);
    EXPECT_EQ(log.count(engine::LogType::Error, "Magnet3D not found"), 1);
    EXPECT_FALSE(MagnetSkill::MagnetActive);
    // The flag is already down, but the activation needs frames to leave the list.
    Frames(2);
    EXPECT_TRUE(executer_->itemAssetActivations.empty());
    EXPECT_EQ(Pulls(), (std::vector<int32_t>{0}));
}

// The magnet walks the coins in order and starts at most one flight per frame. The coin at -5 goes
// first, then the one at z 10, because x 3.5 is too far off the centre line and y 60 is beyond 30.
// The coin at z 40 ends the walk, so the one at 41 is never looked at.
TEST_F(PowerUpTest, TheMagnetPullsAtMostOneCoinPerFrameAndStopsItsWalkAtTheFirstCoinAheadOutOfRange) {
    // Range 30 around the runner at z 0: behind but in range, off the centre line, far above, in range,
    // out of range ahead, and one beyond it that the walk never reaches.
    MakeCoins({{0, 0, -5}, {3.5f, 0, 2}, {0, 60, 4}, {1, 0, 10}, {0, 0, 40}, {0, 0, 41}});
    Collect(GLOBALTYPE::Skill_Magnet);
    // One frame puts the model on the bone before the frame-by-frame record starts.
    Frames(1);
    ASSERT_EQ(hub_->BackpackBone->childCount(), 1) << "the model is worn on the backpack bone";
    const Vector3 euler = hub_->BackpackBone->GetChild(0)->localEulerAngles();
    EXPECT_NEAR(euler.y, 90.0f, 0.01f);
    EXPECT_NEAR(euler.z, 90.0f, 0.01f);
    std::vector<std::vector<int32_t>> perFrame;
    int32_t total = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        std::vector<int32_t> pulls = Pulls();
        int32_t sum = 0;
        for (int32_t n : pulls) sum += n;
        // The growth since the last frame is compared, not the sum itself, because a coin's mover
        // stays once it has been made.
        EXPECT_LE(sum - total, 1) << "frame " << frame;
        total = sum;
        perFrame.push_back(pulls);
    }
    EXPECT_EQ(perFrame[0], (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(perFrame[1], (std::vector<int32_t>{1, 0, 0, 1, 0, 0})) << "the walk goes on after the pulled coin";
    EXPECT_EQ(perFrame[2], perFrame[1]) << "the coin ahead out of range ends the walk";
    const std::vector<int32_t> last = perFrame.back();
    // Twelve frames are enough for a walk that went too far to show up: the coins off the line,
    // too high or out of range must still be at 0.
    EXPECT_EQ(last[1] + last[2] + last[4] + last[5], 0);
    // The mover refuses a coin behind the runner: it stays where it is.
    EXPECT_EQ(coins_[0]->position(), Vector3(0, 0, -5));
    executer_->KillAllSkills();
    // The destroyed model leaves the bone only after a frame, hence the step before the count.
    Frames(1);
    EXPECT_EQ(hub_->BackpackBone->childCount(), 0) << "the end destroys the model";
}

TEST_F(PowerUpTest, DoubleCoinsSplitsEachCoinAheadOnceAndSlidesBothApartAsTheRunnerAdvances) {
    // Range 20; two coins ahead, one behind the runner that stays single.
    MakeCoins({{0, 0, -3}, {0, 0, 10}, {0, 0, 14}}, 8, true);
    block_->CountRegularCoins = 3;
    Collect(GLOBALTYPE::Skill_DoubleCoins);
    Frames(4);
    // Three coins were placed, so a fourth alive means exactly one copy; the coin at z 10 comes
    // first, as the one at -3 is behind the runner.
    ASSERT_EQ(pool_->AliveObjects.Count(), 4) << "the first coin ahead was doubled";
    const Collectable* source = coins_[1]->GetComponent<Collectable>();
    EXPECT_TRUE(source->Doubled);
    ASSERT_TRUE(block_->ExtraCollectables);
    ASSERT_EQ(block_->ExtraCollectables->size(), 1u);
    engine::Transform* made = block_->ExtraCollectables->front().Item()->GetTransform();
    // The copy carries the mark as well, which keeps it from being split in turn.
    EXPECT_TRUE(made->GetComponent<Collectable>()->Doubled);
    EXPECT_EQ(made->GetComponent<Collectable>()->overrideMaterial.get(), coinMaterial_.get());
    // The copy belongs to the source's block and is flagged as extra, so it can be told apart from
    // the coins placed with the block.
    EXPECT_EQ(made->GetComponent<LaneObject>()->MyBlock.get(), block_);
    EXPECT_NE(made->GetComponent<LaneObject>()->isExtraCollectable, 0);

    // The slide is 2 x 4 x (10 / 20)^4 = 0.5 units of run: 0.1 of them moves the coins a fifth of the way.
    Run(1, 0.1f);
    // 0.1 of 0.5 is a fifth of the slide. The full slide moves the coins 0.4 to either side and
    // the copy 0.8 closer, so a fifth gives 0.08 and 0.16.
    EXPECT_NEAR(coins_[1]->localPosition().x, -0.08f, 1e-4f);
    EXPECT_NEAR(made->localPosition().x, 0.08f, 1e-4f);
    EXPECT_NEAR(made->localPosition().z, 10.0f - 0.16f, 1e-4f);
    // Six steps add up to 0.6, past the 0.5 the slide needs, so it has to stop at its end values:
    // x -0.4 for the source and z 10 - 0.8 = 9.2 for the copy.
    Run(5, 0.1f);
    EXPECT_NEAR(coins_[1]->localPosition().x, -0.4f, 1e-4f);
    EXPECT_NEAR(made->localPosition().z, 9.2f, 1e-4f);

    // The runner stands still here, so the second doubling depends on passing frames and not on
    // distance run.
    Run(60, 0.0f);
    EXPECT_EQ(pool_->AliveObjects.Count(), 5) << "the next coin ahead, not the made one, was doubled next";
    EXPECT_TRUE(coins_[2]->GetComponent<Collectable>()->Doubled);
    EXPECT_FALSE(coins_[0]->GetComponent<Collectable>()->Doubled) << "behind the runner";
    Run(120, 0.0f);
    EXPECT_EQ(pool_->AliveObjects.Count(), 5) << "no coin is doubled twice";
}

TEST_F(PowerUpTest, FivePowerUpsOverTwoHundredCoinsAllocateNothingPerFrame) {
    std::vector<Vector3> positions;
    // Three lanes at x -1, 0 and 1, with a coin every half metre from z 2 to 101.5, so both ranges
    // hold coins throughout the run.
    for (int i = 0; i < 200; ++i) positions.push_back({static_cast<float>(i % 3 - 1), 0.0f, 2.0f + 0.5f * i});
    // The pool's stock covers the placed coins and the doubled ones.
    MakeCoins(positions, 300);
    block_->CountRegularCoins = 200;
    // Lane objects keep their movers from one flight to the next.
    std::vector<engine::Transform*> all = coins_;
    for (ObjectPool::ObjectPoolItem* parked : pool_->PooledItems) all.push_back(parked->GetTransform());
    // A coin's first flight would make its mover and count as an allocation, so placed and parked
    // coins both get theirs beforehand.
    for (engine::Transform* coin : all) coin->GetComponent<LaneObject>()->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(coin);
    for (GLOBALTYPE type : {GLOBALTYPE::Skill_Magnet, GLOBALTYPE::Skill_DoubleCoins, GLOBALTYPE::Skill_Pogostick,
                            GLOBALTYPE::Skill_FirstPerson, GLOBALTYPE::Skill_SuperPowers}) {
        Collect(type);
    }
    // A warm-up of half a second lets the power-ups start and fill their lists before counting
    // begins.
    Run(30, 0.05f);
    uint64_t allocations = 0;
    {
        tibbo::test::AllocationCounter counter;
        Run(120, 0.05f);
        // Read before the checks below, so that whatever those allocate stays out of the count.
        allocations = counter.count();
    }
    // Guards against an empty success: zero allocations mean little unless more than 20 coins were
    // doubled on the way.
    EXPECT_GT(pool_->AliveObjects.Count(), 220) << "coins were doubled meanwhile";
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(MagnetSkill::MagnetActive && DoubleCoinsSkill::DoubleCoinsActive && FirstPersonSkill::FirstPersonActive);
}

// Only the active camera is moved, to the runner's position plus the offset for that camera:
// runner (1, 0, 10) and offset (0, 2, 0.5) give (1, 2, 10.5). The cameras are made here, as the
// other tests run the goggles without any.
TEST_F(PowerUpTest, TheGogglesKeepTheActiveFirstPersonCameraAtTheRunnerPlusItsOffset) {
    auto* running = engine::GameObject::Create("FirstPersonRunning")->AddComponent<engine::VirtualCamera>();
    auto* sliding = engine::GameObject::Create("FirstPersonSliding")->AddComponent<engine::VirtualCamera>();
    auto* other = engine::GameObject::Create("LookUp")->AddComponent<engine::VirtualCamera>();
    cameras_->FirstPersonRunning = running;
    cameras_->FirstPersonSliding = sliding;
    cameras_->FirstPersonRunningPos = Vector3(0, 2, 0.5f);
    cameras_->FirstPersonSlidingPos = Vector3(0, 1, 0.8f);
    const auto expectAt = [](const engine::VirtualCamera* camera, Vector3 expected) {
        const Vector3 p = camera->transform()->position();
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
    };
    runner_->position(Vector3(1, 0, 10));
    Collect(GLOBALTYPE::Skill_FirstPerson);
    cameras_->ActiveCamera = running;
    Frames(1);
    expectAt(running, Vector3(1, 2, 10.5f));

    // Sliding: the sliding camera follows with its own offset, the running one stays where it was.
    runner_->position(Vector3(-2, 0.5f, 20));
    cameras_->ActiveCamera = sliding;
    Frames(1);
    expectAt(sliding, Vector3(-2, 1.5f, 20.8f));
    // The position from the previous step shows that an inactive camera is not moved along.
    expectAt(running, Vector3(1, 2, 10.5f));

    // Any other camera is left alone.
    other->transform()->position(Vector3(7, 7, 7));
    cameras_->ActiveCamera = other;
    runner_->position(Vector3(0, 0, 30));
    Frames(1);
    expectAt(other, Vector3(7, 7, 7));
    // With a foreign camera active neither first-person camera moves, although the runner has gone
    // on to z 30.
    expectAt(sliding, Vector3(-2, 1.5f, 20.8f));
}

}  // namespace
}  // namespace skills_test
