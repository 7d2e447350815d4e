/*
 * Does the main object's work for each frame and keeps state that the rest of the program asks
 * for: the game state, clamped frame times, pause handling and a queue that brings calls from
 * other threads to the main thread. Awake builds the statistics, which SetGameState needs, before
 * it publishes the object through instance_. Update then works in a fixed order, with FirstUpdate
 * setting this frame's times before the asset registry, the pause watchdog, the queued calls and
 * one slow job get their turn.
 */
#include "core/MainBase.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <string>

#include "assets/JobQueueJobs.h"
#include "assets/ResLoad.h"
#include "characters/skills/SkillExecuter.h"
#include "data/IAPHandler.h"
#include "data/UserData.h"
#include "data/database/AccountData.h"
#include "services/SdkListeners.h"
#include "ui/DummyEventSystem.h"
#include "ui/LocalNotificationsController.h"
#include "core/ErrorBox.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/object/Object.h"
#include "engine/render/Shader.h"
#include "engine/routine/AttachedRoutineScheduler.h"
#include "engine/time/Time.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/transport/NetworkClient.h"
#include "platform/Guid.h"
#include "platform/Locale.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputHandler.h"

namespace Brisko::Base {

namespace {

// The main-thread call queue. There is one main object per process, so the queue lives as long as the
// process: producers on other threads never reach into a main object that is being destroyed.
struct CallQueue {
    std::mutex mutex;
    std::deque<std::pair<MainBase::MainThreadCallback, std::any>> entries;
    std::atomic<size_t> count{0};
};

// Built on first use, which the language makes thread-safe, and never deleted, so a producer
// thread can still queue calls while static objects are destroyed at exit.
CallQueue& Calls() {
    static auto* queue = new CallQueue();
    return *queue;
}

// The whole milliseconds of a frame time, carrying the fraction over to the next frames.
void SplitMillis(float seconds, int32_t& millis, float& fraction) {
    // A 16.7 ms frame gives 16 and leaves 0.7; the next one brings that to 1.4, so it gives 17 and
    // leaves 0.4. Without the carry the milliseconds would fall behind the float time.
    float ms = seconds * 1000.0f;
    millis = static_cast<int32_t>(ms);
    fraction += ms - static_cast<float>(millis);
    auto whole = static_cast<int32_t>(fraction);
    millis += whole;
    fraction -= static_cast<float>(whole);
}

// The byte at first is the lowest: 01 02 00 00 gives 0x0201, or 513. Three more bytes must follow
// first. Widening before the shift keeps the top byte out of a sign bit.
uint32_t ReadLittleEndian32(const platform::Guid::Bytes& bytes, size_t first) {
    return static_cast<uint32_t>(bytes[first]) | (static_cast<uint32_t>(bytes[first + 1]) << 8) |
           (static_cast<uint32_t>(bytes[first + 2]) << 16) | (static_cast<uint32_t>(bytes[first + 3]) << 24);
}

engine::Routine EndsAtOnce() { co_return; }

}  // namespace

MainBase::MainBase() = default;

MainBase::~MainBase() {
    // The exchange needs a variable for the expected value. It clears the pointer only if it still
    // names this object, so a main object that has already taken over stays published.
    MainBase* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

// ---- creation, start, frame ----

void MainBase::Awake() {
    RuntimeStatisticsBaseValues = CreateRuntimeStatistics();
    SetGameState(GAMESTATE::Init);
    instance_.store(this, std::memory_order_release);
    engine::Object::DontDestroyOnLoad(gameObject());

    // Power-up routines: the normal executer on the shared scheduler, the other on a scheduler of its
    // own so that ending every routine of the shared scheduler leaves it alone.
    if (SkillExecuter* executer = skillExecuter.get()) executer->SetScheduler(&engine::RoutineScheduler::Shared());
    if (SkillExecuter* executer = skillExecuterNoKill.get()) {
        executer->SetScheduler(executer->gameObject()->AddComponent<engine::AttachedRoutineScheduler>());
    }

    Gval::shader_id_customTime = engine::Shader::PropertyToID("_CustomTime");

    // Byte 0 of the GUID is not used.
    const platform::Guid::Bytes bytes = platform::Guid::NewGuid().ToByteArray();
    RandomGenerator.init_genrand(ReadLittleEndian32(bytes, 1));
    randomSessionNumber = ReadLittleEndian32(bytes, 5);

    {
        // Calls queued before this point are dropped. The list and its count change together under
        // the lock.
        CallQueue& calls = Calls();
        std::lock_guard<std::mutex> lock(calls.mutex);
        calls.entries.clear();
        calls.count.store(0);
    }
    {
        std::lock_guard<std::mutex> lock(metaDataMutex_);
        errorReportingMetaDatas.clear();
        errorReportingMetaDatas.reserve(7);
    }
    slowOutOfOrderJobs.clear();
    slowOutOfOrderJobs.reserve(1);

    GetCurrentCultureString();

    // TODO(stub): the boot sequence starts error tracking; until it exists the crash reporter is
    // started by the host set-up (RegisterGameComponents).
}

void MainBase::Start() { SetCustomMetadataCallback(); }

void MainBase::Update() {
    // 1. Slow-motion blend.
    if (slowTime) {
        // Counted in unscaled time, so slow motion does not stretch its own duration. The blend
        // below uses the scaled frame time and so gets slower as the time scale falls.
        slowTimeDuration -= engine::Time::unscaledDeltaTime();
        float frame = engine::Time::deltaTime();
        engine::Time::timeScale(engine::Mathf::Lerp(engine::Time::timeScale(), slowTimeValue, frame * slowDownSpeed * 0.5f));
        engine::Time::fixedDeltaTime(engine::Mathf::Lerp(engine::Time::fixedDeltaTime(), fixedTimeValue, frame * slowDownSpeed));
        // Both must hold: the scale is within 0.1 of its target and the duration has run out.
        // Normal speed then returns in one jump, with 50 fixed steps a second.
        if (std::fabs(engine::Time::timeScale() - slowTimeValue) < 0.1f && slowTimeDuration < 0.0f) {
            engine::Time::timeScale(1.0f);
            engine::Time::fixedDeltaTime(0.02f);
            slowTime = false;
        }
    }

    // 2. Shader time.
    customTime += engine::Time::deltaTime();
    // Subtracting keeps the overshoot: 100.25 goes on at 0.25 and not at 0.
    if (customTime >= 100.0f) customTime -= 100.0f;
    engine::Shader::SetGlobalFloat(Gval::shader_id_customTime, customTime);

    // 3. Frame counters and clamped times.
    FirstUpdate();

    // 4. The asset registry.
    if (ResLoadBase* loader = ResLoadBase::instance()) loader->FirstUpdate();

    // 5. Ignore-pause watchdog.
    if (_ignoreApplicationPauseTime > 0.0f) {
        // One frame takes off at most 1 s, so a long stall cannot use up the allowance at once: 30
        // s last at least 30 frames.
        _ignoreApplicationPauseTime -= std::min(1.0f, engine::Time::unscaledDeltaTime());
        if (_ignoreApplicationPauseTime <= 0.0f) {
            Log::WriteError("Ignore application pause stuck " + engine::EnumToString(_ignoreApplicationPauseReason));
            _ignoreApplicationPause = false;
            OnIgnoreApplicationPauseStuck(_ignoreApplicationPauseReason);
            _ignoreApplicationPauseReason = IgnoreApplicationPauseReason::None;
        }
    }

    // 6. Calls handed over from other threads.
    CheckCallOnMainThread();

    // 7. One out-of-order job step.
    CheckSlowOutOfOrderJobs();
}

void MainBase::OnDestroy() {
    MainBase* self = this;
    instance_.compare_exchange_strong(self, nullptr);
    if (Log::CallbackSetCustomMetadata) Log::CallbackSetCustomMetadata = nullptr;
}

void MainBase::OnApplicationQuit() {
    if (errorMessageActive && !errorMessageRecoverable) engine::Application::Quit(1);
}

void MainBase::ErrorMessageButtonClicked() { ErrorBox::ErrorMessageButtonClicked(); }

void MainBase::FirstUpdate() {
    Log::FrameCount.fetch_add(1);

    // Counts from 1 to 127 and then back to 1: 127 + 1 is 128, whose low seven bits are 0 and
    // whose top bit adds 1. Once counting has begun, 0 does not come up again.
    auto counter = static_cast<uint8_t>(byteFrameCounter + 1);
    byteFrameCounter = static_cast<uint8_t>((counter & 127) + (counter >> 7));

    float scale = engine::Time::timeScale();
    float frame = engine::Time::deltaTime();
    // At time scale 0 the product with an infinite bound is not a number: the comparison then keeps
    // the frame time, which is 0 there anyway.
    float upper = scale * maxDeltaTime;
    if (upper < frame) frame = upper;
    // Both limits shrink with the time scale, as the frame time does: at scale 0.5 a maxDeltaTime
    // of 0.1 caps the frame at 0.05. The lower limit is applied last and wins if the two cross.
    float lower = scale * minDeltaTime;
    if (frame < lower) frame = lower;
    deltaTime = frame;
    SplitMillis(deltaTime, deltaTimeMillis, deltaTimeMillisFraction);

    unscaledDeltaTime = std::min(1.0f, engine::Time::unscaledDeltaTime());
    SplitMillis(unscaledDeltaTime, unscaledDeltaTimeMillis, unscaledDeltaTimeFraction);
}

// ---- game state, threads, queue ----

void MainBase::SetGameState(GAMESTATE s) {
    if (RuntimeStatisticsBaseValues->GameState == s) return;
    RuntimeStatisticsBaseValues->GameState = s;
    // The state is stored before the event, so listeners that read it get the new value. Touches
    // begun in the old state are dropped afterwards.
    gameStateChanged().Invoke(s);
    if (Brisko::Input::InputHandlerBase* input = Brisko::Input::InputHandlerBase::instance()) input->IgnoreAllCurrentTouches();
}

bool MainBase::IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }

void MainBase::CallOnMainThread(MainThreadCallback callback, std::any data) {
    CallQueue& calls = Calls();
    std::lock_guard<std::mutex> lock(calls.mutex);
    calls.entries.emplace_back(std::move(callback), std::move(data));
    calls.count.store(calls.entries.size());
}

size_t MainBase::PendingMainThreadCalls() { return Calls().count.load(); }

void MainBase::CheckCallOnMainThread() { RunMainThreadCalls(); }

void MainBase::RunMainThreadCalls() {
    CallQueue& calls = Calls();
    // The count is read without the lock to decide whether to look at all; the lock decides again.
    while (calls.count.load() > 0) {
        // The entry is moved out and the lock released before the callback runs, so a callback can
        // call CallOnMainThread without deadlock. A call queued that way still runs in this pass,
        // after those already waiting.
        std::pair<MainThreadCallback, std::any> entry;
        {
            std::lock_guard<std::mutex> lock(calls.mutex);
            if (calls.entries.empty()) break;
            entry = std::move(calls.entries.front());
            calls.entries.pop_front();
            calls.count.store(calls.entries.size());
        }
        if (!entry.first) continue;
        // An exception ends only its own call; the loop goes on with the next entry.
        try {
            entry.first(entry.second);
        } catch (const std::exception& e) {
            Log::WriteError(std::string("Call on main thread exception ") + e.what() + "\n");
        } catch (...) {
            Log::WriteError("Call on main thread exception unknown exception\n");
        }
    }
}

// The callback gets one turn after another until it returns Done. The list has no lock, so jobs
// must be added on the main thread.
void MainBase::AddSlowOutOfOrderLambdaJob(std::function<JobQueue::JobBase::UPDATE_STATUS(JobQueue* queue)> callback) {
    slowOutOfOrderJobs.push_back(std::make_unique<JobQueueJobs::MethodCall>(std::move(callback)));
}

void MainBase::CheckSlowOutOfOrderJobs() {
    // One job at most is updated per call, in turn. With three jobs and index 1, an unfinished job
    // moves the index to 2; a finished one is erased and the index stays 1, where the next job now
    // is. After the last job is erased the index is past the end, so the next call runs nothing
    // and goes back to 0.
    auto n = static_cast<int32_t>(slowOutOfOrderJobs.size());
    int32_t i = slowOutOfOrderJobsIndex;
    if (i < n) {
        // The reference is to the job and not to its slot in the vector, so it stays valid if the
        // callback adds a job and the vector grows.
        JobQueue::JobBase& job = *slowOutOfOrderJobs[static_cast<size_t>(i)];
        job.LastStatus = job.Update(nullptr);
        if (job.LastStatus == JobQueue::JobBase::UPDATE_STATUS::Done) {
            slowOutOfOrderJobs.erase(slowOutOfOrderJobs.begin() + i);
            --i;
        }
    }
    slowOutOfOrderJobsIndex = i + 1 < n ? i + 1 : 0;
}

// ---- time, pauses, application ----

void MainBase::slowDownTime(float value, float speed) {
    slowTimeValue = value;
    fixedTimeValue = 0.001f;
    slowDownSpeed = speed;
    slowTime = true;
}

// Switching on starts an allowance that Update counts down: 120 s for an ad, 60 s for billing, 30
// s otherwise. A second call replaces both reason and time.
void MainBase::ignoreApplicationPause(bool enable, IgnoreApplicationPauseReason reason) {
    if (enable) {
        _ignoreApplicationPause = true;
        _ignoreApplicationPauseReason = reason;
        switch (reason) {
            case IgnoreApplicationPauseReason::ShowAd: _ignoreApplicationPauseTime = 120.0f; break;
            case IgnoreApplicationPauseReason::InAppBilling: _ignoreApplicationPauseTime = 60.0f; break;
            default: _ignoreApplicationPauseTime = 30.0f; break;
        }
        return;
    }
    _ignoreApplicationPause = false;
    // At 0 the watchdog in Update stops counting, so a normal end logs no error.
    _ignoreApplicationPauseTime = 0.0f;
    Settings* settings = Settings::instance();
    FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
    if (features != nullptr && features->networking) {
        if (Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance()) handler->sendPing(0, nullptr, true);
    }
}

void MainBase::quit(int32_t exitCode) {
    // Set before the quit call, because the crash metadata reports it. menuIsLoading also makes
    // CanHandleEscapeButtonNow return false.
    quitting = true;
    if (MainBase* main = instance()) main->menuIsLoading = true;
    engine::Application::Quit(exitCode);
}

UserData* MainBase::UserDataInstance() {
    DataHandlerBase* data = DataHandlerBase::instance();
    return data != nullptr ? data->userDataBase() : nullptr;
}

int32_t MainBase::SecondsSinceEpoch() { return Tools::getSecondsSinceEpoch(); }

int32_t MainBase::SecondsSinceEpochNow() { return Tools::getSecondsSinceEpochNow(); }

void MainBase::SetActiveCamera(engine::Camera* cam, const engine::Component* /*owner*/) { ActiveCamera = cam; }

void MainBase::GetCurrentCultureString() {
    std::string language;
    std::string country;
    try {
        platform::LocaleInfo locale = platform::Locale::Current();
        language = locale.language;
        country = locale.country;
    } catch (...) {
        language = "ex";
        country = "ex";
    }
    currentCulture = language.empty() ? std::string("??") : language;
    if (!country.empty()) currentCulture += "-" + country;
}

void MainBase::doApplicationReload() {
    // No new connection until the reloaded game starts connecting.
    if (Network::NetworkClient* client = Network::NetworkClient::instance()) client->hold(Network::NetworkClient::HoldReload);
    engine::GameObject::Create("Application reload");
    // TODO(stub): the reload component on that object (the application reload).
}

engine::Routine MainBase::InitLoad_ConsentScreen(int32_t /*viewType*/) { return EndsAtOnce(); }

std::unique_ptr<RuntimeStatisticsBase> MainBase::CreateRuntimeStatistics() {
    return std::make_unique<RuntimeStatisticsBase>();
}

// A missing UI object counts as no, so the escape button does nothing before both exist.
bool MainBase::CanHandleEscapeButtonNow() {
    const GUIPanelsBase* panels = GUIPanelsBase::instance();
    return EventHandlerBase::instance() != nullptr && panels != nullptr && panels->loadingPanelsCount() == 0 &&
           !menuIsLoading;
}

}  // namespace Brisko::Base

namespace Brisko::Base {

void MainBase::WatchAd(AdPlacement adPlacement, AdType adType, const std::string& arg, bool keepPausedAfterClose) {
    (void)adPlacement;
    (void)adType;
    (void)arg;
    (void)keepPausedAfterClose;
    Log::WriteError("Tried to watch ad when ad was not available");
}

void MainBase::WatchInterstitialAd(AdPlacement adPlacement, AdType adType, const std::string& placementName,
                                   const std::string& arg, bool keepPausedAfterClose) {
    (void)adPlacement;
    (void)adType;
    (void)placementName;
    (void)arg;
    (void)keepPausedAfterClose;
    Log::WriteError("Tried to watch an interstitial when none was available");
}

}  // namespace Brisko::Base
