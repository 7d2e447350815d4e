#pragma once
// The boot object's component. It runs the whole boot as one routine (InitLoad): the local database, the
// selected account's save, the translations, the consent check, error tracking, the first save, the two
// built-in bundles, the server connection, the "init" scene, the features check, the input and shader
// warm-up, the asset registry's first load, the hand-over of the save to the settings object and the
// main menu; then it destroys itself and its canvas. While it runs, a progress bar creeps through eleven
// stages at their estimated speed. The game's class Loading adds the menu music, the wait for the asset
// registry's first load and the splash logo's pause.
//
// It also owns the engine log hook: the engine's own errors, failed assertions and exceptions reach the
// game's error report through HandleLog, under the error log's lock and within the same budget as the
// game's own errors.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/TextAsset.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/controls/Slider.h"

namespace Brisko::Base {

class LoadingBase : public engine::Behaviour {
public:
    // The stage last done.
    enum class LoadProgress : int32_t {
        Start = 0,
        LoadDatabase1 = 1,
        LoadDatabase2 = 2,
        UserDataLoaded = 3,
        TranslationsLoaded = 4,
        AgeGateDone = 5,
        AnalyticsStarted = 6,
        ConnectedToServer = 7,
        AssetBundlesLoaded = 8,
        InitSceneLoadDone = 9,
        InitSceneActivated = 10,
        MainMenuActivated = 11,
        Done = 12,
    };

    struct LoadProgressInfo {
        int32_t estimatedMillis = 0;
        int32_t actualMillis = 0;
        float weight = 0.0f;  // share of the whole bar
    };

    static constexpr int32_t kLoadInfoCount = 12;

    // The running boot object; set from creation to the end of the boot.
    static LoadingBase* instance() { return instance_; }
    // Never changed by the game: the boot always opens the bundles and never takes the fast path.
    static inline bool fastStartup = false;
    static inline bool useAssetBundles = true;
    // Every stage as it is reported done (for progress output and tests).
    static engine::Event<LoadProgress>& stageDone();

    // ---- scene fields ----
    engine::Ptr<engine::Slider> LoadingSlider;
    engine::Ptr<engine::Transform> logos;
    engine::Ptr<engine::TextAsset> LicenseFileAndroid;
    engine::Ptr<engine::TextAsset> LicenseFileiOS;
    bool printLoadTimes = false;

    // ---- state ----
    std::shared_ptr<engine::AsyncOperation> loadScene;
    engine::Ptr<engine::Transform> MyMainCamera;
    bool logoAnimationOngoing = false;
    float SliderValue = 0.0f;
    float currentProgressElapsed = 0.0f;
    LoadProgress CurrentProgress = LoadProgress::Start;
    bool newAccountCreated = false;
    bool saveChanged = false;
    std::array<LoadProgressInfo, kLoadInfoCount> loadInfos{};

    template <class F>
    static void Fields(F& f) {
        f("LoadingSlider", &LoadingBase::LoadingSlider)("logos", &LoadingBase::logos)(
            "LicenseFileAndroid", &LoadingBase::LicenseFileAndroid)("LicenseFileiOS", &LoadingBase::LicenseFileiOS)(
            "printLoadTimes", &LoadingBase::printLoadTimes);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- virtual operations ----
    virtual bool ForcedOnline() { return false; }
    virtual bool InitSceneAllDone() { return true; }
    // Destroys the loading canvas (the bar's grandparent object) while the bar still exists.
    virtual void DestroyLoadingCanvas();
    // Applies the saved sound switches; the game's class starts the menu music first.
    virtual engine::Routine LoadingDone();
    virtual engine::Routine LoadUserSaveFromDatabase();
    virtual engine::Routine ApplySettingsFromDatabase();
    virtual void OnPreAttPopup() {}
    virtual void OnAfterAttPopup() {}
    virtual void OnAttStatusSet() {}
    virtual void SetLoadInfoValues();

    // ---- progress ----
    void LoadDone(LoadProgress stage);
    void UpdateLoadInfos();
    // The entry's estimate or weight; a stage outside 1..11 reads entry 0.
    int32_t GetEstimateLoadTime(LoadProgress stage) const;
    float GetProgressIncrement(LoadProgress stage) const;
    // The value the bar shows this frame.
    float BarValue() const;
    void PrintActualLoadTimes() const;
    // Writes a debug line and answers false.
    bool CheckIfNeedToLoadScene(std::string_view nextScene);
    bool CheckDebugWindowOnlyMode() const { return false; }
    static void tryCreateReporter() {}

    // ---- routines ----
    engine::Routine InitLoad();
    // Steps 12 to 26 of the boot again, with a fresh database object; nothing in the game starts it.
    engine::Routine LoginLoading();
    engine::Routine LoadTranslations();
    engine::Routine logo_show();

    // The engine's threaded log callback; any thread, called synchronously from the reporting call.
    //  - Error: under the error lock (2000 ms, else dropped); unless nested, reported within the budget,
    //    and then, when no settings object exists or sendBuiltInErrorsToCrashReporter is on, handed on to
    //    the engine's exception logger as an exception carrying the prefixed text (that exception comes
    //    back here while the lock is held and is dropped).
    //  - Assert, Exception: dropped while anyone holds the error lock; otherwise reported unless nested.
    //  - Warning, Log: ignored.
    static void HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type);
    // Reports one message within the budget; true when it reported or queued a report. On the main
    // thread it spends one unit of the budget (switching the crash reporter's exception capture off when
    // the budget reaches 0); on another thread it queues ("Thread <type>: <text>", stack trace) for the
    // main thread without touching the budget. An empty stack trace becomes "null " + the current stack.
    static bool HandleLog_SendToServer(const std::string& text, const std::string& stackTrace, engine::LogType type);

protected:
    // Waits frame by frame until unused assets are unloaded, then collects garbage.
    static engine::Routine UnloadAndCollect();
    // The boot from the bundles to the main menu; a null dbObject makes a fresh database object.
    engine::Routine LoadBundlesScenesAndMenu(engine::Ptr<engine::GameObject> dbObject);
    void WriteLicenseFile();

    engine::RoutineHandle initLoadHandle_;

private:
    static inline LoadingBase* instance_ = nullptr;
};

inline engine::EnumTable<LoadingBase::LoadProgress> EnumNames(LoadingBase::LoadProgress) {
    using P = LoadingBase::LoadProgress;
    static constexpr engine::EnumEntry<P> kNames[] = {
        {"Start", P::Start},
        {"LoadDatabase1", P::LoadDatabase1},
        {"LoadDatabase2", P::LoadDatabase2},
        {"UserDataLoaded", P::UserDataLoaded},
        {"TranslationsLoaded", P::TranslationsLoaded},
        {"AgeGateDone", P::AgeGateDone},
        {"AnalyticsStarted", P::AnalyticsStarted},
        {"ConnectedToServer", P::ConnectedToServer},
        {"AssetBundlesLoaded", P::AssetBundlesLoaded},
        {"InitSceneLoadDone", P::InitSceneLoadDone},
        {"InitSceneActivated", P::InitSceneActivated},
        {"MainMenuActivated", P::MainMenuActivated},
        {"Done", P::Done},
    };
    return kNames;
}

}  // namespace Brisko::Base

// Registers LoadingBase::HandleLog as the engine's threaded log callback, replacing any earlier one.
void InstallEngineLogHook();
