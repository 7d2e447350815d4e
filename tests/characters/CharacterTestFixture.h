#pragma once
// Fixture for the character records and the rig: a headless engine on a fixed 60 Hz clock with the
// project's layers, the main object, the asset registry holding a tuning asset, and, on request, the
// packed content bundle opened as the registry's resources queue with the shipped character and
// accessory assets in the registry (as the init scene wires them). Hand-made records and model templates
// are built by the tests themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "assets/AsyncLoadQueue.h"
#include "data/GeneralAssetsSettings.h"
#include "assets/ObjectGlobalInfo.h"
#include "assets/ResLoad.h"
#include "characters/AccessoriesAsset.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterController.h"
#include "characters/CharacterInfoAsset.h"
#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/ProjectLayers.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"

namespace characters_test {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::MainBase;

inline std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

class CharacterTest : public core_test::CoreTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        CoreTest::SetUp();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(kFrame));
        MainBase::mainThread = std::this_thread::get_id();
        RegisterProjectLayers();
        Gval::ReloadLayers();
        main_ = CreateMain();
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        loader_->GeneralConfigs = tuning_.get();
        features_ = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features_.get();
        settingsObject->SetActive(true);
        AnimatorExtensions::ClearLists();
        // The tests read many error lines; the session's budget of logged errors is not what they check.
        Log::ExceptionsToLog = 1000;
        log.clear();
    }

    void TearDown() override {
        CharacterController::rigBuilt = nullptr;
        LevelController::instance(nullptr);
        engine::RoutineScheduler::Shared().KillAll();
        engine::AssetLoader::Pump(true);
        engine::Engine::Reset();
        AnimatorExtensions::ClearLists();
        ResLoadBase::ReleaseBundleQueues();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        CoreTest::TearDown();
    }

    // Opens the packed content as the registry's resources queue and puts the shipped character and
    // accessory assets into the registry; false (the test skips) when the content is not packed.
    bool OpenShippedContent() {
        const std::filesystem::path packed = BuildFolder() / "StreamingAssets" / "bundleresources";
        if (!std::filesystem::exists(packed)) return false;
        bundle_ = engine::AssetBundle::LoadFromFile(packed.string());
        if (bundle_ == nullptr) return false;
        ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
        ResLoadBase::asyncLoadQueue->myBundle = bundle_;
        loader_->generalAssetsSettings = bundle_->LoadAsset<GeneralAssetsSettings>("XFiles/GeneralAssetsSettings.asset");
        loader_->characterInfoAsset = bundle_->LoadAsset<CharacterInfoAsset>("XFiles/Characters/CharacterInfo.asset");
        loader_->accessoriesAsset = bundle_->LoadAsset<AccessoriesAsset>("XFiles/Characters/Accessories.asset");
        return loader_->generalAssetsSettings && loader_->characterInfoAsset && loader_->accessoriesAsset;
    }

    // Frames with the resources queue stepped as the registry steps it (loads start late, finish early).
    void LoadFrames(int n) {
        for (int i = 0; i < n; ++i) {
            if (AsyncLoadQueue* queue = ResLoadBase::asyncLoadQueue.get()) queue->LateUpdate();
            engine::AssetLoader::Pump(true);
            if (AsyncLoadQueue* queue = ResLoadBase::asyncLoadQueue.get()) queue->Update();
            Frames(1);
        }
    }

    // A character object with the rig, not yet built.
    CharacterController* MakeRig(Enums::CharacterType type = Enums::CharacterType::Player) {
        engine::GameObject* object = engine::GameObject::Create("Character");
        auto* rig = object->AddComponent<CharacterController>();
        rig->characterType = type;
        return rig;
    }

    // A child object under `parent`, optionally marked as a rig anchor.
    static engine::GameObject* Child(engine::GameObject* parent, const char* name, GLOBALTYPE marker = GLOBALTYPE::None) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        if (marker != GLOBALTYPE::None) child->AddComponent<ObjectGlobalInfo>()->globalType = marker;
        return child;
    }

    Main* main_ = nullptr;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<FeatureOnOff> features_;
    engine::AssetBundle* bundle_ = nullptr;
};

}  // namespace characters_test
