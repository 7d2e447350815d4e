/*
 * Adds the game's own behaviour to the application's main object: setup and teardown, time scale,
 * low-memory cleanup, the age gate and the state attached to error reports. The age gate is a
 * routine that waits frame by frame on a flag, which closing the gate clears. The low-memory
 * handler is registered in Start and removed in OnDestroy, and its call count ends up in the
 * report data.
 */
#include "core/Main.h"

#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/RenderTimeCollector.h"
#include "data/DataHandler.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Memory.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "level/CurveController.h"
#include "level/LevelController.h"
#include "data/SessionStatistics.h"
#include "services/AgeGate.h"
#include "services/SdkListeners.h"
#include "ui/GUIPanels.h"
#include "ui/LocalNotificationsController.h"
#include "ui/NotificationLog.h"
#include "platform/Application.h"

using Brisko::Base::IgnoreApplicationPauseReason;
using Brisko::UserDataHandling::IntValues;

Main::Main() : sessionStatisticsValues(std::make_unique<SessionStatistics>()) {}
Main::~Main() = default;

void Main::Awake() {
    // The cast gives null when the assigned controller is of another type. It runs ahead of
    // MainBase::Awake, so the typed pointer is already set during the base setup, whereas
    // instance_ is assigned only after it.
    LocalNotificationController =
        engine::Ptr<LocalNotificationsController>(dynamic_cast<LocalNotificationsController*>(LocalNotificationControllerBase.get()));
    MainBase::Awake();
    LoadingScreenObjects.clear();
    LoadingScreenObjects.reserve(1);
    instance_ = this;
    notificationLog = std::make_unique<NotificationLog>();
}

void Main::Start() {
    MainBase::Start();
    // Zero means no listener. Removing an earlier one first keeps a repeated Start from
    // registering the handler twice.
    if (lowMemoryListener_ != 0) engine::Application::lowMemory().Remove(lowMemoryListener_);
    // The handler captures a plain this pointer, so it has to be removed before the object goes
    // away; OnDestroy does that.
    lowMemoryListener_ = engine::Application::lowMemory().Add([this] { OnLowMemory(); });
    maxDeltaTime = engine::Time::maximumDeltaTime();
}

void Main::Update() {
    MainBase::Update();
    // Outside a level nothing else keeps the curved world flat.
    if (CurveController::Instance() == nullptr) CurveController::Reset();
}

void Main::OnDestroy() {
    if (lowMemoryListener_ != 0) engine::Application::lowMemory().Remove(lowMemoryListener_);
    lowMemoryListener_ = 0;
    if (instance_ == this) instance_ = nullptr;
    MainBase::OnDestroy();
}

// Ownership goes to the caller. RuntimeStatisticsValues is only a typed view of the same object
// and is valid as long as the caller keeps it; SetCustomMetadata reads the mission index through
// it.
std::unique_ptr<Brisko::Base::RuntimeStatisticsBase> Main::CreateRuntimeStatistics() {
    auto stats = std::make_unique<RuntimeStatistics>();
    RuntimeStatisticsValues = stats.get();
    return stats;
}

// A running slow motion has priority: without killSlomo the request is dropped, not stored for
// later. With it, the routine is stopped and its handle cleared before the new scale is set.
void Main::SetTimescale(float timeScale, bool killSlomo) {
    if (GameUtil::SlowMotionHandle.IsValid()) {
        if (!killSlomo) return;
        engine::RoutineScheduler::Shared().Kill(GameUtil::SlowMotionHandle);
        GameUtil::SlowMotionHandle.Clear();
    }
    engine::Time::timeScale(timeScale);
}

void Main::OpenURL(std::string_view url, bool /*allowExternalBrowser*/) { platform::Application::OpenURL(url); }

// Replaces the object instead of resetting its fields, so pointers to the previous statistics are
// dangling after this call.
void Main::CreateOrClearSessionStatistics() { sessionStatisticsValues = std::make_unique<SessionStatistics>(); }

// Only a pause stuck on an ad is handled: the busy overlay is taken down if it is still up. Its
// current reason is passed back in because the setter overwrites the stored one.
void Main::OnIgnoreApplicationPauseStuck(IgnoreApplicationPauseReason pauseReason) {
    if (pauseReason != IgnoreApplicationPauseReason::ShowAd) return;
    Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
    if (screen != nullptr && screen->transparentLoadingScreenVisible) {
        screen->SetTransparentLoadingScreenVisible(false, screen->loadingScreenReason);
    }
}

void Main::OnLowMemory() {
    // Counted before the throttle, so the number in error reports includes warnings that led to no
    // cleanup.
    onLowMemoryCount += 1;
    float now = engine::Time::realtimeSinceStartup();
    float since = now - onLowMemoryTime;
    // At most one cleanup per 10 seconds, measured from the last one that ran: after one at 100, a
    // warning at 105 is ignored and one at 110 cleans up. A clock a second or more behind the
    // stored time does not block the cleanup.
    if (since > -1.0f && since < 10.0f) return;
    onLowMemoryTime = now;
    // The caches are emptied first, so that assets held only by them count as unused in the next
    // step.
    if (ResLoadBase* loader = ResLoadBase::instance()) loader->ClearCaches();
    engine::UnloadUnusedAssets();
    if (!engine::GarbageCollector::isIncremental()) engine::GarbageCollector::Collect();
}

// ---- consent screen ----

engine::Routine Main::InitLoad_ConsentScreen(int32_t viewType) { return ConsentScreen(engine::Ptr<Main>(this), viewType); }

