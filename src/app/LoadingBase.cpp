/*
 * Runs the boot as one long coroutine, from the splash logo to the main menu. Start launches
 * InitLoad, which opens the database, reads the save and the translations, passes the consent gate
 * and then goes on into LoadBundlesScenesAndMenu; LoginLoading enters at that second half. Each
 * finished step goes through LoadDone, which moves the progress bar and tells the listeners of
 * stageDone, while Update fills the bar between stages from estimated times. The order of the
 * steps matters, as later ones use the save, the text table and the bundles that earlier ones set
 * up. A step that cannot succeed ends the coroutine or waits forever behind an error box, so later
 * stages are not reported.
 */
#include "core/LoadingBase.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/AudioHandler.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/ErrorBox.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/IntValueFlag.h"
#include "data/Settings.h"
#include "data/database/Database.h"
#include "data/database/DatabaseJobs.h"
#include "engine/anim/Animation.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Memory.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/time/Stopwatch.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "platform/Application.h"
#include "services/PlayerTools.h"
#include "ui/DummyEventSystem.h"
#include "ui/InputHandler.h"
#include "ui/Loc.h"

using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

namespace Brisko::Base {

namespace {

constexpr std::string_view kWaitText = ErrorBox::kWaitText;

void ShowBox(bool show, bool recoverable, std::string_view header, std::string_view text) {
    // Without a main object there is nothing to show the box on; the call does nothing and the
    // caller goes on.
    if (MainBase* main = MainBase::instance()) ErrorBox::ShowErrorMessage(*main, show, recoverable, header, text);
}

// A file shipped with the game is missing or does not read: the install is damaged.
void ShowInstallError() {
    if (MainBase* main = MainBase::instance()) ErrorBox::ShowError(*main, ErrorCause::InstallDamaged);
}

}  // namespace

engine::Event<LoadingBase::LoadProgress>& LoadingBase::stageDone() {
    // Built on first use, so a listener may register before any loader exists, and the event
    // outlives the loader.
    static engine::Event<LoadProgress> event;
    return event;
}

// ---- creation and frame ----

void LoadingBase::Awake() {
    instance_ = this;
    Log::ExceptionsToLog.store(10);
    useAssetBundles = true;
    fastStartup = false;

    MyMainCamera = transform();
    if (engine::Camera* camera = GetComponent<engine::Camera>()) MainBase::SetActiveCamera(camera, this);

    // Cleared first, so that the measured times start at zero before the estimates and weights are
    // filled in.
    loadInfos = {};
    UpdateLoadInfos();

    // The bar sits two levels below its canvas. The canvas's root is what is kept across the scene
    // change in LoadBundlesScenesAndMenu; DestroyLoadingCanvas removes the canvas at the end.
    if (engine::Slider* slider = LoadingSlider.get()) {
        if (engine::Transform* parent = slider->transform()->parent()) {
            if (engine::Transform* canvas = parent->parent()) engine::Object::DontDestroyOnLoad(canvas->root()->gameObject());
        }
    }
    // The boot coroutine runs on this object, so it has to survive the loading of the "init" scene
    // too.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void LoadingBase::Start() {
    // The event system: a dummy one (selection updates only), current and persistent.
    engine::GameObject* eventSystemObject = engine::GameObject::Create("EventSystem");
    auto* eventSystem = eventSystemObject->AddComponent<DummyEventSystemBase>();
    eventSystem->dummyInputModule = eventSystemObject->AddComponent<DummyInputModuleBase>();
    engine::EventSystem::current(eventSystem);
    engine::Object::DontDestroyOnLoad(eventSystemObject);
    MainBase::DummyEventSystemInstance = eventSystem;

    CurrentProgress = LoadProgress::Start;
    MainBase::StringBuilder.clear();
    MainBase::StringBuilder.reserve(100);
    MainBase::mainThread.store(std::this_thread::get_id());

    // Installed before InitLoad starts, so that what the boot logs already passes through the
    // hook.
    InstallEngineLogHook();

    // 1,000,000 ns allows each incremental collection slice 1 ms of a frame.
    if (engine::GarbageCollector::isIncremental()) engine::GarbageCollector::incrementalTimeSliceNanoseconds(1'000'000);

    initLoadHandle_ = engine::StartCoroutine(*this, InitLoad());
    WriteLicenseFile();
}

// Copies the Android licence text to license.txt in the persistent data folder, replacing an
// earlier copy. With neither asset set it does nothing; with the iOS one alone it logs an error.
// Failures are caught and logged here, so they never stop the boot.
void LoadingBase::WriteLicenseFile() {
    if (!LicenseFileAndroid && !LicenseFileiOS) return;
    try {
        if (!LicenseFileAndroid) {
            Log::WriteError("No License file found for Android! ");
            return;
        }
        const std::string path = platform::Application::persistentDataPath() + "/license.txt";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + path);
        out << LicenseFileAndroid->text();
        if (!out) throw std::runtime_error("cannot write " + path);
    } catch (const std::exception& e) {
        Log::WriteError(std::string("License file load failed! ") + e.what());
    }
}

