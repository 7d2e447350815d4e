/*
 * Sets up and tears down the engine-wide state that asset registry tests run on. The bundle load
 * is a routine on the shared scheduler, and the caller's frame callback is what moves it forward
 * between checks. The opened bundle is then reached through the static load queue, so its settings
 * can be read only after the load has filled that queue. The release step undoes all of it for the
 * next test.
 */
#include "support/AssetRegistryFixture.h"

#include "assets/AsyncLoadQueue.h"
#include "assets/ResLoadBase.h"
#include "core/MainBase.h"
#include "data/GeneralAssetsSettings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Caching.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "runner/ViewMatrixSetter.h"

namespace test_support {

void GiveMainAnErrorBox(Brisko::Base::MainBase& main) {
    engine::GameObject* box = engine::GameObject::Create("ErrorBox");
    box->SetActive(false);
    main.errorMessageHolder = box;
}

engine::GameObject* CreateMainCamera() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    engine::Camera* component = camera->GetComponent<engine::Camera>();
    if (component == nullptr) component = camera->AddComponent<engine::Camera>();
    Brisko::Base::MainBase::SetActiveCamera(component, nullptr);
    camera->AddComponent<ViewMatrixSetter>();
    return camera;
}

bool OpenBuiltinBundles(const std::function<void()>& frame, int maxFrames) {
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    const engine::RoutineHandle handle = scheduler.Run(ResLoadBase::LoadBuiltinAssetBundles());
    // A load that ends during the third frame stops the loop after three calls; one still running
    // after maxFrames makes the result false and stays scheduled.
    for (int i = 0; i < maxFrames && scheduler.IsRunning(handle); ++i) frame();
    return !scheduler.IsRunning(handle);
}

bool BuiltinBundlesOpen() { return ResLoadBase::asyncLoadQueue && ResLoadBase::asyncLoadQueue->myBundle; }

GeneralAssetsSettings* BundledGeneralAssetsSettings() {
    // Needs BuiltinBundlesOpen() to be true first, since both pointers are followed directly.
    return ResLoadBase::asyncLoadQueue->myBundle->LoadAsset<GeneralAssetsSettings>("XFiles/GeneralAssetsSettings.asset");
}

void ReleaseAssetRegistry() {
    // Loads and routines end first, so no routine is left to resume once the queues and bundles
    // are gone.
    engine::AssetLoader::Pump(true);
    engine::RoutineScheduler::Shared().KillAll();
    engine::Engine::Reset();
    ResLoadBase::ReleaseBundleQueues();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Caching::folder("");
}

}  // namespace test_support
