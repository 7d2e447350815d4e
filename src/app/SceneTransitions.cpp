// The framework's part of the scene changes: menu → "LoadingScreen" → "Level" and back through
// "LoadingScreen" to "MainMenu". Every routine here runs on the main object's own routine scheduler (it
// is bound to the main object), so ending all routines of the shared scheduler when run values are
// cleared leaves the scene change itself running.
#include <string>

#include "assets/AsyncLoadQueue.h"
#include "assets/ResLoadBase.h"
#include "core/ErrorBox.h"
#include "core/LoadingBase.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "characters/skills/SkillExecuter.h"
#include "data/IAPHandler.h"
#include "services/SdkListeners.h"
#include "ui/DummyEventSystem.h"
#include "ui/LocalNotificationsController.h"
#include "data/GeneralConfigsAsset.h"
#include "data/SaveBlob.h"
#include "engine/core/Application.h"
#include "engine/core/Memory.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"

namespace Brisko::Base {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void BlockUiForFrame() {
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->BlockFrameEvents();
}

void PanelsRaycast(bool enable) {
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) panels->SetGraphicsRaycaster(enable, GUIPANEL::None, false);
}

// Waits one frame when r is empty, else for r and then one more frame.
engine::Routine WaitRoutineAndFrame(engine::Routine r) {
    if (r) co_await std::move(r);
    co_await engine::NextFrame{};
}

}  // namespace

bool MainBase::MainMenuReady() {
    MainBase* main = instance();
    return main != nullptr && main->gameState() == GAMESTATE::MainMenu && !main->menuIsLoading &&
           LoadingBase::instance() == nullptr;
}

float MainBase::MenuFadeDuration() {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    return tuning != nullptr ? tuning->uiSettings.MenuLoadingScreenFadeDuration : 0.0f;
}

engine::Event<GAMESTATE>& MainBase::gameStateChanged() {
    static engine::Event<GAMESTATE> event;
    return event;
}

// ---- level loading ----

void MainBase::loadLevel() {
    if (gameState() != GAMESTATE::MainMenu) {
        const GAMESTATE state = gameState();
        Log::WriteError("Bad GameState to enter level " + std::to_string(static_cast<int32_t>(state)) + " " +
                        std::string(engine::EnumName(state)));
        return;
    }
    SetGameState(GAMESTATE::LoadingScreen);
    PanelsRaycast(false);
    BlockUiForFrame();
    engine::StartCoroutine(*this, LevelLoading());
}

engine::Routine MainBase::LevelLoading() {
    engine::Ptr<MainBase> self(this);

    // 1. Wait for a menu still loading.
    float waited = 0.0f;
    bool stuckLogged = false;
    while (self->menuIsLoading) {
        co_await engine::NextFrame{};
        waited += unscaledDeltaTime;
        if (!stuckLogged && waited > 10.0f) {
            stuckLogged = true;
            Log::WriteError("menuIsLoading stuck?");
        }
    }

    // 2. and 3. The level's loading starts; the run's statistics are saved; the loading screen scene loads.
    Log::SetCustomMetaData();
    co_await self->LevelLoading_Start();
    if (!self) co_return;
    RuntimeStatisticsBaseValues->SaveAndClearRuntimeStatistics(true, false);
    co_await LoadScene("LoadingScreen", false);

    if (!LoadingBase::fastStartup) {
        // 4. and 5. Unload the unused assets.
        std::shared_ptr<engine::AsyncOperation> unload = engine::UnloadUnusedAssets();
        float unloading = 0.0f;
        bool slowLogged = false;
        while (unload != nullptr && !unload->isDone()) {
            co_await engine::NextFrame{};
            unloading += unscaledDeltaTime;
            if (!slowLogged && unloading >= 5.0f) {
                slowLogged = true;
                Log::WriteError("UnloadUnusedAssets taking long");
            }
        }
        if (UserData* store = UserDataInstance()) Brisko::UserDataHandling::SaveBlob::SaveToDatabase(*store, 0, 0, {}, true);
        co_await engine::NextFrame{};
        engine::GarbageCollector::Collect();
        co_await engine::NextFrame{};
    }

    // 6. and 7. Load the level scene and finish.
    co_await LoadScene("Level", false);
    if (!self || quitting) co_return;
    co_await self->LevelLoading_Done();
}

// ---- one scene ----

bool MainBase::ReadyToActivateScene() {
    if (LoadingScreenBase* screen = LoadingScreenBase::instance(); screen != nullptr && screen->darkenLerpEnabled) {
        return false;
    }
    MainBase* main = instance();
    return main == nullptr || !main->runValueCleanOngoing;
}

