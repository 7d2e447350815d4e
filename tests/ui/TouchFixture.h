#pragma once
// Fixture of the touch tests: a headless engine on a fixed 60 Hz clock (any frame can be given another
// length), a 1080 x 1920 screen at 160 dots per inch (about 63 dots per centimetre), the stand-by UI event
// system, and the touch collector with either a recording action mapper or the game's own. Touches go in
// as the host makes them (DesktopInput: the touch list and the native-touch ring). MakeRun() adds what a
// live run offers the input: the main object in state Game, a live level and the runner hub, whose
// commands are recorded. UI helpers make an overlay canvas and elements that record their pointer events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "core/Main.h"
#include "engine/core/Screen.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/input/NativeTouch.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "level/LevelController.h"
#include "ui/DummyEventSystem.h"
#include "ui/InputActions.h"
#include "ui/InputHandler.h"
#include "ui/InputListener.h"
#include "ui/UiTest.h"

namespace touch_test {

using Brisko::Base::GAMESTATE;
using Brisko::Base::MainBase;
using Brisko::Input::InputActionsBase;
using Brisko::Input::InputHandlerBase;
using Brisko::Input::TouchInfo;
using Brisko::Input::TouchInfoBase;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

constexpr int32_t kWidth = 1080;
constexpr int32_t kHeight = 1920;
constexpr float kDpi = 160.0f;
constexpr float kDotsPerCm = kDpi / 2.54f;

// An action mapper that records what reaches it.
class RecordingMapper : public InputActionsBase {
public:
    struct Seen {
        TouchPhase phase;
        int32_t finger;
        Vector3 position;
        float time;
    };
    std::vector<Seen> seen;

    void HandleTouch(TouchInfo& info) override {
        seen.push_back({info.currentPhase, info.touchId, info.currentPos, info.timeCurrent});
    }
    void DetermineInMenuAction(TouchInfo&, TouchPhase) override {}
    void DetermineInGameAction(TouchInfo&, TouchPhase) override {}

    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> out;
        for (const Seen& s : seen) out.push_back(s.phase);
        return out;
    }
};

// The pointer events an element gets, as "<name> <event>" in one shared list.
class PressRecorder : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    std::vector<std::string>* events = nullptr;
    std::vector<int32_t>* clickCounts = nullptr;
    // Run at pointer-down and pointer-up (after they are recorded).
    std::function<void()> onDown;
    std::function<void()> onUp;

    void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(engine::PointerEventData&) override {
        Add("down");
        if (onDown) onDown();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        Add("up");
        if (onUp) onUp();
    }
    void OnPointerClick(engine::PointerEventData& data) override {
        Add("click");
        if (clickCounts != nullptr) clickCounts->push_back(data.clickCount);
    }

private:
    void Add(const char* what) {
        if (events != nullptr) events->push_back(gameObject()->name() + " " + what);
    }
};

class DragRecorder : public engine::Behaviour,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IDropHandler {
public:
    std::vector<std::string>* events = nullptr;

    void OnInitializePotentialDrag(engine::PointerEventData&) override { Add("initializeDrag"); }
    void OnBeginDrag(engine::PointerEventData&) override { Add("beginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Add("endDrag"); }
    void OnDrop(engine::PointerEventData&) override { Add("drop"); }

private:
    void Add(const char* what) {
        if (events != nullptr) events->push_back(gameObject()->name() + " " + what);
    }
};

// What a game component that updates after the collector reads of the touch count.
class TouchCountProbe : public engine::Behaviour {
public:
    int32_t seen = -1;
    void Update() override {
        if (const InputHandlerBase* input = InputHandlerBase::instance()) seen = input->touchCount;
    }
};

// One runner command as the hub was told of it.
struct Command {
    std::string command;
    float dx;
    float dy;
};

// The player's movement mode in these tests: it moves nothing and takes every hold, so the hub answers a
// swipe's type and keeps its hold state.
class IdleRunner : public BasicRunnerController {
public:
    void MoveRight(float) override {}
    void MoveLeft(float) override {}
    void Jump(float) override {}
    void Slide(float) override {}
    bool Hold() override { return true; }
    void Release() override {}
};

class TouchTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        clock_->SetStep(1.0 / 60.0);
        ResetInput();
        engine::ScriptedInput::EnsureInstalled();
        engine::Screen::SetResolution(kWidth, kHeight);
        engine::Screen::dpi(kDpi);

        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<DummyEventSystemBase>();
        eventSystem->dummyInputModule = es->AddComponent<DummyInputModuleBase>();
        engine::EventSystem::current(eventSystem);
        eventSystem->pixelDragThreshold(30);
        MainBase::DummyEventSystemInstance = eventSystem;
        commands.reserve(256);
    }

    void TearDown() override {
        LevelController::instance(nullptr);
        MainBase::DummyEventSystemInstance.reset();
        MainBase::ActiveCamera.reset();
        ResetInput();
        UiTest::TearDown();
    }

    static void ResetInput() {
        engine::ScriptedInput::Clear();
        engine::DesktopInput::Reset();
        engine::Input::Reset();
        engine::NativeTouch::Reset();
    }

    // The collector, with a recording mapper (or the game's own one) on its object. Started by one frame.
    InputHandler* MakeCollector(bool gameMapper = false) {
        engine::GameObject* go = engine::GameObject::Create("InputHandler");
        input = go->AddComponent<InputHandler>();
        if (gameMapper) {
            actions = go->AddComponent<InputActions>();
        } else {
            mapper = go->AddComponent<RecordingMapper>();
        }
        probe = engine::GameObject::Create("Probe")->AddComponent<TouchCountProbe>();
        Frames(1);
        return input;
    }

