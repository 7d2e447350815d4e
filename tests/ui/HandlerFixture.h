#pragma once
// Fixture of the input handlers: the main object (its back button recorded) with the game's UI input hub
// on it, the game-data facade, the settings component with a features asset, the touch collector and a
// panel manager on "RuntimeUI". Screens are opened without templates: Open<T>() registers a stand-in
// panel with the manager as an opened template would be. Frames are 1/60 s. The SDK facade talks to the
// scripted Android side (support/ScriptedAndroidBridge.h): ads granted a frame after they are asked for.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/JsonValue.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "services/Analytics.h"
#include "services/GameTool.h"
#include "services/PlayerTools.h"
#include "services/QuoReceive.h"
#include "services/SDKManager.h"
#include "support/ScriptedAndroidBridge.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputHandler.h"
#include "ui/UiTest.h"

namespace handler_test {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using ID = Brisko::Input::ID;

// The main object whose back button only counts its presses.
class EscapeCountingMain : public Main {
public:
    int escapes = 0;
    void HandleEscapeButton() override { ++escapes; }
};

class HandlerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        clock_->SetStep(1.0 / 60.0);
        main = CreateMain<EscapeCountingMain>();
        hub = main->gameObject()->AddComponent<EventHandler>();
        data = engine::GameObject::Create("Data")->AddComponent<DataHandler>();
        features = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features.get();
        settingsObject->SetActive(true);
        input = engine::GameObject::Create("Input")->AddComponent<InputHandler>();
        engine::GameObject* runtimeUI = engine::GameObject::Create("RuntimeUI");
        panels = runtimeUI->AddComponent<GUIPanels>();
        panels->RuntimeUI = runtimeUI->transform();
        Frames(1);  // the hub registers its handlers when it starts
        hub->inputPressDelay = 0.0f;
        main->SetGameState(GAMESTATE::MainMenu);

        sdk.Install();
        QuoReceive::IsLogin = false;
        platform::PlayerPrefs::DeleteKey(GameTool::kClickAdCountKey);
        platform::PlayerPrefs::DeleteKey(GameTool::kClickIntersCountKey);
        GameTool::CanFreeMulityGame = false;
        platform::PlayerPrefs::DeleteKey(GameTool::kFirstMulityGameKey);
        platform::PlayerPrefs::DeleteKey(GameTool::kGameCountKey);
        Analytics::Instance().gameStartedFrom.clear();
        PlayerTools::SuccessRewardCoin = 0;
        engine::Time::timeScale(1.0f);
        // The store reports once that it has no value limits here: before the tests read the log.
        data->userData()->modifyInt(Brisko::UserDataHandling::IntValues::CurrentMissionAttempts, 0);
        log.clear();
    }

    void TearDown() override {
        platform::PlayerPrefs::DeleteKey(GameTool::kClickAdCountKey);
        platform::PlayerPrefs::DeleteKey(GameTool::kClickIntersCountKey);
        platform::PlayerPrefs::DeleteKey(GameTool::kFirstMulityGameKey);
        platform::PlayerPrefs::DeleteKey(GameTool::kGameCountKey);
        GameTool::CanFreeMulityGame = false;
        Analytics::Instance().gameStartedFrom.clear();
        engine::Time::timeScale(1.0f);
        UiTest::TearDown();
    }

public:
    // A screen of class T registered as an open panel of that type (on top of the open panels).
    template <class T>
    T* Open(GUIPANEL type, const Brisko::Base::GUIPanelBase::PanelArgs& args = {}) {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(engine::EnumToString(type));
        go->transform()->SetParent(panels->RuntimeUI.get(), false);
        T* screen = go->AddComponent<T>();
        panels->PanelInstantiated(type, screen, args, {}, ++panels->panelInstanceIdCounter);
        return screen;
    }

protected:
    // The input's handler, at once.
    void Raise(ID id, const std::string& arg = {}, engine::Transform* source = nullptr) {
        hub->DefaultBehaviour(id, arg, source);
    }

    // Messages (debug lines included) that contain `part`.
    int Lines(const std::string& part) const { return log.count(part); }
    // Every message, for failure output.
    std::string All() const {
        std::string text;
        for (const auto& e : log.entries()) text += std::string(engine::LogTypeName(e.type)) + ": " + e.text + "\n";
        return text;
    }

    // The SDK operations sent: custom events (20), rewarded videos (5), the transparent native ad (42
    // shows it, 43 hides it).
    int SdkCalls(int32_t code) const { return sdk.Count(code); }
    // The last custom event sent ("" for none).
    std::string LastSdkEvent() const {
        const std::vector<std::string> events = sdk.Texts(20);
        return events.empty() ? std::string() : events.back();
    }
    // The position of the last transparent native ad shown ({-1, -1} for none).
    std::pair<float, float> LastNativePosition() const {
        const std::vector<std::string> shown = sdk.Texts(42);
        engine::JsonDocument document;
        double x = -1.0, y = -1.0;
        if (!shown.empty() && document.parse(shown.back())) {
            document.root().find("PosX").getDouble(x);
            document.root().find("PosY").getDouble(y);
        }
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // Puts the no-ad build's transport under the facade (every video granted within its request).
    void UseNoAdTransport() {
        sdk.Install(GameSetting::ChannelType::NoAd);
    }

    tibbo::test::ScriptedAndroidBridge sdk;
    EscapeCountingMain* main = nullptr;
    EventHandler* hub = nullptr;
    DataHandler* data = nullptr;
    std::shared_ptr<FeatureOnOff> features;
    InputHandler* input = nullptr;
    GUIPanels* panels = nullptr;
};

}  // namespace handler_test
