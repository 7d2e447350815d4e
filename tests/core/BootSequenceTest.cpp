// The whole boot on the shipped content, in-process with a fixed clock: the stage order, the game states
// through a run and back, the save on disk and its reload by a second boot, the consent branch, and a
// boot on missing content that ends with an error exit instead of waiting for ever.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "core/CoreTestFixture.h"
#include "app/Loading.h"
#include "core/LoadingBase.h"
#include "data/DataHandler.h"
#include "data/RefusedSaveCopy.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/Settings.h"
#include "data/database/Database.h"
#include "data/database/SQLite.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Json.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "services/Analytics.h"
#include "platform/Application.h"
#include "ui/ErrorBoxPointer.h"
#include "engine/input/DesktopInput.h"
#include "engine/object/LayerMask.h"
#include "engine/ui/controls/Button.h"
#include "ui/EventHandler.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/UiCanvas_Home.h"
#include "ui/GUIPanels.h"
#include "ui/InputActions.h"
#include "ui/InputHandler.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"
#include "ui/DummyEventSystem.h"

namespace core_test {
namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::LoadingBase;
using Brisko::Base::MainBase;
using Brisko::UserDataHandling::IntValues;
using Stage = LoadingBase::LoadProgress;

std::string Errors(const LogCapture& log) {
    std::string text;
    for (const auto& e : log.entries()) {
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) text += e.text + "\n";
    }
    return text;
}

// The errors a free run on the shipped content logs today, each because content it needs is not authored
// yet. An entry goes when its content lands: the run's check fails on a listed error that no longer shows
// as much as on one not listed.
std::string All(const LogCapture& log) {
    std::string text;
    for (const auto& e : log.entries()) text += std::string(engine::LogTypeName(e.type)) + ": " + e.text + "\n";
    return text;
}

std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

class BootSequenceTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!std::filesystem::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName) ||
            !std::filesystem::exists(BuildFolder() / "Resources" / engine::Resources::kFileName)) {
            GTEST_SKIP() << "content not packed";
        }
        clock_->SetStep(1.0 / 60.0);
        data_ = folder_ + "/data";
        std::filesystem::create_directories(data_);
        platform::Application::SetPersistentDataPath(data_);
        engine::Resources::folder((BuildFolder() / "Resources").string());
        engine::Caching::folder((BuildFolder() / "StreamingAssets").string());
        stageListener_ = LoadingBase::stageDone().Add([this](Stage s) { stages.push_back(s); });
        stateListener_ = MainBase::gameStateChanged().Add([this](GAMESTATE s) { states.push_back(s); });
    }

    void TearDown() override {
        LoadingBase::stageDone().Remove(stageListener_);
        MainBase::gameStateChanged().Remove(stateListener_);
        ShutDown();
        engine::Resources::folder("");
        engine::Caching::folder("");
        CoreTest::TearDown();
    }

    // Ends the process's game: the facade's quit handling saves and closes the database.
    void ShutDown() {
        engine::Engine::Shutdown();
        Loc::ClearInstance();
        ResLoadBase::ReleaseBundleQueues();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }

    // Steps until done() holds; false when it did not within the frame limit.
    template <class F>
    bool StepUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine::Engine::Step();
            ++frames;
        }
        return done();
    }

    static bool MenuUp() { return MainBase::MainMenuReady(); }

    // Loads the boot scene; before(…) runs right after its objects were made (their Awake has run).
    template <class F>
    void Boot(F before) {
        engine::SceneManager::LoadScene("Boot");
        before();
    }
    void Boot() {
        Boot([] {});
    }

    std::string data_;
    std::vector<Stage> stages;
    std::vector<GAMESTATE> states;
    int frames = 0;
    engine::ListenerId stageListener_ = 0;
    engine::ListenerId stateListener_ = 0;
};