void LoadingBase::Update() {
    if (LoadingSlider) {
        // A frame counts for at most 0.2 s, so a 2 s hitch does not make the bar leap. The times
        // that LoadDone stores come from this sum and read lower than the clock after such a
        // hitch.
        currentProgressElapsed += std::min(0.2f, engine::Time::unscaledDeltaTime());
        LoadingSlider->value(BarValue());
    }
    // Tried again each frame until a main object exists.
    if (MainBase::instance() == nullptr) MainBase::FirstUpdate();
}

// The bar shows the finished stages plus a share of the one in progress. With an estimate of 300
// ms and a weight of 0.0126, 0.15 s elapsed gives a fraction of 0.5 and adds 0.0063. The fraction
// is capped at 1, so a slow stage waits at its own end and does not run into the next. A stage
// with estimate 0 adds nothing.
float LoadingBase::BarValue() const {
    if (CurrentProgress == LoadProgress::MainMenuActivated) return 1.0f;
    const auto next = static_cast<LoadProgress>(static_cast<int32_t>(CurrentProgress) + 1);
    const float estimate = static_cast<float>(GetEstimateLoadTime(next)) / 1000.0f;
    const float fraction = estimate > std::numeric_limits<float>::min() ? currentProgressElapsed / estimate : 0.0f;
    return SliderValue + GetProgressIncrement(next) * std::min(fraction, 1.0f);
}

void LoadingBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// ---- progress ----

void LoadingBase::SetLoadInfoValues() {
    // Milliseconds, indexed by the stage's number. A new stage needs an entry here, and the range
    // in InfoIndex and the loop in PrintActualLoadTimes have to follow.
    constexpr int32_t kEstimates[kLoadInfoCount] = {0, 300, 120, 50, 100, 0, 0, 300, 15000, 1500, 3500, 3000};
    for (int32_t i = 0; i < kLoadInfoCount; ++i) loadInfos[static_cast<size_t>(i)].estimatedMillis = kEstimates[i];
}

// Turns the estimates into shares of the whole bar. They add up to 23870 ms, so the entry of 15000
// takes about 0.63 of the bar and the one of 300 about 0.013. The weights sum to 1, which fills
// the bar when stages 1 to 11 are each reported once.
void LoadingBase::UpdateLoadInfos() {
    SetLoadInfoValues();
    int64_t sum = 0;
    for (const LoadProgressInfo& info : loadInfos) sum += info.estimatedMillis;
    for (LoadProgressInfo& info : loadInfos) {
        info.weight = sum > 0 ? static_cast<float>(info.estimatedMillis) / static_cast<float>(sum) : 0.0f;
    }
}

namespace {
// A stage outside 1 to 11 falls back to slot 0, whose estimate and weight are 0, so it neither
// moves the bar nor reads past the array.
size_t InfoIndex(LoadingBase::LoadProgress stage) {
    const auto i = static_cast<int32_t>(stage);
    return i >= 1 && i <= 11 ? static_cast<size_t>(i) : 0;
}
}  // namespace

int32_t LoadingBase::GetEstimateLoadTime(LoadProgress stage) const { return loadInfos[InfoIndex(stage)].estimatedMillis; }

float LoadingBase::GetProgressIncrement(LoadProgress stage) const { return loadInfos[InfoIndex(stage)].weight; }

void LoadingBase::LoadDone(LoadProgress stage) {
    // The elapsed time has to be stored before the next line clears it for the following stage.
    loadInfos[InfoIndex(stage)].actualMillis = static_cast<int32_t>(currentProgressElapsed * 1000.0f);
    currentProgressElapsed = 0.0f;
    CurrentProgress = stage;
    SliderValue += GetProgressIncrement(stage);
    // Listeners are called last, so they already see the new CurrentProgress and SliderValue.
    stageDone().Invoke(stage);
}

