#pragma once
// The main object's framework class: the one persistent component that every other part reaches first.
// It keeps the game state (in the run statistics), the shared random generator, the clamped frame
// times, the frame driver of the shared machinery, the queue of calls handed over from other threads
// and the crash-report metadata. The game's class Main derives from it; both instance accessors reach
// the same object, and there is exactly one.
//
// The frame step, in this order: the slow-motion blend, the shader time "_CustomTime" (wrapping below
// 100), FirstUpdate (frame counters and clamped frame times), the asset registry's step, the
// ignore-pause watchdog, the main-thread call queue, one out-of-order job step.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/JobQueue.h"
#include "core/AdTypes.h"
#include "core/GameState.h"
#include "core/RuntimeStatisticsBase.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/random/MT19937.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

class DummyEventSystemBase;
class LocalNotificationsControllerBase;
class SkillExecuter;
class UserData;
namespace Brisko::Database {
struct AccountData;
}  // namespace Brisko::Database

namespace Brisko::Base {

class IAPHandlerBase;
class IronSourceEventListenerBase;
class MainBase : public engine::Behaviour {
public:
    // The ad being shown by the main object's own ad layer.
    struct AdToWatch {
        AdPlacement adPlacement = AdPlacement::None;
        AdType adType = AdType::None;
        std::string arg;
        float timeStart = 0.0f;
        bool gamePaused = false;
        bool giveReward = false;
        bool keepPausedAfterClose = false;
    };

    // A call handed to the main thread: the callback and the data it is called with.
    using MainThreadCallback = std::function<void(const std::any& data)>;

    // ---- static state ----

    // The main object (any thread may ask; nullptr before creation and after destruction).
    static MainBase* instance() { return instance_.load(std::memory_order_acquire); }

    static inline engine::Ptr<engine::Camera> ActiveCamera;
    static inline bool _ironSourceInitDone = false;
    // The application is quitting; late work checks it and stops. Set once, never cleared.
    static inline bool quitting = false;
    static inline engine::Ptr<DummyEventSystemBase> DummyEventSystemInstance;
    // The selected local account (set by the database start-up).
    static inline std::shared_ptr<Brisko::Database::AccountData> account;
    // The thread recorded as the main thread (by the boot's first frame and every resume); until then no
    // thread counts as the main thread.
    static inline std::atomic<std::thread::id> mainThread{};

    // Clamp bounds of the frame time, both multiplied by the time scale.
    static inline float maxDeltaTime = std::numeric_limits<float>::infinity();
    static inline float minDeltaTime = 0.0f;
    // The clamped scaled frame time, its whole milliseconds and the carried fraction (once per frame).
    static inline float deltaTime = 0.0f;
    static inline int32_t deltaTimeMillis = 0;
    static inline float deltaTimeMillisFraction = 0.0f;
    // The same for the unscaled frame time, capped at 1 s.
    static inline float unscaledDeltaTime = 0.0f;
    static inline int32_t unscaledDeltaTimeMillis = 0;
    static inline float unscaledDeltaTimeFraction = 0.0f;
    // Runs 1, 2 … 127, 1, 2 … (never 0).
    static inline uint8_t byteFrameCounter = 1;
    // Shared text builder (capacity 100), created by the boot.
    static inline std::string StringBuilder;

    // ---- instance fields (those set in the scene first) ----

    engine::Ptr<IronSourceEventListenerBase> IronSourceEventListener;
    bool _isAdAvailable = false;
    int32_t _adStarted = 0;
    engine::Ptr<LocalNotificationsControllerBase> LocalNotificationControllerBase;
    engine::Ptr<IAPHandlerBase> IAPHandler;
    // The error and wait box (ErrorBox.h): the box object, shown by activating it, and its two texts.
    engine::Ptr<engine::GameObject> errorMessageHolder;
    engine::Ptr<engine::Text> errorMsgHeaderText;
    engine::Ptr<engine::Text> errorMsgText;
    bool errorMessageActive = false;
    bool errorMessageRecoverable = false;
    float timescaleWhenErrorMessageActivated = 1.0f;
    engine::Ptr<SkillExecuter> skillExecuter;
    engine::Ptr<SkillExecuter> skillExecuterNoKill;