TEST_F(BootSequenceTest, BootsThroughEveryStageToTheMenuAndRunsALevelAndBack) {
    // The splash logo fades in once the first two stages are done.
    float splashAlpha = -1.0f;
    engine::ListenerId probe = LoadingBase::stageDone().Add([&](Stage s) {
        if (s != Stage::InitSceneLoadDone || Loading::instance() == nullptr) return;
        if (engine::Image* splash = Loading::instance()->splashScreenImage.get()) splashAlpha = splash->color().a;
    });
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << "stages done: " << stages.size() << "\n" << All(log);
    const std::vector<Stage> expected = {Stage::LoadDatabase1,     Stage::LoadDatabase2,      Stage::UserDataLoaded,
                                         Stage::TranslationsLoaded, Stage::AgeGateDone,       Stage::AnalyticsStarted,
                                         Stage::ConnectedToServer,  Stage::AssetBundlesLoaded, Stage::InitSceneLoadDone,
                                         Stage::InitSceneActivated, Stage::MainMenuActivated,  Stage::Done};
    EXPECT_EQ(stages, expected);
    LoadingBase::stageDone().Remove(probe);
    EXPECT_GT(splashAlpha, 0.0f);
    // Networking is off in the shipped features asset: the packet handler was destroyed at the bundles step.
    EXPECT_EQ(Network::NetworkPacketHandler::instance(), nullptr);
    // The shipped limits leave the consent probe at -2: no gate ran.
    EXPECT_EQ(DataHandler::instance()->userData()->getInt(IntValues::UserAge), -2);
    EXPECT_NE(Loc::instance(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::Normal);
    EXPECT_EQ(Errors(log) + ReportsText(), "");
    // The registry holds the authored tuning, not the constructor defaults.
    ASSERT_NE(ResLoad::instance(), nullptr);
    const GeneralConfigsAsset* tuning = ResLoad::instance()->generalConfigsAsset();
    ASSERT_NE(tuning, nullptr);
    EXPECT_FLOAT_EQ(tuning->LaneWidth, 2.5f);
    EXPECT_EQ(tuning->FreeRunDistanceTargets.size(), 5u);
    EXPECT_FLOAT_EQ(MainBase::MenuFadeDuration(), 0.3f);
    // The menu scene's manager opened the home panel, its label in the device's language.
    GUIPanels* menuPanels = GUIPanels::instance();
    ASSERT_NE(menuPanels, nullptr);
    EXPECT_EQ(menuPanels->ActivePanelsDebug(), "UiCanvas_Home");
    auto* home = menuPanels->GetInstance<UiCanvas_Home>();
    ASSERT_NE(home, nullptr);
    auto* label = home->transform()->GetComponentInChildren<LocalizationUIElement>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Free run");

    // Every error of the run is logged as one (the session's budget would turn those after the tenth into
    // plain lines).
    Log::ExceptionsToLog = 1000;
    // The home panel's run button, tapped with the mouse at 50 % 25 % of the screen once queued input
    // is taken: a free run through "LoadingScreen" into "Level" and back.
    EventHandlerBase* hub = EventHandlerBase::instance();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(StepUntil([hub] { return hub->inputPressDelay <= 0.0f; }));
    const engine::Vector2 runButton{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.25f};
    engine::DesktopInput::MouseButton(0, true, runButton);
    engine::Engine::Step();
    engine::DesktopInput::MouseButton(0, false, runButton);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; })) << All(log);
    EXPECT_EQ(Analytics::Instance().gameStartedFrom, "main_menu");
    EXPECT_EQ(Main::instance()->RuntimeStatisticsValues->PlayMode, Enums::PLAYMODE::free_run);
    // The level scene has a manager of its own, which opens the in-run screen (and the target banner over it).
    ASSERT_TRUE(StepUntil([] { return GUIPanels::instance() != nullptr && GUIPanels::instance()->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_GamePlay); }));
    EXPECT_EQ(GUIPanels::instance()->ActivePanelsDebug(), "UiCanvas_GamePlay, UiCanvas_MissionTargetInfo");
    // The runner falls into a hole once the run is live: the continue offer runs out, the run ends and
    // the game-over screen's home button goes back to the menu.
    ASSERT_TRUE(StepUntil([] {
        const LevelController* level = LevelController::instance();
        return level != nullptr && level->InitializeDone() && level->MainCharacterController;
    }));
    Frames(60);
    LevelController::instance()->MainCharacterController->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
    ASSERT_TRUE(StepUntil([] {
        return GUIPanels::instance() != nullptr && GUIPanels::instance()->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_GameOver);
    })) << All(log);
    hub->DefaultBehaviour(Brisko::Input::ID::Button_RestartRunCloseClicked, "", nullptr);
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    EXPECT_EQ(states, (std::vector<GAMESTATE>{GAMESTATE::Init, GAMESTATE::MainMenu, GAMESTATE::LoadingScreen, GAMESTATE::Game,
                                              GAMESTATE::LoadingScreen, GAMESTATE::MainMenu}));
    EXPECT_EQ(Errors(log) + ReportsText(), "");

    // The database file holds the save.
    EXPECT_TRUE(std::filesystem::exists(data_ + "/db.sqlite"));
    ASSERT_NE(DataHandler::instance(), nullptr);
    EXPECT_GT(DataHandler::instance()->lastGenerationWritten, 0);
}