// The routine takes the object as a Ptr and tests it again after each wait, since Main can be
// destroyed between frames. It ends when the gate is closed, fails to load or has an invalid
// viewType, so a caller waiting on it is not held up by a missing prefab.
engine::Routine Main::ConsentScreen(engine::Ptr<Main> self, int32_t viewType) {
    if (viewType != 0 && viewType != 1) {
        Log::WriteError("Invalid viewType for AgeGate");
        co_return;
    }
    if (!self) co_return;
    // Set before loading starts, so that CloseConsentScreen can also cancel during the load. In
    // that case neither branch below runs: no gate is created, no error is written, and the last
    // loop ends at once.
    self->waitingAgeGate = true;
    std::shared_ptr<engine::ResourceRequest> load = engine::Resources::LoadAsync("Prefabs/GUI/AgeGate");
    while (load != nullptr && !load->isDone() && self && self->waitingAgeGate) co_await engine::NextFrame{};
    if (!self) co_return;

    auto* prefab = load != nullptr ? load->assetAs<engine::GameObject>() : nullptr;
    if (prefab != nullptr && self->waitingAgeGate) {
        engine::GameObject* gate = engine::Instantiate(prefab);
        AgeGate* component = gate != nullptr ? gate->GetComponent<AgeGate>() : nullptr;
        if (component != nullptr) {
            // Stored before Show, so a close that happens during Show already finds the gate to
            // destroy.
            self->ageGate = component;
            component->Show(viewType);
        } else {
            // A template without the age-gate component could never be answered: treat it as not loaded.
            if (gate != nullptr) engine::Object::Destroy(gate);
            self->waitingAgeGate = false;
            Log::WriteError("Failed to load AgeGate");
        }
    } else if (self->waitingAgeGate) {
        // Reached when there is no request or no usable prefab. Clearing the flag is what lets the
        // final loop finish; left set, the routine would wait for an answer that nobody can give.
        self->waitingAgeGate = false;
        Log::WriteError("Failed to load AgeGate");
    }

    while (self && self->waitingAgeGate) co_await engine::NextFrame{};
}

// Destroys the gate's whole game object, not just the component, and releases the waiting
// ConsentScreen routine. It also works with no gate present, when it only clears the flag.
void Main::CloseConsentScreen() {
    if (AgeGate* gate = ageGate.get()) engine::Object::Destroy(gate->gameObject());
    ageGate.reset();
    waitingAgeGate = false;
}

// One close settles one popup, the earlier stage first: if both flags were set, the first call
// would clear waitingPreATTPopup and the second waitingATTPopup. The response value plays no part.
void Main::NativePopupClosed(int32_t /*response*/) {
    if (waitingPreATTPopup) {
        waitingPreATTPopup = false;
    } else if (waitingATTPopup) {
        waitingATTPopup = false;
    } else {
        Log::WriteError("NativePopup closed unexpected");
    }
}

void Main::ShowPreATTPopup(int32_t /*layout*/) {}

void Main::ShowATTPopup() {}

// ---- error report ----

void Main::SetCustomMetadata(std::string& loadings) {
    // This buffer is filled twice, for "positions" and then for "misc", while the last group is
    // appended to the caller's loadings string. Sources that do not exist are left out, so a
    // report can be built outside a level too.
    std::string text;
    text.reserve(100);
    LevelController* level = LevelController::instance();

    SetErrorLogMetaData("block", LevelController::GetCurrentBlockString().value_or("null"));

    if (engine::Transform* player = Gval::PlayerTransform.get()) {
        engine::Vector3 p = player->position();
        // The casts cut towards zero, so 12.9 becomes 12 and -0.5 becomes 0. A player at (1.5, 0,
        // 250.7) with the next block at 300 gives "p1,0,250 z300 ".
        text += "p" + std::to_string(static_cast<int32_t>(p.x)) + "," + std::to_string(static_cast<int32_t>(p.y)) + "," +
                std::to_string(static_cast<int32_t>(p.z)) + " ";
    }
    if (level != nullptr) text += "z" + std::to_string(static_cast<int32_t>(level->zPosForNextBlock)) + " ";
    SetErrorLogMetaData("positions", text);
    text.clear();

    // The time comes first without a space and each later part brings its own leading one, so a
    // missing part leaves no gap, as in "t95 sc4 lm0".
    text += "t" + std::to_string(static_cast<int32_t>(engine::Time::realtimeSinceStartup()));
    if (UserData* save = UserDataInstance()) text += " sc" + std::to_string(save->getInt(IntValues::SessionCount));
    if (Mission* mission = GameUtil::GetCurrentMission()) {
        text += " m" + std::to_string(RuntimeStatisticsValues->CurrentMissionIndex());
        text += " mc" + std::to_string(mission->completion);
    }
    if (DataHandler* data = DataHandler::instance()) {
        text += " c" + std::to_string(static_cast<int32_t>(data->SelectedCharacter()));
    }
    text += " lm" + std::to_string(onLowMemoryCount);
    SetErrorLogMetaData("misc", text);
    text.clear();

    // These parts end with a space, so further text can follow directly. An example is "re0 is3
    // fps60 ad0 ", where the frame rate is rounded (59.6 gives 60) and the ad flag is present even
    // without a level.
    if (level != nullptr) {
        loadings += "re";
        loadings += level->RunEnding ? "1" : "0";
        loadings += " is" + std::to_string(level->InitializeState) + " ";
    }
    if (RenderTimeCollector* collector = RenderTimeCollector::instance()) {
        loadings += "fps" + std::to_string(static_cast<int32_t>(std::lround(collector->fps))) + " ";
    }
    loadings += currentAdToWatch != nullptr ? "ad1 " : "ad0 ";
}

void Main::SendErrorMessageToServerImpl(int32_t /*problemId*/, std::string_view /*message*/,
                                        std::string_view /*stackTrace*/, const std::vector<std::string>& /*names*/,
                                        const std::vector<std::string>& /*values*/) {
    // No error leaves the device through this hook.
}