    // The shader time value, 0 <= customTime < 100.
    float customTime = 0.0f;
    // The shared random generator of the run logic, seeded from a fresh GUID at creation.
    engine::MT19937 RandomGenerator;
    std::unique_ptr<RuntimeStatisticsBase> RuntimeStatisticsBaseValues;
    bool menuIsLoading = false;
    bool runValueCleanOngoing = false;
    bool _ignoreApplicationPause = false;
    float _ignoreApplicationPauseTime = 0.0f;
    IgnoreApplicationPauseReason _ignoreApplicationPauseReason = IgnoreApplicationPauseReason::None;
    // The device locale: language, "-" and country.
    std::string currentCulture;
    uint32_t randomSessionNumber = 0;
    int32_t asyncLoadsStuckCount = 0;
    std::unique_ptr<AdToWatch> currentAdToWatch;
    float slowTimeDuration = 0.0f;
    float slowTimeValue = 1.0f;
    bool slowTime = false;
    float fixedTimeValue = 0.02f;
    float slowDownSpeed = 50.0f;
    int32_t slowOutOfOrderJobsIndex = 0;
    std::vector<std::unique_ptr<JobQueue::JobBase>> slowOutOfOrderJobs;

    ~MainBase() override;

    // ---- engine hooks ----

    // The creation steps (virtual: the game's class runs its own steps around them).
    void Awake() override;
    void Start() override;
    // The frame step.
    void Update() override;
    void OnDestroy() override;
    // The application ends while an error box is up (the window closed, or the frames of a scripted run
    // are over): the exit code says the game failed.
    void OnApplicationQuit() override;

    // ---- operations ----

    // The error box's button (called by name from the box's button): ends the application.
    void ErrorMessageButtonClicked();

    GAMESTATE gameState() const { return RuntimeStatisticsBaseValues->GameState; }
    // The only writer of the game state; a change drops the touches in progress.
    void SetGameState(GAMESTATE s);
    // Any thread.
    static bool IsMainThread();
    // Any thread: appends the call to the main-thread queue; it runs on the main thread in this or a
    // later frame. The queue's lock is never held while a callback runs.
    static void CallOnMainThread(MainThreadCallback callback, std::any data = {});
    // Runs the queued calls now, in order (the frame step does it once per frame; the quit once more
    // after the last frame, so that what other threads asked for at the end is not dropped).
    static void RunMainThreadCalls();
    // Calls waiting in the queue (any thread).
    static size_t PendingMainThreadCalls();
    void AddSlowOutOfOrderLambdaJob(std::function<JobQueue::JobBase::UPDATE_STATUS(JobQueue* queue)> callback);
    void slowDownTime(float slowTimeValue, float slowDownSpeed);
    void ignoreApplicationPause(bool enable, IgnoreApplicationPauseReason reason);
    // The timing step; also run by the boot while no main object exists.
    static void FirstUpdate();
    // Ends the application with that exit code (non-zero when it ends because of an error).
    static void quit(int32_t exitCode = 0);
    // The save store of the game-data facade (nullptr before the facade exists).
    static UserData* UserDataInstance();
    static int32_t SecondsSinceEpoch();
    static int32_t SecondsSinceEpochNow();
    static void SetActiveCamera(engine::Camera* cam, const engine::Component* owner);
    void GetCurrentCultureString();
    void doApplicationReload();

    // ---- error-log support ----

    // On the main thread the pair also goes to the crash reporter's user metadata.
    static void SetErrorLogMetaData(std::string_view key, std::string_view value);
    // "main null" without a main object, else "key: value" lines in insertion order.
    static std::string GetErrorReportingMetaDatasString();
    // The current call stack without its innermost skipFrames frames, "Type.Method" lines.
    static std::string GetStackTraceString(int32_t skipFrames);
    // The problem id of a stack text: a 32-bit hash of the text without addresses, 1 in place of 0; 0
    // for no text.
    static int32_t ProblemId(std::string_view stackTraceString);
    // The error-report hook.
    static void SendErrorMessageToServer(std::string_view message, std::string_view stackTraceString, int32_t skipFrames);
    static void SetCustomMetadataCallback();

    // ---- virtual slots ----