TEST_F(BootSequenceTest, ASecondBootOnTheSameFolderLoadsTheSameSave) {
    std::vector<std::string> languages;
    const engine::ListenerId listener = SettingsBase::languageChanged().Add([&](const std::string& name) { languages.push_back(name); });
    platform::Locale::SetOverride(platform::LocaleInfo{"fi", "FI"});
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    UserData* first = DataHandler::instance()->userData();
    EXPECT_EQ(first->getInt(IntValues::LaunchCount), 1);
    first->setInt(IntValues::Coins, 777);
    DataHandler::instance()->savePlayerData(false, false, false, false, false, false);
    const int32_t generation = first->generationCount;
    ShutDown();

    engine::Engine::Reset();
    ResetCoreStatics();
    stages.clear();
    // The language stored at the first boot wins over the device's.
    platform::Locale::SetOverride(platform::LocaleInfo{"de", "DE"});
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    SettingsBase::languageChanged().Remove(listener);
    EXPECT_EQ(languages, (std::vector<std::string>{"Finnish", "Finnish"}));
    EXPECT_EQ(Loc::instance()->loadedLang, 2);
    UserData* second = DataHandler::instance()->userData();
    EXPECT_EQ(second->getInt(IntValues::Coins), 777);
    EXPECT_EQ(second->getInt(IntValues::LaunchCount), 2);
    EXPECT_GE(second->generationCountLoaded, generation);
    EXPECT_GT(generation, 0);
}

TEST_F(BootSequenceTest, ASaveRefusedAtBootIsKeptBeforeTheFirstSavePointReplacesIt) {
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    DataHandler::instance()->userData()->setInt(IntValues::Coins, 777);
    ShutDown();

    // One flipped byte of the stored blob.
    const std::string file = data_ + "/db.sqlite";
    std::vector<uint8_t> refusedBlob;
    int64_t generation = 0;
    {
        Brisko::Database::SQLite raw;
        ASSERT_TRUE(raw.open(file));
        std::vector<Brisko::Database::SQLite::Row> rows;
        ASSERT_TRUE(raw.executeSelect("SELECT rawData, generationCount FROM SaveData;", {}, rows));
        ASSERT_EQ(rows.size(), 1u);
        refusedBlob = std::any_cast<std::vector<uint8_t>>(rows[0][0]);
        generation = std::any_cast<int64_t>(rows[0][1]);
        refusedBlob[100] ^= 0x01;
        ASSERT_TRUE(raw.executeNonSelect("UPDATE SaveData SET rawData = ?;", {refusedBlob}));
        raw.close();
    }

    engine::Engine::Reset();
    ResetCoreStatics();
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    EXPECT_EQ(DataHandler::instance()->userData()->getInt(IntValues::Coins), 0);
    const std::string copy = data_ + "/refused-saves/save-1-" + std::to_string(generation) + ".bin";
    ASSERT_TRUE(std::filesystem::exists(copy));
    std::ifstream in(copy, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto kept = Brisko::UserDataHandling::RefusedSaveCopy::Decode(bytes);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rawData, refusedBlob);
    EXPECT_EQ(kept->generationCount, generation);
    EXPECT_EQ(kept->accountId, 1);
    // The boot's save point wrote the new save over the refused row.
    EXPECT_GT(DataHandler::instance()->lastGenerationWritten, 0);
    EXPECT_FALSE(DataHandler::instance()->refusedStoredSave().has_value());
}