void LoadingBase::PrintActualLoadTimes() const {
    std::string text = "load times";
    for (int32_t i = 1; i <= 11; ++i) {
        text += "\n";
        text += engine::EnumName(static_cast<LoadProgress>(i));
        text += " millis ";
        text += std::to_string(loadInfos[static_cast<size_t>(i)].actualMillis);
    }
    engine::Debug::Log(text);
}

bool LoadingBase::CheckIfNeedToLoadScene(std::string_view /*nextScene*/) {
    Debuger::Log("返回了false");
    return false;
}

void LoadingBase::DestroyLoadingCanvas() {
    engine::Slider* slider = LoadingSlider.get();
    if (slider == nullptr) return;
    engine::Transform* parent = slider->transform()->parent();
    engine::Transform* canvas = parent != nullptr ? parent->parent() : nullptr;
    if (canvas != nullptr) engine::Object::Destroy(canvas->gameObject());
    // Clearing the pointer stops the bar update in Update and ends the loop in logo_show. A second
    // call returns at the check above.
    LoadingSlider.reset();
}

engine::Routine LoadingBase::LoadingDone() {
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    if (AudioSystem* audio = AudioSystem::instance(); audio != nullptr && store != nullptr) {
        if (store->getIntFlag(IntValueFlag::MusicMuted)) audio->enableMusic(false, -1.0f, ".wav");
        if (store->getIntFlag(IntValueFlag::SoundsMuted)) audio->enabledSounds(false);
    }
    // Nothing here has to wait for a frame, so this is a plain function: its work is done when it
    // is called, and the caller gets an empty routine.
    return {};
}

engine::Routine LoadingBase::ApplySettingsFromDatabase() { co_await engine::NextFrame{}; }

engine::Routine LoadingBase::UnloadAndCollect() {
    std::shared_ptr<engine::AsyncOperation> unload = engine::UnloadUnusedAssets();
    while (unload != nullptr && !unload->isDone()) co_await engine::NextFrame{};
    // Collects only after the unload has finished, or at once when no unload operation was
    // returned.
    engine::GarbageCollector::Collect();
}

// ---- the save and the translations ----

engine::Routine LoadingBase::LoadUserSaveFromDatabase() {
    auto* db = Brisko::Database::Database::instance;
    const auto& account = MainBase::account;
    auto job = std::make_shared<Brisko::Database::ReadSaveData>(account != nullptr ? account->accountId : 0);
    // Shared with the callback and captured by value, so the flag stays valid even if this
    // coroutine's frame is gone when the job ends.
    auto applied = std::make_shared<bool>(false);
    job->onDone = [applied](Brisko::Database::Job& done) {
        *applied = true;
        if (DataHandlerBase* data = DataHandlerBase::instance()) {
            // The cast holds because this callback is attached to the ReadSaveData job made above
            // and to no other.
            data->ApplyStoredSave(static_cast<const Brisko::Database::ReadSaveData&>(done));
        }
    };
    if (db != nullptr) {
        db->executeAsync(job);
    } else {
        Log::WriteError("LoadUserSaveFromDatabase without a database");
        // The job is completed by hand with an error state and its callback called directly.
        // ApplyStoredSave then sees the failure as it would any other, and the wait below ends at
        // once instead of never.
        job->setDone(Brisko::Database::JobDoneBase::DatabaseNotOpen);
        job->onDone(*job);
    }

    float elapsed = 0.0f;
    int32_t frames = 0;
    bool boxShown = false;
    while (!*applied) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        ++frames;
        // Both limits must be passed. At 60 frames per second they meet at about 10 s; at 30 the
        // box comes after about 20 s. One long stall therefore does not raise it. The box is only
        // a notice: the wait goes on and the box is taken down when the save arrives.
        if (!boxShown && elapsed >= 10.0f && frames > 600) {
            boxShown = true;
            Log::WriteError("Load save data stuck");
            ShowBox(true, true, {}, kWaitText);
        }
    }
    if (boxShown) ShowBox(false, false, {}, {});
}