engine::Routine MainBase::LoadScene(std::string scene, bool clearRunValues) {
    // 1. Loads already asked for go first.
    float waited = 0.0f;
    bool blockedLogged = false;
    for (;;) {
        int32_t queued = 0;
        int32_t running = 0;
        AsyncLoadQueue* queue = ResLoadBase::asyncLoadQueue.get();
        if (queue == nullptr || queue->AllDone(queued, running)) break;
        co_await engine::NextFrame{};
        waited += unscaledDeltaTime;
        if (!blockedLogged && waited > 10.0f) {
            blockedLogged = true;
            Log::WriteError("LoadScene '" + scene + "' blocked by asset loads. listLoadsCount " + std::to_string(queued) +
                            " ongoingCount " + std::to_string(running));
        }
    }

    // 2. Start loading the scene from the bundle.
    std::shared_ptr<engine::AsyncOperation> load = ResLoadBase::LoadBundledSceneAsync(scene);
    if (load == nullptr) {
        // Nothing to wait for: a scene that is not in the bundle would hold the game here for good.
        Log::WriteError("LoadScene '" + scene + "' not in the scene bundle");
        if (MainBase* main = instance()) ErrorBox::ShowError(*main, ErrorCause::InstallDamaged);
        co_return;
    }
    load->allowSceneActivation(false);
    co_await engine::NextFrame{};

    float elapsed = unscaledDeltaTime;
    bool stuckReported = false;
    bool waitBoxShown = false;
    auto watchStuck = [&] {
        if (stuckReported || elapsed < 10.0f) return;
        stuckReported = true;
        Log::WriteError("Scene load stuck '" + scene + "' progress " + std::to_string(load->progress()) +
                        " readyToActivate " + TrueFalse(ReadyToActivateScene()));
        if (MainBase* main = instance()) {
            ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
            waitBoxShown = true;
        }
    };

    // 3. Clear the caches and wait until the scene may be activated.
    if (ResLoadBase* loader = ResLoadBase::instance()) loader->ClearCaches();
    while (load->progress() < 0.9f || !ReadyToActivateScene()) {
        watchStuck();
        co_await engine::NextFrame{};
        elapsed += unscaledDeltaTime;
    }

    // 4. Clear the run's values and the scene objects when asked.
    if (clearRunValues) {
        if (MainBase* main = instance()) {
            main->ClearRunValues();
            main->DisableSceneObjects();
        }
        co_await engine::NextFrame{};
        elapsed += unscaledDeltaTime;
    }

    // 5. Activate the scene.
    load->allowSceneActivation(true);
    while (!load->isDone()) {
        watchStuck();
        co_await engine::NextFrame{};
        elapsed += unscaledDeltaTime;
    }

    // 6. Take the wait box down.
    if (waitBoxShown) {
        if (MainBase* main = instance()) ErrorBox::ShowErrorMessage(*main, false, false, {}, {});
    }
}

// ---- menu loading ----

void MainBase::loadMenu() {
    if (menuIsLoading) {
        Log::WriteError(std::string("already loading menu ") + TrueFalse(menuIsLoading));
    } else if (gameState() == GAMESTATE::MainMenu) {
        Log::WriteError("GameState already MainMenu");
    }
    menuIsLoading = true;
    BlockUiForFrame();
    PanelsRaycast(false);
    engine::StartCoroutine(*this, MenuLoading(true));
}

bool MainBase::MenuLoading_UseLoadingScreenScene() { return LoadingBase::instance() == nullptr; }

engine::Routine MainBase::MenuLoading_LoadingScreenActivated() {
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) panels->CloseAllGUIPanels(GUIPANEL::None, true);
    return {};
}

engine::Routine MainBase::MenuLoading(bool clearRunValues) {
    engine::Ptr<MainBase> self(this);

    // 1. Darken the screen.
    if (LoadingScreenBase* screen = LoadingScreenBase::instance(); screen != nullptr && LoadingBase::instance() == nullptr) {
        screen->LerpScreenDarkenTransparentToBlack(MenuFadeDuration(), false);
    }
    Log::SetCustomMetaData();

    // 2. Show the loading screen scene, or the boot's own loading screen.
    if (MenuLoading_UseLoadingScreenScene()) {
        SetGameState(GAMESTATE::LoadingScreen);
        co_await LoadScene("LoadingScreen", clearRunValues);
    } else {
        while (!ReadyToActivateScene()) co_await engine::NextFrame{};
    }
    if (!self) co_return;

    // 3. and 4. Load the main menu scene once the loading screen is up.
    co_await WaitRoutineAndFrame(self->MenuLoading_LoadingScreenActivated());
    if (!self) co_return;
    co_await LoadScene("MainMenu", false);
    if (!self) co_return;

    // 5. The main menu state, at normal speed.
    self->SetGameState(GAMESTATE::MainMenu);
    co_await self->MenuLoading_Done();
    if (!self) co_return;
    engine::Time::timeScale(1.0f);

    // 6. Wait for the panels and jobs still loading.
    float waited = 0.0f;
    bool slowLogged = false;
    for (;;) {
        GUIPanelsBase* panels = GUIPanelsBase::instance();
        const int32_t loadingPanels = panels != nullptr ? panels->loadingPanelsCount() : 0;
        ResLoadBase* loader = ResLoadBase::instance();
        const bool jobsDone = loader == nullptr || loader->myJobQueue == nullptr || loader->myJobQueue->AllDone();
        if (loadingPanels == 0 && jobsDone) break;
        co_await engine::NextFrame{};
        waited += unscaledDeltaTime;
        if (!slowLogged && waited >= 10.0f) {
            slowLogged = true;
            Log::WriteError("Jobs or panel load taking long. loadingPanelsCount " + std::to_string(loadingPanels) +
                            " jobs done " + TrueFalse(jobsDone));
        }
    }
    if (!self) co_return;

    // 7. Take the loading screen down.
    LoadingScreenBase* screen = LoadingScreenBase::instance();
    if (LoadingBase* boot = LoadingBase::instance(); boot != nullptr && screen != nullptr) boot->DestroyLoadingCanvas();
    if (screen != nullptr && screen->LoadingScreenVisible()) {
        screen->LerpScreenDarkenBlackToTransparent(MenuFadeDuration(), true);
    }
    self->menuIsLoading = false;
}

// ---- clearing what a run left ----

void MainBase::ClearRunValues() {
    if (SkillExecuter* executer = skillExecuter.get()) executer->KillAllSkills();
    engine::RoutineScheduler::Shared().KillAll();
    RunValueClearer_Done();
}

void MainBase::DisableSceneObjects() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) return;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        if (root != nullptr) root->SetActive(false);
    }
}

}  // namespace Brisko::Base