TEST_F(BootSequenceTest, TheConsentGateRunsWhenTheLimitsTurnTheProbeIntoZero) {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/data/SaveValueLimits_AgeGate.asset");
    std::stringstream text;
    text << in.rdbuf();
    auto limits = engine::ScriptableObject::CreateInstance<SaveValueLimitsAsset>();
    engine::ReadContext ctx("SaveValueLimits_AgeGate.asset");
    ASSERT_TRUE(engine::JsonOverwrite(*limits, text.str(), ctx));

    bool changedAtGate = false;
    float timeScaleAtGate = -1.0f;
    engine::ListenerId probe = LoadingBase::stageDone().Add([&](Stage s) {
        if (s == Stage::AgeGateDone && LoadingBase::instance() != nullptr) changedAtGate = LoadingBase::instance()->saveChanged;
        if (s == Stage::TranslationsLoaded) timeScaleAtGate = engine::Time::timeScale();
    });
    Boot([&] { SettingsBase::instance()->saveValueLimitsAsset = limits.get(); });
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    LoadingBase::stageDone().Remove(probe);
    EXPECT_TRUE(changedAtGate);
    EXPECT_EQ(timeScaleAtGate, 1.0f);
    EXPECT_EQ(DataHandler::instance()->userData()->getInt(IntValues::UserAge), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The fixture goes before the settings object does (the quit at tear-down still writes values).
    SettingsBase::instance()->saveValueLimitsAsset.reset();
}

TEST_F(BootSequenceTest, TheInitScenesTouchInputIsSetUpAndClicksTheErrorBoxButton) {
    using Brisko::Input::InputHandlerBase;
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << All(log);
    // The persistent touch collector with the game's action mapper, as the init scene sets them.
    InputHandlerBase* input = InputHandlerBase::instance();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->layerMask.value, engine::LayerMask::GetMask("InputLayer"));
    InputActions* actions = input->GetComponent<InputActions>();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(Brisko::Input::InputActionsBase::instance(), actions);
    EXPECT_FALSE(actions->ProcessHolds);
    EXPECT_FALSE(actions->ProcessHoldAfterSwipe);
    // The tuning's swipe settings, and its drag threshold in the stand-by event system.
    const GeneralConfigsAsset::SwipeSettings& swipe = ResLoad::instance()->generalConfigsAsset()->swipeSettings;
    EXPECT_FLOAT_EQ(swipe.SwipeThresholdCentimeter, 0.2f);
    EXPECT_FLOAT_EQ(swipe.CooldownAfterSwipeUp, 0.5f);
    EXPECT_EQ(MainBase::DummyEventSystemInstance->pixelDragThreshold(), 30);
    EXPECT_FLOAT_EQ(input->ScreenDotsPerCentimeter, 150.0f);  // headless: no dpi known

    // An error box over the menu: its button is clicked through the collector, once.
    Brisko::Base::ErrorBox::onScreenOverride = true;
    Brisko::Base::ErrorBox::ShowErrorMessage(*MainBase::instance(), true, false, Brisko::Base::ErrorBox::kErrorHeader,
                                            Brisko::Base::ErrorBox::kErrorText);
    engine::Engine::Step();
    ASSERT_FALSE(engine::Application::quitRequested());
    engine::Button* button = MainBase::instance()->errorMessageHolder->GetComponent<ErrorBoxPointer>()->button.get();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->onClick().AddListener([&clicks] { ++clicks; });
    const engine::Vector3 centre = button->transform()->position();
    engine::DesktopInput::MouseButton(0, true, {centre.x, centre.y});
    engine::Engine::Step();
    engine::DesktopInput::MouseButton(0, false, {centre.x, centre.y});
    engine::Engine::Step();
    engine::Engine::Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1);
}

TEST_F(BootSequenceTest, MissingBundlesEndTheBootWithAnErrorExit) {
    engine::Caching::folder(folder_ + "/nothing-here");
    Boot();
    ASSERT_TRUE(StepUntil([] { return engine::Application::quitRequested(); }, 600));
    EXPECT_EQ(engine::Application::exitCode(), 1);
    EXPECT_EQ(stages.back(), Stage::ConnectedToServer);
    EXPECT_GE(ReportsWith("Unable to open asset bundle"), 1) << ReportsText();
}

TEST_F(BootSequenceTest, ATuningAssetThatDoesNotReadEndsTheBootWithAnErrorExit) {
    // The shipped bundles with the tuning asset nested past the reader's limit, and a manifest that
    // lists the rewritten bundle's hash.
    const std::filesystem::path copy = folder_ + "/streaming";
    std::filesystem::copy(BuildFolder() / "StreamingAssets", copy);
    engine::AssetBundleManifest manifest;
    bool rewritten = false;
    for (const auto& item : std::filesystem::directory_iterator(copy)) {
        const std::string name = item.path().filename().string();
        if (name == engine::AssetBundleManifest::kFileName) continue;
        std::string error;
        auto file = engine::BundleFile::Open(item.path().string(), &error);
        ASSERT_TRUE(file) << error;
        engine::BundleWriter writer(file->holdsScenes());
        for (size_t i = 0; i < file->entryCount(); ++i) {
            const std::string& path = file->entry(i).path;
            std::string bytes(file->payload(i));
            if (path.ends_with("XFiles/GeneralConfigs.asset")) {
                bytes = std::string(5000, '[') + std::string(5000, ']');
                rewritten = true;
            }
            ASSERT_TRUE(writer.add(path, std::move(bytes), &error)) << error;
        }
        ASSERT_TRUE(writer.write(item.path().string(), &error)) << error;
        engine::Hash128 hash;
        ASSERT_TRUE(engine::BundleFile::ReadStoredHash(item.path().string(), hash));
        manifest.Add(name, hash);
    }
    ASSERT_TRUE(rewritten);
    engine::BundleWriter manifestWriter;
    ASSERT_TRUE(manifestWriter.add(engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()));
    ASSERT_TRUE(manifestWriter.write((copy / engine::AssetBundleManifest::kFileName).string()));
    engine::Caching::folder(copy.string());

    Boot();
    ASSERT_TRUE(StepUntil([] { return engine::Application::quitRequested(); }, 600));
    EXPECT_EQ(engine::Application::exitCode(), 1);
    EXPECT_FALSE(MenuUp());
    // Stopped right after the init scene, with the reader's reason reported.
    EXPECT_EQ(stages.back(), Stage::InitSceneLoadDone);
    EXPECT_GE(ReportsWith("XFiles/GeneralConfigs.asset: JSON does not parse"), 1) << ReportsText();
}

}  // namespace
}  // namespace core_test
