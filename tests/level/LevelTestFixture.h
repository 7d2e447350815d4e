#pragma once
// Fixture for the level controller: a headless engine on the fixed-step clock, the main object with its
// error box, a small bundle holding the block template object, the asset registry (its own first load
// off) with a tuning asset and the first site's template, the features asset, and the player's character
// object with its hub. Helpers make the level, a fake runner and activated blocks on the road.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/ResLoad.h"
#include "runner/MainCharacterController.h"
#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TempBundles.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"
#include "level/ThemeInfoAsset.h"
#include "platform/Clock.h"
#include "platform/PlayerPrefs.h"
#include "runner/EnergyController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "services/GameTool.h"
#include "support/AssetRegistryFixture.h"

namespace level_test {

using Brisko::Base::MainBase;

// Runs the player's character forward as the runner's mover does: at a set speed, stopping while less
// than MinimumDistanceAvailable of activated road lies ahead (and then forcing the next block check while
// the queued road is short too), and reporting every whole unit it moved.
class FakeRunner : public engine::Behaviour {
public:
    float speed = 10.0f;
    float carried = 0.0f;
    int32_t forcedChecks = 0;
    int32_t unitsReported = 0;

    void Update() override {
        LevelController* level = LevelController::instance();
        if (level == nullptr || !level->InitializeDone()) return;
        engine::Vector3 p = transform()->position();
        if (level->LastActiveBlockPosZ() - p.z < level->MinimumDistanceAvailable) {
            if (level->LastBlockPosZ() - p.z < level->MinimumDistanceAvailable && !level->WaitingToEnterJunctionNoActiveCheck()) {
                level->PlayerMovedForward(20, Enums::CharacterType::Player);
                ++forcedChecks;
            }
            return;
        }
        const float step = speed * MainBase::deltaTime;
        p.z += step;
        transform()->position(p);
        carried += step;
        const auto whole = static_cast<int32_t>(std::floor(carried));
        if (whole <= 0) return;
        carried -= static_cast<float>(whole);
        unitsReported += whole;
        level->PlayerMovedForward(whole, Enums::CharacterType::Player);
    }
};

class LevelTest : public core_test::CoreTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        CoreTest::SetUp();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(kFrame));
        MainBase::mainThread = std::this_thread::get_id();
        platform::PlayerPrefs::DeleteKey(GameTool::kGameCountKey);
        engine::Caching::folder(files.dir());
        if (UsePackedContent() && PackedResources().empty()) GTEST_SKIP() << "content not packed";
        WriteBundles(bundleEntries());

        main_ = CreateMain();
        test_support::GiveMainAnErrorBox(*main_);
        test_support::CreateMainCamera();
        test_support::OpenBuiltinBundles([this] { Frames(1); });
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());

        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        loader_->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        for (int32_t s = 1; s <= 12; ++s) {
            GeneralConfigsAsset::SiteValue value;
            value.site = static_cast<Enums::Site>(s);
            value.distance = 1500;
            tuning_->siteValues.sites.push_back(value);
        }
        loader_->GeneralConfigs = tuning_.get();
        site_ = engine::ScriptableObject::CreateInstance<SiteTemplate>();
        site_->site = Enums::Site::Zodirozo_Zoredev;
        loader_->SiteTemplates[static_cast<size_t>(Enums::Site::Zodirozo_Zoredev)] = site_.get();

        features_ = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features_.get();
        settingsObject->SetActive(true);

        // The player's character: the hub, its three movement controllers and a body. The level's tests
        // move it themselves (FakeRunner): the controllers' speeds are 0.
        StandControllersStill(*tuning_);
        RegisterProjectLayers();
        Gval::ReloadLayers();
        player_ = engine::GameObject::Create("Player");
        player_->SetActive(false);
        hub_ = player_->AddComponent<MainCharacterController>();
        auto* body = player_->AddComponent<engine::SphereCollider>();
        body->center(engine::Vector3(0.0f, 0.6f, 0.0f));
        body->radius(0.6f);
        player_->AddComponent<BasicRunnerController>()->StandCollider = body;
        player_->AddComponent<WallRunController>()->StandCollider = body;
        player_->AddComponent<SuperHeroController>()->StandCollider = body;
        player_->SetActive(true);
        stats().PlayMode = Enums::PLAYMODE::free_run;
        stats().levelStartingSite = Enums::Site::Zodirozo_Zoredev;
        stats().levelStartType = Enums::LevelStartType::RotateCameraAndRunToTargetSite;
        main_->LevelGenerationSeed = 0;
        blockTemplate_.BlockLength = 5;
        blockTemplate_.LaneCount = 3;
        log.clear();
    }

    void TearDown() override {
        test_support::ReleaseAssetRegistry();
        Gval::PlayerTransform.reset();
        platform::Clock::Reset();
        platform::PlayerPrefs::DeleteKey(GameTool::kGameCountKey);
        MovingObject::MaxMovementPerFrame = 5.0f;
        CoreTest::TearDown();
    }

    // The bundle's assets; a test may drop or replace some before SetUp writes them.
    virtual std::vector<std::pair<std::string, std::string>> bundleEntries() const {
        return {
            {"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
            {"Prefabs/Block.prefab", R"({"name": "Block", "components": [{"type": "Block"}]})"},
        };
    }

    // The resources bundle the build packed from content/, or an empty path when it is not there.
    static std::string PackedResources() {
        const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        const std::filesystem::path bundle = build / "StreamingAssets" / "bundleresources";
        return std::filesystem::exists(bundle) ? bundle.string() : std::string();
    }

    // True: the resources bundle is the packed content (bundleEntries is not used).
    virtual bool UsePackedContent() const { return false; }

    // The character's three movement controllers keep still: a test runner moves him.
    static void StandControllersStill(GeneralConfigsAsset& tuning) {
        for (RunnerSettings::BaseMovementSettings* settings :
             {static_cast<RunnerSettings::BaseMovementSettings*>(&tuning.BasicRunnerSettings),
              static_cast<RunnerSettings::BaseMovementSettings*>(&tuning.WallRunSettings),
              static_cast<RunnerSettings::BaseMovementSettings*>(&tuning.SuperHeroSettings)}) {
            settings->MovementSpeed = 0.0f;
            settings->MaxMovementSpeed = 0.0f;
        }
    }

    // The bundles are closed and opened again (decks, mirror toggles and kept-out marks start afresh); the
    // registry gets the reopened asset settings.
    void ReopenPackedBundles() {
        engine::AssetLoader::Pump(true);
        ResLoadBase::ReleaseBundleQueues();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        test_support::OpenBuiltinBundles([this] { Frames(1); });
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());
        loader_->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
    }

    // The packed tuning for a road a test runner drives, handed to the registry with the packed theme and
    // lane-object tables. Blocks are built lazily (no combined meshes): the stream's pace is counted in
    // frames here, and a combine runs on a worker thread in real time. Null when the bundle has none.
    GeneralConfigsAsset* UsePackedRoadTuning(engine::AssetBundle* bundle) {
        auto* tuning = bundle->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
        if (tuning == nullptr) return nullptr;
        StandControllersStill(*tuning);
        tuning->BooleanFlags &= ~(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ObjectBatchingEnabled) |
                                  static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ObjectBatchingCombine));
        loader_->GeneralConfigs = tuning;
        loader_->themeInfoAsset = bundle->LoadAsset<ThemeInfoAsset>("XFiles/ThemeInfo.asset");
        loader_->laneObjectInfoAsset = bundle->LoadAsset<LaneObjectInfoAsset>("XFiles/LaneObjectInfo.asset");
        return tuning;
    }

    void WriteBundles(const std::vector<std::pair<std::string, std::string>>& resources) {
        engine::AssetBundleManifest manifest;
        if (UsePackedContent()) {
            std::filesystem::copy_file(PackedResources(), files.path("bundleresources"),
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            files.write("bundleresources", resources);
        }
        files.write("bundlescenes", {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"}}, true);
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
    }

    RuntimeStatistics& stats() { return *main_->RuntimeStatisticsValues; }

    // The level controller on its object with its energy component; its start-up begins at once.
    LevelController* CreateLevel(bool withEnergy = true) {
        engine::GameObject* object = engine::GameObject::Create("LevelController");
        EnergyController* energy = withEnergy ? object->AddComponent<EnergyController>() : nullptr;
        // The meters run, as once the player's runner is alive.
        if (energy != nullptr) energy->paused = false;
        LevelController* level = object->AddComponent<LevelController>();
        level->energyController = energy;
        return level;
    }

    // Steps frames until the run is live; false when it was not within the limit.
    bool RunUntilLive(LevelController* level, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (level->InitializeDone()) return true;
            Frames(1);
        }
        return level->InitializeDone();
    }

    // An activated block of the main road from z over `length` pieces.
    Block* AddActiveBlock(LevelController* level, float z, int32_t length = 5,
                          Enums::ObjectStatus status = Enums::ObjectStatus::Active) {
        auto blockTemplate = std::make_unique<BlockTemplate>();
        blockTemplate->BlockLength = length;
        blockTemplate->LaneCount = 3;
        auto promise = std::make_shared<BlockPromise>(blockTemplate.get());
        promise->Position = engine::Vector3(0.0f, 0.0f, z);
        engine::GameObject* object = engine::GameObject::Create("Block");
        object->transform()->position(promise->Position);
        Block* block = object->AddComponent<Block>();
        block->MyStatus = status;
        block->MyBlockTemplate = blockTemplate.get();
        promise->Block = block;
        level->ActiveBlocks.push_back(promise);
        templates_.push_back(std::move(blockTemplate));
        return block;
    }

    testing_support::TempBundles files;
    Main* main_ = nullptr;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<SiteTemplate> site_;
    std::shared_ptr<FeatureOnOff> features_;
    engine::GameObject* player_ = nullptr;
    MainCharacterController* hub_ = nullptr;
    BlockTemplate blockTemplate_;
    std::vector<std::unique_ptr<BlockTemplate>> templates_;
};

}  // namespace level_test
