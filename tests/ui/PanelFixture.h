#pragma once
// Fixture for the panel base and the panel manager: a resources bundle whose panel templates are the
// fixtures of tests/fixtures/ui/panels (one behaviour per panel type, see kTemplates), opened as the boot
// opens it, the registry with the general asset settings and a tuning asset, the main object (its frame
// driver pumps the asset queue; a camera's late step finishes it), the UI input hub, a RuntimeUI object
// and the manager. Frames are 1/60 s; the screen is a 1080 x 1920 portrait one.
#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/UiTest.h"
#include "support/AssetRegistryFixture.h"

namespace panel_test {

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;

// What the test panels were asked to do, in order ("init UiCanvas_Home 2", "show UiCanvas_Home", ...).
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A panel that writes its calls into the journal; init keeps the counts of what it received.
class TestPanel : public GUIPanel {
public:
    size_t argCount = 0;
    size_t linkedLoadCount = 0;
    bool linkedLoadsDoneAtInit = false;

    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override {
        argCount = args.size();
        linkedLoadCount = linkedLoads.size();
        linkedLoadsDoneAtInit = true;
        for (const auto& load : linkedLoads) linkedLoadsDoneAtInit = linkedLoadsDoneAtInit && load && load->isDone();
        Note("init");
    }
    void show() override { Note("show"); }
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION action) override { Note("update " + engine::EnumToString(action)); }
    void closing() override { Note("closing"); }
    void destroyed() override { Note("destroyed"); }
    void animatorEventFinished() override { Note("finished"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

protected:
    void Note(const std::string& what) { Journal().push_back(what + " " + engine::EnumToString(panelType) + " " + std::to_string(id)); }
};

class TestPanelDerived : public TestPanel {};

// Its init throws: the manager logs the error and keeps the panel registered.
class ThrowingPanel : public TestPanel {
public:
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override {
        TestPanel::init(args, linkedLoads);
        throw std::runtime_error("init refused");
    }
};

// The game's manager, noting each panel it is asked to destroy ("destroy <type> <id>").
class RecordingPanels : public GUIPanels {
public:
    void DestroyPanel(GUIPanelBase* panelBase) override {
        if (panelBase != nullptr) {
            Journal().push_back("destroy " + engine::EnumToString(panelBase->panelType) + " " + std::to_string(panelBase->id));
        }
        GUIPanels::DestroyPanel(panelBase);
    }
};

// Panel types and the fixture each one loads.
struct TemplateFile {
    GUIPANEL type;
    const char* file;
};
inline constexpr TemplateFile kTemplates[] = {
    {GUIPANEL::UiCanvas_Home, "Plain"},
    {GUIPANEL::UiCanvas_Shop, "Plain"},
    {GUIPANEL::UiCanvas_CharacterUpgrade, "Plain"},
    {GUIPANEL::UiCanvas_GamePlay, "Animated"},
    {GUIPANEL::UiCanvas_Settings, "Closer"},
    {GUIPANEL::UiCanvas_GameOver, "Timeline"},
    {GUIPANEL::UiCanvas_MissionTargetReched, "ManualClose"},
    {GUIPANEL::UiCanvas_MissionCompleted, "AlwaysRaycast"},
    {GUIPANEL::UiCanvas_ContinueRun, "DontClose"},
    {GUIPANEL::UiCanvas_MissionArea, "DontCloseRaycast"},
    {GUIPANEL::UiCanvas_PauseMenu, "DialogNone"},
    {GUIPANEL::UiCanvas_QuitMenu, "DialogHide"},
    {GUIPANEL::UiCanvas_MissionJournal, "DialogHideCamera"},
    {GUIPANEL::UiCanvas_MissionRewards, "DialogCamera"},
    {GUIPANEL::UiCanvas_AvailableChests, "CameraPanel"},
    {GUIPANEL::UiCanvas_MissionTargetInfo, "BackgroundPanel"},
    {GUIPANEL::UiCanvas_RateMe, "ManualBackground"},
    {GUIPANEL::UiCanvas_Tutorial, "Fitted"},
    {GUIPANEL::UiCanvas_Popup, "Popup"},
    {GUIPANEL::UiCanvas_SingleRunUnlock, "Derived"},
    {GUIPANEL::UiCanvas_IntroComic, "Throwing"},
    {GUIPANEL::UiCanvas_DailyMissions, "DelayTuning"},
    {GUIPANEL::UiCanvas_LoginCalendar, "DelayZero"},
    {GUIPANEL::UiCanvas_CharacterSelect, "World"},
    // UiCanvas_Leaderboards has no template.
};

// Whether the panel's root raycaster is on; whether its object is active.
inline bool Raycasting(const GUIPanelBase* panel) { return panel->myGraphicRaycaster && panel->myGraphicRaycaster->enabled(); }
inline bool Visible(const GUIPanelBase* panel) { return panel->gameObject()->activeSelf(); }

inline std::string FixtureText(const std::string& name) {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/ui/panels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("missing fixture " + name);
    return text.str();
}

class PanelTest : public ui_test::UiTest {
public:
    using ui_test::UiTest::ErrorCount;
    using ui_test::UiTest::Frames;
    using ui_test::UiTest::Logged;
    using ui_test::UiTest::log;
    // A message of any kind contains part.
    bool Wrote(const std::string& part) const { return log.count(part) > 0; }
    // Every message, for failure output.
    std::string LogText() const {
        std::string text;
        for (const auto& e : log.entries()) text += std::string(engine::LogTypeName(e.type)) + ": " + e.text + "\n";
        return text;
    }

    using Entries = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        UiTest::SetUp();
        Brisko::Base::MainBase::mainThread = std::this_thread::get_id();
        clock_->SetStep(1.0 / 60.0);
        engine::Screen::SetResolution(1080, 1920);
        engine::Screen::safeArea(engine::Rect{0.0f, 0.0f, 1080.0f, 1920.0f});
        engine::ComponentRegistry::Register<TestPanel>("TestPanel");
        engine::ComponentRegistry::Register<TestPanelDerived>("TestPanelDerived");
        engine::ComponentRegistry::Register<ThrowingPanel>("ThrowingPanel");
        Journal().clear();
        engine::Caching::folder(files.dir());
        WriteBundles();

        main_ = CreateMain();
        test_support::GiveMainAnErrorBox(*main_);
        camera_ = test_support::CreateMainCamera();
        test_support::OpenBuiltinBundles([this] { Frames(1); });
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());

        // The framework registry: the panels need its settings and tuning, not the game's first load.
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoadBase>();
        loader_->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->uiSettings.MinimumPanelDisplayTime = 0.5f;
        loader_->GeneralConfigs = tuning_.get();

        hub_ = engine::GameObject::Create("Hub")->AddComponent<EventHandlerBase>();
        hub_->inputPressDelay = 0.0f;
        runtimeUI_ = engine::GameObject::Create("RuntimeUI");
        panels = runtimeUI_->AddComponent<RecordingPanels>();
        panels->RuntimeUI = engine::Ptr<engine::Transform>(runtimeUI_->transform());
        log.clear();
    }

