#pragma once
// The first site out of the packed content and a level controller over it, as the level benchmarks set
// them up: a fixed 60 Hz clock, the registry without its first load (disabled before its Start), the
// controller's object inactive (no start-up routine), fixed seeds. Each benchmark adds what it measures.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "assets/ResLoad.h"
#include "app/GameRegistration.h"
#include "core/Gval.h"
#include "core/MainBase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/random/MT19937.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"
#include "level/ThemeInfoAsset.h"

namespace bench_support {

// The packed bundle's folder beside this benchmark's build.
inline std::string PackedResources() {
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return (build / "StreamingAssets" / "bundleresources").string();
}

// A fresh engine with the game's components, a fixed clock and no console log.
inline void BootEngine() {
    engine::LogChannel::SetConsoleEnabled(false);
    engine::Engine::Reset();
    engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    engine::RegisterEngineTypes();
    RegisterGameComponents();
    Brisko::Base::MainBase::mainThread = std::this_thread::get_id();
}

struct PackedLevel {
    engine::AssetBundle* bundle = nullptr;
    ResLoad* loader = nullptr;
    GeneralConfigsAsset* tuning = nullptr;
    SiteTemplate* site = nullptr;
    LevelController* level = nullptr;
    engine::GameObject* prefab = nullptr;
    engine::GameObject* road = nullptr;

    // The bundle, the tuning, the first site (its blocks sorted) and the registry; false when the content
    // is not packed.
    bool LoadSite() {
        BootEngine();
        bundle = engine::AssetBundle::LoadFromFile(PackedResources());
        if (bundle == nullptr) return false;
        tuning = bundle->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
        site = bundle->LoadAsset<SiteTemplate>("XFiles/Sites/Zodirozo_Zoredev.asset");
        prefab = bundle->LoadAsset<engine::GameObject>("Prefabs/Block.prefab");
        if (tuning == nullptr || site == nullptr || prefab == nullptr) return false;
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        loader->GeneralConfigs = tuning;
        loader->themeInfoAsset = bundle->LoadAsset<ThemeInfoAsset>("XFiles/ThemeInfo.asset");
        loader->SiteTemplates[static_cast<size_t>(Enums::Site::Zodirozo_Zoredev)] = site;
        site->CategorizeBlocks();
        site->ResetRunValues();
        return true;
    }

    // The level controller on the first site with its job queue, seeds, block model and road.
    void MakeLevel() {
        engine::GameObject* levelObject = engine::GameObject::Create("LevelController");
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelController>();
        LevelController::instance(level);
        level->MyJobQueue = std::make_unique<JobQueue>();
        for (size_t i = 0; i < level->randGens.size(); ++i) level->randGens[i] = std::make_unique<engine::MT19937>(42u + static_cast<uint32_t>(i));
        level->BlockPrefab = prefab->transform();
        road = engine::GameObject::Create("Level");
        level->Level = road->transform();
        level->CurrentSiteTemplate = site;
    }
};

}  // namespace bench_support