engine::Routine LoadingBase::LoadTranslations() {
    engine::Stopwatch watch;
    watch.Start();
    std::shared_ptr<engine::ResourceRequest> load = engine::Resources::LoadAsync("translations");
    int32_t frames = 0;
    bool boxShown = false;
    while (load != nullptr && !load->isDone()) {
        co_await engine::NextFrame{};
        ++frames;
        // Needs more than 5 s on the clock and at least 150 frames, which is 5 s at 30 frames per
        // second, so a single frozen frame does not bring up the box.
        if (!boxShown && watch.ElapsedMilliseconds() > 5000 && frames >= 150) {
            boxShown = true;
            ShowBox(true, true, {}, kWaitText);
        }
    }
    if (boxShown) ShowBox(false, false, {}, {});

    auto* text = load != nullptr ? load->assetAs<engine::TextAsset>() : nullptr;
    if (text == nullptr) {
        Log::WriteError("translations not found");
        ShowInstallError();
        // Never returns: InitLoad awaits this routine, and returning would let it report
        // TranslationsLoaded and go on without any text.
        for (;;) co_await engine::NextFrame{};
    }

    try {
        Loc* table = Loc::instantiate(text->text());
        engine::Resources::UnloadAsset(text);
        int32_t lang = 0;
        if (SettingsBase* settings = SettingsBase::instance()) {
            // An id of 0 means that no language was found for the stored setting; the system
            // language then decides. The same happens when there is no settings object.
            lang = table->getLangId(settings->GetSettingDevice(SettingsBase::KeyValueDevice::Lang));
        }
        if (lang == 0) lang = table->getSystemLanguageId();
        // The settings object and PlayerTools both get the final id, after the fallback, so that
        // they agree.
        if (SettingsBase* settings = SettingsBase::instance()) settings->langIndexChanged(lang);
        PlayerTools::LanguageIndex = lang;
        Debuger::Log("当前加载的语言Index：" + std::to_string(lang));
    } catch (const std::exception& e) {
        // Drops a half-read table, so that the check after the handler stops the boot. The waiting
        // loop has to stand there, because C++ does not allow co_await inside a catch block.
        Loc::ClearInstance();
        Log::WriteError(std::string("Load translation exception ") + e.what() + "\nstack ");
    }
    if (Loc::instance() == nullptr) {
        ShowInstallError();
        for (;;) co_await engine::NextFrame{};
    }
}

// ---- the splash logo ----

engine::Routine LoadingBase::logo_show() {
    // The loader can be destroyed while this routine waits for a frame. After each wait this
    // pointer is tested before any member is touched.
    engine::Ptr<LoadingBase> self(this);
    engine::Animation* animation = logos ? logos->GetComponent<engine::Animation>() : nullptr;
    if (animation == nullptr) {
        logoAnimationOngoing = false;
        co_return;
    }
    engine::Ptr<engine::Animation> anim(animation);
    anim->Play();
    // From here on the frame code in Loading may pause the clip; it stops when the flag is cleared
    // below.
    logoAnimationOngoing = true;
    for (;;) {
        co_await engine::NextFrame{};
        if (!self) co_return;
        // The logo ends with its clip, with its object, or when DestroyLoadingCanvas has cleared
        // the slider, whichever comes first.
        if (!self->LoadingSlider || !anim || !anim->isPlaying()) {
            self->logoAnimationOngoing = false;
            co_return;
        }
    }
}

// ---- the boot ----