    void TearDown() override {
        test_support::ReleaseAssetRegistry();
        engine::Screen::safeArea(engine::Rect{0.0f, 0.0f, 0.0f, 0.0f});
        Journal().clear();
        UiTest::TearDown();
    }

    void WriteBundles() {
        Entries resources = {
            {"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
            {"Panels/PanelAnimator.asset", FixtureText("PanelAnimator.asset")},
            {"Panels/CloseTimeline.asset", FixtureText("CloseTimeline.asset")},
            {"Prefabs/Menu/Menu_Backgrounds/UIBackground_Default.prefab", FixtureText("UIBackground_Default.prefab")},
            {"Prefabs/Menu/Menu_Backgrounds/UIBackground_BlueTint.prefab", FixtureText("UIBackground_BlueTint.prefab")},
            {"Texts/One.txt", "one"},
            {"Texts/Two.txt", "two"},
        };
        for (const auto& [path, text] : extraResources) resources.emplace_back(path, text);
        for (const TemplateFile& t : kTemplates) {
            resources.emplace_back("Prefabs/Menu/Menu_Panels/" + engine::EnumToString(t.type) + ".prefab",
                                   FixtureText(std::string(t.file) + ".prefab"));
        }
        files.write("bundleresources", resources);
        files.write("bundlescenes",
                    {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"},
                     {"Assets/Project_Assets/BundleScenes/PanelScene.scene",
                      R"({"name": "PanelScene", "roots": [{"name": "RuntimeUI", "components": [{"type": "GUIPanels", "fields": {"RuntimeUI": "RuntimeUI"}}]}]})"}},
                    true);
        engine::AssetBundleManifest manifest;
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
    }

    // Steps frames until done() holds; false when it did not within the limit.
    template <class F>
    bool StepUntil(F done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Opens a panel asynchronously and steps until it is registered (or its load ended).
    GUIPanelBase* Open(GUIPANEL type, GUIPanelBase::PanelArgs args = {}) {
        const int32_t id = panels->ShowGuiPanelAsync(type, std::move(args));
        StepUntil([&] { return !panels->isPanelActiveOrLoading(id) || panels->isPanelActive(id); });
        return panels->GetInstance(id);
    }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : Journal()) n += e.rfind(entry, 0) == 0 ? 1 : 0;
        return n;
    }

    // More entries of the resources bundle (set before SetUp writes it).
    Entries extraResources;
    testing_support::TempBundles files;
    Main* main_ = nullptr;
    ResLoadBase* loader_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    EventHandlerBase* hub_ = nullptr;
    engine::GameObject* runtimeUI_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    GUIPanels* panels = nullptr;
};

}  // namespace panel_test
