// Building Tibbo's rig as the player factory does (the model instantiated under the character, its
// markers read, the hit weapon and both high-jump items attached, the appearance table and the seven
// material copies) beside its baselines: instantiating Tibbo's model template alone, and with its
// animator bound. Read from the
// packed content of the build folder; the rig's object is destroyed outside the timing (and a frame
// stepped, which frees what the rig destroys at the end of a frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BaselineRatios.h"
#include "assets/AsyncLoadQueue.h"
#include "assets/ResLoad.h"
#include "characters/CharacterController.h"
#include "characters/CharacterInfoAsset.h"
#include "app/GameRegistration.h"
#include "core/ProcessHeap.h"
#include "core/ProjectLayers.h"
#include "data/GeneralAssetsSettings.h"
#include "data/MissionGoal.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace {

struct Content {
    engine::AssetBundle* bundle = nullptr;
    ResLoad* loader = nullptr;
    engine::GameObject* tibboModel = nullptr;
    bool ok = false;
};

Content& TheContent() {
    static Content content = [] {
        Content c;
        const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        // The heap settings the game applies at start-up.
        ProcessHeap::KeepFreedMemory();
        engine::LogChannel::SetConsoleEnabled(false);
        engine::RegisterEngineTypes();
        RegisterProjectLayers();
        RegisterGameComponents();
        c.bundle = engine::AssetBundle::LoadFromFile((build / "StreamingAssets" / "bundleresources").string());
        if (c.bundle == nullptr) return c;
        ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
        ResLoadBase::asyncLoadQueue->myBundle = c.bundle;
        c.loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        c.loader->enabled(false);
        c.loader->generalAssetsSettings = c.bundle->LoadAsset<GeneralAssetsSettings>("XFiles/GeneralAssetsSettings.asset");
        c.loader->GeneralConfigs = c.bundle->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
        c.loader->characterInfoAsset = c.bundle->LoadAsset<CharacterInfoAsset>("XFiles/Characters/CharacterInfo.asset");
        c.loader->accessoriesAsset = c.bundle->LoadAsset<AccessoriesAsset>("XFiles/Characters/Accessories.asset");
        c.tibboModel = c.bundle->LoadAsset<engine::GameObject>("Prefabs/Characters/Models/Tibbo.prefab");
        c.ok = c.loader->characterInfoAsset && c.tibboModel;
        return c;
    }();
    return content;
}

void BM_BuildTibboRig(benchmark::State& state) {
    Content& c = TheContent();
    if (!c.ok) {
        state.SkipWithError("content not packed");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* object = engine::GameObject::Create("Character");
        auto* rig = object->AddComponent<CharacterController>();
        rig->InitCharacterController(Enums::Character::Tibbo);
        rig->LoadAccessory(Enums::AccessoryType::None);
        rig->HandleCharacterAppearance(Enums::MissionGoal::None, Enums::Character::Tibbo, Enums::AccessoryType::None, true);
        rig->InitMaterials();
        benchmark::DoNotOptimize(rig->MainModel.get());
        state.PauseTiming();
        engine::Object::DestroyImmediate(object);
        // The rig's material copies and controllers go at the end of the frame, as in the game: without a
        // frame they would pile up and every iteration would start on fresh pages.
        engine::Engine::Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTibboRig)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTibboModel(benchmark::State& state) {
    Content& c = TheContent();
    if (!c.ok) {
        state.SkipWithError("content not packed");
        return;
    }
    engine::GameObject* parent = engine::GameObject::Create("Character");
    for (auto _ : state) {
        engine::GameObject* model = engine::Instantiate(c.tibboModel, parent->transform(), false);
        benchmark::DoNotOptimize(model);
        state.PauseTiming();
        engine::Object::DestroyImmediate(model);
        engine::Engine::Step();
        state.ResumeTiming();
    }
    engine::Object::DestroyImmediate(parent);
}
BENCHMARK(BM_InstantiateTibboModel)->Unit(benchmark::kMicrosecond);

// The same model bound to its running controller, as its first frame binds it. The rig leaves that bind
// to the first frame too (its parameter writes set the parameters alone), so the rig's build and this
// baseline do different work: it shows what the first frame adds.
void BM_InstantiateTibboModelAndBind(benchmark::State& state) {
    Content& c = TheContent();
    if (!c.ok) {
        state.SkipWithError("content not packed");
        return;
    }
    engine::GameObject* parent = engine::GameObject::Create("Character");
    for (auto _ : state) {
        engine::GameObject* model = engine::Instantiate(c.tibboModel, parent->transform(), false);
        if (auto* animator = model->GetComponent<engine::Animator>()) animator->Rebind();
        benchmark::DoNotOptimize(model);
        state.PauseTiming();
        engine::Object::DestroyImmediate(model);
        engine::Engine::Step();
        state.ResumeTiming();
    }
    engine::Object::DestroyImmediate(parent);
}
BENCHMARK(BM_InstantiateTibboModelAndBind)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"Tibbo's rig / his model alone", "BM_BuildTibboRig", "BM_InstantiateTibboModel"},
                                 {"Tibbo's rig / his model, bound", "BM_BuildTibboRig", "BM_InstantiateTibboModelAndBind"}});
}