engine::Routine LoadingBase::InitLoad() {
    // 1. Loads in the background at high priority while the logo shows.
    engine::Application::backgroundLoadingPriority(engine::ThreadPriority::High);
    // Started but not awaited, so the logo plays beside the loading.
    engine::StartCoroutine(*this, logo_show());
    co_await engine::NextFrame{};

    // 2. The progress bar.
    currentProgressElapsed = 0.0f;
    gameObject()->tag("Untagged");
    if (LoadingSlider) LoadingSlider->gameObject()->SetActive(true);

    // 3. and 4. The database.
    engine::GameObject* dbObject = engine::GameObject::Create("db");
    engine::Object::DontDestroyOnLoad(dbObject);
    auto* db = dbObject->AddComponent<Brisko::Database::Database>();
    db->applicationQuitExternalControl = true;
    co_await db->load1();
    // A failed start ends the boot here, before the stage is reported, so a listener to a database
    // stage can count on that step having succeeded.
    if (db->startupFailed()) co_return;
    LoadDone(LoadProgress::LoadDatabase1);
    co_await db->load2();
    if (db->startupFailed()) co_return;
    // Reaching this stage is also what allows Loading to choose a localized logo and to release
    // the paused animation.
    LoadDone(LoadProgress::LoadDatabase2);

    // 5. and 6. The save.
    co_await LoadUserSaveFromDatabase();
    DataHandlerBase* data = DataHandlerBase::instance();
    // Checked before the stage is reported and before the launch count is written, so nothing is
    // built on a save that could not be read.
    if (data == nullptr || data->saveWritesBlocked()) co_return;  // the storage error box is up
    data->CheckPluginUserIdInitialized();
    LoadDone(LoadProgress::UserDataLoaded);
    Log::SetCustomMetaData();

    // 7. The translations.
    co_await LoadTranslations();
    LoadDone(LoadProgress::TranslationsLoaded);

    // 8. The consent gate runs only when the save's limits turn -2 into 0.
    UserData* store = data->userDataBase();
    store->setInt(IntValues::UserAge, -2);
    if (store->getInt(IntValues::UserAge) == 0) {
        // The game's time stands still while the consent screen is up. This routine waits for the
        // screen's answer and then sets the timescale back to 1.
        Main::SetTimescale(0.0f, false);
        // Carried along to saveDataLoaded near the end of the boot.
        saveChanged = true;
        if (MainBase* main = MainBase::instance()) co_await main->InitLoad_ConsentScreen(0);
        Main::SetTimescale(1.0f, false);
    }

    // 9. The age gate is done; count the launch.
    LoadDone(LoadProgress::AgeGateDone);
    Log::SetCustomMetaData();
    store->setInt(IntValues::LaunchCount, store->getInt(IntValues::LaunchCount) + 1);

    // 10. Error tracking.
    auto canContinue = std::make_shared<int32_t>(0);
    MainBase* main = MainBase::instance();
    // The plugin routine runs on the main object and reports back through the shared counter; any
    // value other than 0 ends the wait below. Without settings or a main object nobody would set
    // it, so the other branch does so itself.
    if (SettingsBase* settings = SettingsBase::instance(); settings != nullptr && main != nullptr) {
        engine::StartCoroutine(*main, settings->InitErrorTrackingPlugins(store->guidString, true, canContinue));
    } else {
        *canContinue = 1;
    }
    while (*canContinue == 0) co_await engine::NextFrame{};

    // 11. Analytics has started; write the save.
    LoadDone(LoadProgress::AnalyticsStarted);
    // Written after the launch count was raised above, so that this start is already counted in
    // the save.
    data->savePlayerData(false, false, false, true, true, false);

    co_await LoadBundlesScenesAndMenu(engine::Ptr<engine::GameObject>(dbObject));
}

engine::Routine LoadingBase::LoginLoading() {
    // A later login repeats the second half of the boot alone. The empty pointer tells it to make
    // a database object of its own.
    co_await LoadBundlesScenesAndMenu({});
}