    // The main object in state Game, a live level and the player's hub recording its commands.
    void MakeRun() {
        main = CreateMain();
        Frames(1);
        main->SetGameState(GAMESTATE::Game);
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        levelObject->SetActive(false);  // the controller's own start-up does not run
        level = levelObject->AddComponent<LevelController>();
        LevelController::instance(level);
        engine::GameObject* player = engine::GameObject::Create("Player");
        player->SetActive(false);
        hub = player->AddComponent<MainCharacterController>();
        hub->characterType = Enums::CharacterType::Player;
        auto* runner = player->AddComponent<IdleRunner>();
        hub->BasicRunner = runner;
        hub->ActiveController = runner;
        // A swipe's command names the type the hub answered, as the printed line does.
        hub->commandListener = [this](const char* command, float dx, float dy) {
            std::string text = command;
            if (text == "HandleSwipeInput") text += " " + std::string(engine::EnumName(hub->lastSwipeType));
            commands.push_back({text, dx, dy});
        };
        level->MainCharacterController = hub;
        level->InitializeState = 10000;
    }

    // ---- UI ----
    engine::GameObject* MakeCanvas() {
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>("Canvas");
        go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::GraphicRaycaster>();
        canvasObject = go;
        engine::Canvas::ForceUpdateCanvases();  // the root takes the screen's rectangle
        return go;
    }
    // A raycast target centred at the screen point; it records its pointer events.
    engine::GameObject* Element(const std::string& name, Vector2 centre, Vector2 size, engine::Transform* parent = nullptr) {
        if (canvasObject == nullptr) MakeCanvas();
        engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetParent(parent != nullptr ? parent : canvasObject->transform(), false);
        rt->sizeDelta(size);
        rt->position(Vector3(centre.x, centre.y, 0.0f));
        go->AddComponent<engine::Image>();
        engine::Canvas::ForceUpdateCanvases();
        return go;
    }
    PressRecorder* Pressable(engine::GameObject* go) {
        auto* r = go->AddComponent<PressRecorder>();
        r->events = &events;
        r->clickCounts = &clickCounts;
        return r;
    }
    DragRecorder* Draggable(engine::GameObject* go) {
        auto* r = go->AddComponent<DragRecorder>();
        r->events = &events;
        return r;
    }
    InputListener* Listener(engine::GameObject* go, int32_t flags, Brisko::Input::ID id = Brisko::Input::ID::None,
                            const std::string& arg = {}) {
        auto* l = go->AddComponent<InputListener>();
        l->inputFlags = flags;
        l->arg2 = id;
        l->arg1 = arg;
        return l;
    }

    // ---- touches, as the host makes them ----
    static void Touch(int32_t finger, TouchPhase phase, Vector2 at) { engine::DesktopInput::TouchEvent(finger, phase, at); }
    static void Down(int32_t finger, Vector2 at) { Touch(finger, TouchPhase::Began, at); }
    static void Move(int32_t finger, Vector2 at) { Touch(finger, TouchPhase::Moved, at); }
    static void Up(int32_t finger, Vector2 at) { Touch(finger, TouchPhase::Ended, at); }
    static void Cancel(int32_t finger, Vector2 at) { Touch(finger, TouchPhase::Canceled, at); }
    // One frame lasting `seconds`.
    void FrameOf(double seconds) {
        clock_->Next(seconds);
        engine::Engine::Step();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void RestFor(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) engine::Engine::Step();
    }
    static Vector2 Centre() { return Vector2(kWidth / 2.0f, kHeight / 2.0f); }
    static float Cm(float cm) { return cm * kDotsPerCm; }

    // The commands as texts ("HandleTapStart", "HandleSwipeInput Left -0.86 0.00"), consecutive
    // HandleHold calls as one "HandleHold*" when `foldHolds`.
    std::vector<std::string> CommandTexts(bool foldHolds = false) const {
        std::vector<std::string> out;
        for (const Command& c : commands) {
            std::string text = c.command;
            if (c.command.starts_with("HandleSwipeInput")) {
                char numbers[64];
                std::snprintf(numbers, sizeof numbers, " %.2f %.2f", static_cast<double>(c.dx + 0.0f),
                              static_cast<double>(c.dy + 0.0f));
                text += numbers;
            }
            if (foldHolds && text == "HandleHold") {
                if (!out.empty() && out.back() == "HandleHold*") continue;
                text = "HandleHold*";
            }
            out.push_back(text);
        }
        return out;
    }
    int CountOf(std::string_view command) const {
        int n = 0;
        for (const Command& c : commands) n += command == c.command ? 1 : 0;
        return n;
    }

    DummyEventSystemBase* eventSystem = nullptr;
    InputHandler* input = nullptr;
    RecordingMapper* mapper = nullptr;
    TouchCountProbe* probe = nullptr;
    InputActions* actions = nullptr;
    Main* main = nullptr;
    LevelController* level = nullptr;
    MainCharacterController* hub = nullptr;
    engine::GameObject* canvasObject = nullptr;
    std::vector<Command> commands;
    std::vector<std::string> events;
    std::vector<int32_t> clickCounts;
};

using Strings = std::vector<std::string>;
using Phases = std::vector<TouchPhase>;

}  // namespace touch_test