    virtual void OnIgnoreApplicationPauseStuck(IgnoreApplicationPauseReason /*pauseReason*/) {}
    virtual engine::Routine InitLoad_ConsentScreen(int32_t viewType);
    virtual std::unique_ptr<RuntimeStatisticsBase> CreateRuntimeStatistics();
    virtual void IronSource_CheckAgeAndPerzonalizedAds(int32_t /*userAge*/, bool /*consentGiven*/) {}
    virtual void FailedToStartAd_SendAnalytics(AdPlacement /*adPlacement*/, AdType /*adType*/, int32_t /*errorCode*/,
                                               std::string_view /*errorMsg*/) {}
    // ---- scene transitions (SceneTransitions.cpp) ----

    // Starts a run from the main menu (logged and ignored in any other state).
    void loadLevel();
    // Returns to the menu without a menu-return instruction; a request while one runs is logged and still
    // carried out.
    virtual void loadMenu();
    // No ad network is started in this game: no ad is ever available, and asking for one only logs.
    static bool IsAdAvailable() { return false; }
    void WatchAd(AdPlacement adPlacement, AdType adType, const std::string& arg, bool keepPausedAfterClose);
    // No interstitial is ever available either; asking for one only logs.
    static bool IsInterstitialAdAvailable() { return false; }
    void WatchInterstitialAd(AdPlacement adPlacement, AdType adType, const std::string& placementName, const std::string& arg,
                             bool keepPausedAfterClose);
    // The menu loading: "LoadingScreen" (unless the boot runs), then "MainMenu".
    virtual engine::Routine MenuLoading(bool clearRunValues);
    // Loads one scene from the scene bundle, holding its activation until ReadyToActivateScene.
    static engine::Routine LoadScene(std::string scene, bool clearRunValues);
    // False while the loading screen's darken fade runs or run values are being cleared.
    static bool ReadyToActivateScene();

    virtual void DisableSceneObjects();
    virtual engine::Routine LevelLoading_Start() { return {}; }
    virtual engine::Routine LevelLoading_Done() { return {}; }
    virtual void ClearRunValues();
    virtual void RunValueClearer_Done() {}
    virtual engine::Routine MenuLoading_LoadingScreenActivated();
    // True exactly when no boot object exists.
    virtual bool MenuLoading_UseLoadingScreenScene();
    virtual engine::Routine MenuLoading_Done() { return {}; }
    // The main menu is up: the boot is over and no menu load runs.
    static bool MainMenuReady();
    // The loading screen's fade between menu and level (tuning asset; 0, at once, without one).
    static float MenuFadeDuration();
    // The change of the game state (for progress output and tests).
    static engine::Event<GAMESTATE>& gameStateChanged();

    // TODO(stub): the ad-layer slots.

    // ---- the back button ----

    // The device back key and the Button_Back input of the panels' back catchers. The framework does
    // nothing; the game's main object acts on the screen on top.
    virtual void HandleEscapeButton() {}
    // True when the UI input hub and the panel manager exist, no panel is being loaded and no menu load
    // is running.
    virtual bool CanHandleEscapeButtonNow();

    // The game's part of the crash-report metadata ("loading" gets its part appended).
    virtual void SetCustomMetadata(std::string& /*loadings*/) {}
    virtual void SendErrorMessageToServerImpl(int32_t problemId, std::string_view message, std::string_view stackTrace,
                                              const std::vector<std::string>& names,
                                              const std::vector<std::string>& values) = 0;

    template <class F>
    static void Fields(F& f) {
        f("IronSourceEventListener", &MainBase::IronSourceEventListener)(
            "LocalNotificationControllerBase", &MainBase::LocalNotificationControllerBase)(
            "IAPHandler", &MainBase::IAPHandler)("errorMessageHolder", &MainBase::errorMessageHolder)(
            "errorMsgHeaderText", &MainBase::errorMsgHeaderText)("errorMsgText", &MainBase::errorMsgText)(
            "skillExecuter", &MainBase::skillExecuter)("skillExecuterNoKill", &MainBase::skillExecuterNoKill);
    }

protected:
    MainBase();

private:
    engine::Routine LevelLoading();
    void CheckCallOnMainThread();
    void CheckSlowOutOfOrderJobs();
    void BuildCustomMetadata();

    static inline std::atomic<MainBase*> instance_{nullptr};

    std::mutex metaDataMutex_;
    std::vector<std::pair<std::string, std::string>> errorReportingMetaDatas;
};

}  // namespace Brisko::Base