engine::Routine LoadingBase::LoadBundlesScenesAndMenu(engine::Ptr<engine::GameObject> dbObject) {
    // Filled in just before the menu is loaded. A pointer taken here would have to stay valid
    // through all the waits in between.
    MainBase* main = nullptr;

    // 12. and 13. Bundles and the connection.
    engine::RoutineHandle bundles = engine::StartCoroutine(*this, ResLoadBase::LoadBuiltinAssetBundles());
    if (Network::NetworkPacketHandler* network = Network::NetworkPacketHandler::instance()) {
        if (DataHandlerBase::NetworkingOn()) {
            // The connection is started beside the bundle loading and not awaited. The stage
            // reported below says that this step was taken, not that the server has answered.
            network->startConnecting();
        } else {
            // With networking off the handler is destroyed, and its static instance is cleared so
            // that later lookups do not reach a dead object.
            engine::Object::Destroy(network->gameObject());
            Network::NetworkPacketHandler::ClearInstance();
        }
    }

    // 14. The server step is done; wait for the bundles, which the game cannot run without.
    LoadDone(LoadProgress::ConnectedToServer);
    co_await bundles;
    // Both the asset bundle and the scene bundle must be open, since the "init" scene and the
    // features asset below come from bundles.
    if (ResLoadBase::asyncLoadQueue == nullptr || !ResLoadBase::asyncLoadQueue->myBundle ||
        ResLoadBase::bundledScenes == nullptr || !ResLoadBase::bundledScenes->myBundle) {
        co_return;  // a bundle could not be opened: the error box is up
    }
    LoadDone(LoadProgress::AssetBundlesLoaded);

    // 15. and 16. Unload what is unused; the sound's anchor outlives the scene.
    co_await UnloadAndCollect();
    if (AudioHandler* anchor = AudioHandler::Instance) {
        // Detached first, so that the anchor is kept by itself and not along with whatever it hung
        // under.
        anchor->transform()->SetParent(nullptr);
        engine::Object::DontDestroyOnLoad(anchor->gameObject());
    }

    // 17. The "init" scene, held at 90 % until the stage is reported.
    loadScene = ResLoadBase::LoadBundledSceneAsync("init");
    if (loadScene == nullptr) {
        Log::WriteError("init scene could not be loaded");
        ShowInstallError();
        co_return;
    }
    // While activation is off, progress stops at 0.9 and isDone stays false. Hence the first wait
    // tests the progress and the second, after activation is allowed, tests isDone.
    loadScene->allowSceneActivation(false);
    while (loadScene->progress() < 0.9f) co_await engine::NextFrame{};
    LoadDone(LoadProgress::InitSceneLoadDone);
    // Activated after the report, so listeners to InitSceneLoadDone run before the new scene takes
    // over.
    loadScene->allowSceneActivation(true);
    while (!loadScene->isDone()) co_await engine::NextFrame{};
    loadScene.reset();
    co_await UnloadAndCollect();
    co_await engine::NextFrame{};

    // 18. The features check.
    if (ResLoadBase::LoadBundleAsset("XFiles/Features", ".asset", 0) == nullptr) {
        ShowInstallError();
        co_return;
    }

    // The tuning the init scene hands the loader: an install whose tuning asset does not read is broken,
    // never played on defaults.
    if (ResLoadBase* loader = ResLoadBase::instance(); loader != nullptr && !loader->GeneralConfigs) {
        Log::WriteError("the tuning asset could not be read: the install is broken");
        ShowInstallError();
        co_return;
    }

    // 19. Warm-ups.
    if (Brisko::Input::InputHandlerBase* input = Brisko::Input::InputHandlerBase::instance()) input->Warmup();
    // Awaited, so the shaders are through their warm-up before the wait for the asset registry
    // begins.
    if (ResLoadBase* loader = ResLoadBase::instance()) co_await loader->shaderWarmup.WarmupShaders();

    // 20. and 21. The asset registry's first load, then the save goes to the settings object.
    while (!InitSceneAllDone()) co_await engine::NextFrame{};
    if (ResLoadBase* loader = ResLoadBase::instance()) {
        if (!dbObject) {
            // A later login brings a database object of its own.
            dbObject = engine::Ptr<engine::GameObject>(engine::GameObject::Create("db"));
            dbObject->AddComponent<Brisko::Database::Database>()->applicationQuitExternalControl = true;
        }
        // From here the database object belongs to the loader and shares its lifetime.
        dbObject->transform()->SetParent(loader->transform());
    }
    co_await ApplySettingsFromDatabase();
    // Comes after ApplySettingsFromDatabase has run. The second argument is true when the consent
    // screen was shown in this boot.
    if (SettingsBase* settings = SettingsBase::instance()) settings->saveDataLoaded(true, saveChanged);
    LoadDone(LoadProgress::InitSceneActivated);

    // 22. The splash screen's extra time.
    const FeatureOnOffAssetBase* features = DataHandlerBase::Features();
    // 0.1 s or less counts as no extra time: 0.05 skips the wait, 2.0 holds the splash for two
    // seconds. A features asset that is not there skips it too.
    if (features != nullptr && features->SplashScreenExtraTime > 0.1f) {
        co_await engine::RealSeconds{features->SplashScreenExtraTime};
    }

    // 23. The main menu.
    main = MainBase::instance();
    if (main == nullptr) {
        Log::WriteError("no main object to load the menu");
        co_return;
    }
    co_await main->MenuLoading(false);

    // 24. Unload what is unused once more.
    co_await engine::NextFrame{};
    co_await UnloadAndCollect();
    co_await engine::NextFrame{};
    CheckIfNeedToLoadScene("AllDone");

    // 25. Normal background priority; the loading ends.
    Log::SetCustomMetaData();
    // Takes back the high priority that InitLoad set for the boot.
    engine::Application::backgroundLoadingPriority(engine::ThreadPriority::Normal);
    // In Loading this starts the menu music first and then applies the mute flags.
    co_await LoadingDone();

    // 26. The boot is done.
    instance_ = nullptr;
    // instance_ is already null here, so listeners to the last two stages no longer find the
    // loader through it, and OnDestroy has nothing left to clear.
    LoadDone(LoadProgress::MainMenuActivated);
    // Printed after MainMenuActivated has stored its time, so that the list is complete.
    if (printLoadTimes) PrintActualLoadTimes();
    LoadDone(LoadProgress::Done);
    // The canvas was made to survive scene changes and is not part of this object, so it has to be
    // destroyed separately.
    DestroyLoadingCanvas();
    engine::Object::Destroy(gameObject());
}

}  // namespace Brisko::Base
