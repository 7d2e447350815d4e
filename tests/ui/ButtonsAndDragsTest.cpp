// Buttons, draggable buttons, the slider handler and the touch effects, driven by real touches through
// the touch collector: what a button raises and when, the once-per-frame rule, the press animation, the
// named receivers and their arguments, the drop search, and the slider's value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "ui/DraggableInputObject.h"
#include "ui/EventHandler.h"
#include "ui/InputEffects.h"
#include "ui/InputReceivers.h"
#include "ui/SliderValueHandler.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

using Brisko::Input::ID;
using Brisko::Base::InputFlags;

// A named receiver that keeps its calls.
class Receiver : public engine::Behaviour {
public:
    // The transform is kept as a bare pointer and compared by address, to tell whether a button
    // passed its own transform or a replacement.
    struct Call {
        ID id;
        std::string text;
        engine::Transform* transform;
    };
    std::vector<Call> calls;
    std::vector<std::pair<int32_t, float>> numbers;
    std::vector<bool> flags;

    void Got(ID id, const std::string& text, engine::Transform* t) { calls.push_back({id, text, t}); }
    // Both parameters are filled from the button's one text argument, each read in its own way, so
    // "1.5" arrives as 0 and 1.5.
    void Numbers(int32_t i, float f) { numbers.emplace_back(i, f); }
    // A parameter of a kind the calls do not fill gets its default.
    void Flag(bool b, ID id) {
        flags.push_back(b);
        calls.push_back({id, "", nullptr});
    }
};

class ButtonsTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Methods are found by these two strings at the time of the call, so they must match the
        // componentName and methodName that the tests set on their buttons.
        InputReceivers::Register<Receiver>("Receiver", "Got", &Receiver::Got);
        InputReceivers::Register<Receiver>("Receiver", "Numbers", &Receiver::Numbers);
        InputReceivers::Register<Receiver>("Receiver", "Flag", &Receiver::Flag);
        // The object's name matters too: the slider handler finds its target by "ReceiverObject",
        // while the buttons are given the object itself.
        receiver = engine::GameObject::Create("ReceiverObject")->AddComponent<Receiver>();
        MakeCollector();
    }

    // A button at the point that raises `id` with `arg` on the receiver's Got.
    InputListener* Button(const std::string& name, Vector2 at, ID id, const std::string& arg, int32_t flags = 0) {
        // The height of 150 is what the press animation is measured against, and the width of 200
        // makes the two drop targets overlap; changing either changes the numbers in those tests.
        engine::GameObject* go = Element(name, at, {200.0f, 150.0f});
        InputListener* l = Listener(go, flags, id, arg);
        // These three fields take the place of the listener's defaults, which lead to the main
        // object's hub and are tested on their own further down.
        l->target = receiver->gameObject();
        l->componentName = "Receiver";
        l->methodName = "Got";
        return l;
    }

    // A tap by that finger: down in one frame, up in the next.
    void Tap(int32_t finger, Vector2 at) {
        Down(finger, at);
        // The frame between the two lets the collector see the press before the release.
        Frames(1);
        Up(finger, at);
        Frames(1);
    }

    Receiver* receiver = nullptr;
};

// ---- buttons ----

TEST_F(ButtonsTest, OnlyOneButtonRaisesItsInputInAFrame) {
    // Both buttons carry the same input, so only the text tells which of them was heard.
    Button("A", {300.0f, 1000.0f}, ID::Button_Settings, "a");
    Button("B", {800.0f, 1000.0f}, ID::Button_Settings, "b");
    Down(0, {300.0f, 1000.0f});
    Down(1, {800.0f, 1000.0f});
    Frames(1);
    // Both fingers lift before the next frame runs, which puts the two clicks into the same frame.
    Up(0, {300.0f, 1000.0f});
    Up(1, {800.0f, 1000.0f});
    Frames(1);
    ASSERT_EQ(receiver->calls.size(), 1u);  // the second click found the frame's input used
    EXPECT_EQ(receiver->calls[0].text, "a");
    // The mark falls late in the frame: the next frame takes input again.
    Tap(2, {800.0f, 1000.0f});
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[1].text, "b");
}

TEST_F(ButtonsTest, TheFlagsChooseWhetherThePressTheClickOrBothRaise) {
    struct Case {
        int32_t flags;
        size_t onPress;
        size_t onClick;
    };
    const int32_t down = static_cast<int32_t>(InputFlags::OnPointerDownCallEvent);
    const int32_t click = static_cast<int32_t>(InputFlags::OnPointerClickCallEvent);
    // No flags at all means the same as the click flag alone: nothing on the press and one call on
    // the click. With both flags one tap raises the input twice.
    const Case cases[] = {{0, 0, 1}, {click, 0, 1}, {down, 1, 0}, {down | click, 1, 1}};
    InputListener* button = Button("Button", {540.0f, 960.0f}, ID::Button_Chests, "x");
    int32_t finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        button->inputFlags = c.flags;
        receiver->calls.clear();
        Down(finger, {540.0f, 960.0f});
        Frames(1);
        EXPECT_EQ(receiver->calls.size(), c.onPress);
        Up(finger, {540.0f, 960.0f});
        Frames(1);
        // The list is not cleared between press and release, so this is the sum: with both flags
        // it holds 1 call after the press and 2 after the release.
        EXPECT_EQ(receiver->calls.size(), c.onPress + c.onClick);
        for (const Receiver::Call& call : receiver->calls) {
            EXPECT_EQ(call.id, ID::Button_Chests);
            EXPECT_EQ(call.text, "x");
            EXPECT_EQ(call.transform, button->transform());
        }
        Frames(1);
        ++finger;
    }
}

TEST_F(ButtonsTest, APressedButtonSinksAFifteenthOfItsHeightAndIsBackAtTheFirstStepAfterTheRelease) {
    InputListener* button = Button("Button", {540.0f, 960.0f}, ID::Button_Chests, "");
    button->isButton = true;
    auto* rect = static_cast<engine::RectTransform*>(button->transform());
    // The resting position has to be read before the press, since the button starts to move with
    // it.
    const Vector2 rest = rect->anchoredPosition();
    Down(0, {540.0f, 960.0f});
    Frames(1);
    EXPECT_TRUE(button->buttonPressed);
    EXPECT_FLOAT_EQ(button->pressedPosition.y, rest.y - 10.0f);  // 150 / 15
    float last = rest.y;
    // Each frame may lower the button or leave it where it is, but never lift it, so an animation
    // that overshoots and swings back would fail. After 30 frames it must have come to rest at the
    // pressed position.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_LE(rect->anchoredPosition().y, last);
        last = rect->anchoredPosition().y;
    }
    EXPECT_NEAR(last, rest.y - 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, rest.x);
    // The finger lifts 20 units below the point where it went down, so the return is not tied to a
    // release at the same spot.
    Up(0, {540.0f, 940.0f});
    Frames(1);
    // One frame is enough and the comparison is exact: unlike the way down, the way back is not
    // eased.
    EXPECT_EQ(rect->anchoredPosition(), rest);
    EXPECT_FALSE(button->buttonPressed);
    EXPECT_FALSE(button->buttonIsPressed);
}

TEST_F(ButtonsTest, AMissingTargetComponentOrMethodIsLoggedWithTheButtonsPath) {
    // Each row breaks one link of the chain from target to component to method. An empty component
    // name counts as absent and is logged as null, while an unknown one is logged as not found.
    struct Case {
        const char* component;
        const char* method;
        bool target;
        std::string logged;
    };
    const Case cases[] = {
        {"Nope", "Got", true, "component Nope not found"},
        {"EventHandler", "eventReceivedTarget", true, "component EventHandler not found"},  // not on this object
        {"Receiver", "nope", true, "method is null. nope path /Canvas/Button"},
        {"Receiver", "Got", false, "target, component or method null. 'Receiver' method 'Got' path /Canvas/Button"},
        {"", "Got", true, "target, component or method null. null method 'Got' path /Canvas/Button"},
    };
    InputListener* button = Button("Button", {540.0f, 960.0f}, ID::Button_Chests, "");
    int32_t finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        button->componentName = c.component;
        button->methodName = c.method;
        button->target = c.target ? receiver->gameObject() : nullptr;
        // Clearing the log makes the count below belong to this tap alone, so a button that logs
        // the same error twice would fail.
        log.clear();
        Tap(finger++, {540.0f, 960.0f});
        EXPECT_EQ(ErrorCount(c.logged), 1);
        // The calls are never cleared in this loop, so the check covers the earlier cases as well.
        EXPECT_TRUE(receiver->calls.empty());
        Frames(1);
    }
}

TEST_F(ButtonsTest, TheReceiversParametersDecideTheArguments) {
    InputListener* button = Button("Button", {540.0f, 960.0f}, ID::Button_Chests, "");
    button->methodName = "Numbers";
    // One text is expected in two readings: a text that is no whole number gives 0 for the integer
    // even if it is a valid fraction, and a text that is no number gives 0 for both.
    struct Case {
        const char* arg;
        int32_t i;
        float f;
    };
    int32_t finger = 0;
    for (const Case& c : {Case{"12", 12, 12.0f}, Case{"1.5", 0, 1.5f}, Case{"-3", -3, -3.0f}, Case{"x", 0, 0.0f}}) {
        button->arg1 = c.arg;
        Tap(finger++, {540.0f, 960.0f});
        Frames(1);
        // The test must stop here if nothing arrived, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(receiver->numbers.empty());
        EXPECT_EQ(receiver->numbers.back().first, c.i) << c.arg;
        EXPECT_FLOAT_EQ(receiver->numbers.back().second, c.f) << c.arg;
    }
    // replaceTarget goes in place of the button's own transform; other kinds get their default.
    engine::Transform* other = engine::GameObject::Create("Other")->transform();
    button->methodName = "Got";
    button->replaceTarget = other;
    Tap(finger++, {540.0f, 960.0f});
    Frames(1);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].transform, other);
    // Flag takes a bool, which a button has no value for, so it receives false. The ID parameter
    // is still filled, which shows that arguments are matched by kind and not by position.
    button->methodName = "Flag";
    Tap(finger++, {540.0f, 960.0f});
    ASSERT_EQ(receiver->flags, std::vector<bool>{false});
    EXPECT_EQ(receiver->calls.back().id, ID::Button_Chests);
}

TEST_F(ButtonsTest, ByDefaultAButtonQueuesItsInputWithTheMainObjectsHub) {
    main = CreateMain();
    auto* hub = main->gameObject()->AddComponent<EventHandlerBase>();
    // Without a delay the queued input reaches its handler within the frames of the tap, so the
    // test need not wait for it.
    hub->inputPressDelay = 0.0f;
    std::vector<Receiver::Call> handled;
    // The handler writes into the local list by reference, so the list has to stay alive as long
    // as the hub can still call it.
    hub->SetHandler(ID::Button_Chests, [&](ID id, const std::string& arg, engine::Transform* t) { handled.push_back({id, arg, t}); });
    engine::GameObject* go = Element("Button", {540.0f, 960.0f}, {200.0f, 150.0f});
    InputListener* button = Listener(go, 0, ID::Button_Chests, "12");  // target, component and method as shipped
    // The button fills in its missing target during this frame, which is why the main object and
    // its hub are created before it.
    Frames(1);
    EXPECT_EQ(button->target.get(), main->gameObject());
    Tap(0, {540.0f, 960.0f});
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].text, "12");
    EXPECT_EQ(handled[0].transform, go->transform());
    EXPECT_EQ(ErrorCount(), 0);
}

// ---- draggable buttons ----

class DragTest : public ButtonsTest {
protected:
    // The draggable at (300, 600); its receiver is the test's.
    DraggableInputObject* Draggable(bool centeredCopy) {
        engine::GameObject* go = Element("Drag", {300.0f, 600.0f}, {150.0f, 150.0f});
        auto* d = go->AddComponent<DraggableInputObject>();
        // With true a separate drag image follows the finger and the element stays in place; with
        // false the element itself is moved.
        d->useCenteredCopy = centeredCopy;
        d->target = receiver->gameObject();
        d->componentName = "Receiver";
        d->methodName = "Got";
        // Three inputs can come from one drag: this one when it starts, the next for listeners
        // with that ID under the drop point, and the last when there is no such listener.
        d->SetDragStartedArgs("start", ID::Button_SelectCharacter);
        d->listenerTargetEvent = ID::Button_Character;
        d->SetListenerNotFoundArgs("missed", ID::Button_CharacterSelect_CloseButton);
        Frames(1);  // started
        return d;
    }
    // Presses the draggable, drags it to `to` over a few frames and, with release, lets it go there.
    void DragTo(int32_t finger, Vector2 to, bool release = true) {
        // This has to be the place where Draggable puts the element, or the press would miss it.
        const Vector2 from{300.0f, 600.0f};
        Down(finger, from);
        Frames(1);
        // The finger moves in four equal steps, one per frame. To x 810 that is 427.5, 555, 682.5
        // and 810, so the last step lands exactly on the goal.
        for (int i = 1; i <= 4; ++i) {
            Move(finger, from + (to - from) * (static_cast<float>(i) / 4.0f));
            Frames(1);
        }
        // Without the release the finger stays down, so a test can look at the state in the middle
        // of the drag.
        if (release) {
            Up(finger, to);
            Frames(1);
        }
    }
    // Writing each call as its ID and text, in the order of arrival, lets a test compare the whole
    // sequence at once and notice any extra call.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Receiver::Call& c : receiver->calls) out.push_back(engine::EnumToString(c.id) + " " + c.text);
        return out;
    }
};

TEST_F(DragTest, ADropOnTwoOverlappingTargetsRaisesBoth) {
    DraggableInputObject* drag = Draggable(true);
    Button("First", {800.0f, 1200.0f}, ID::Button_Character, "3");
    Button("Second", {820.0f, 1200.0f}, ID::Button_Character, "7");
    Button("Other", {800.0f, 1200.0f}, ID::Button_Settings, "no");  // not a drop target
    // The targets are 200 wide and their centres 20 apart, so x 810 lies on both. The third button
    // is there too, but its ID is not the one the drag looks for.
    DragTo(0, {810.0f, 1200.0f});
    Strings texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Button_SelectCharacter start");
    // Counting the entries leaves open which of the two targets is raised first; only the start of
    // the drag has a fixed place.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Button_Character 3"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Button_Character 7"), 1);
    // Back at its place, its drag image hidden, idle.
    EXPECT_EQ(drag->transform()->position(), Vector3(300.0f, 600.0f, 0.0f));
    // The pointer is used on the next line, so the test has to stop if no drag image was made.
    ASSERT_TRUE(drag->centeredCopy);
    EXPECT_FALSE(drag->centeredCopy->gameObject()->activeSelf());
    EXPECT_FALSE(drag->followingInput);
    EXPECT_TRUE(drag->clicksEnabled);
}

TEST_F(DragTest, ADropOnNothingRaisesTheFallbackUnlessItIsNone) {
    // Dragged itself (no drag image), the element is under the finger at the release: that is no click.
    DraggableInputObject* drag = Draggable(false);
    DragTo(0, {700.0f, 300.0f});
    EXPECT_EQ(Texts(), (Strings{"Button_SelectCharacter start", "Button_CharacterSelect_CloseButton missed"}));
    receiver->calls.clear();
    // ID::None switches the fallback off, although its text is still set.
    drag->SetListenerNotFoundArgs("missed", ID::None);
    Frames(1);
    DragTo(1, {700.0f, 300.0f});
    EXPECT_EQ(Texts(), (Strings{"Button_SelectCharacter start"}));
}

TEST_F(DragTest, TheDragImageFollowsTheTouchAndAClickWithoutMovingRaisesTheButtonsInput) {
    DraggableInputObject* drag = Draggable(true);
    // These two belong to a plain click and are separate from the three inputs of a drag, so the
    // text tells which path was taken.
    drag->arg1 = "tapped";
    drag->arg2 = ID::Button_Chests;
    DragTo(0, {500.0f, 900.0f}, false);
    EXPECT_TRUE(drag->followingInput);
    EXPECT_FALSE(drag->clicksEnabled);
    // While the finger is down the image is visible and sits exactly at the touch.
    ASSERT_TRUE(drag->centeredCopy->gameObject()->activeSelf());
    EXPECT_EQ(drag->centeredCopy->position(), Vector3(500.0f, 900.0f, 0.0f));
    EXPECT_EQ(drag->transform()->position(), Vector3(300.0f, 600.0f, 0.0f));  // the element stays
    Up(0, {500.0f, 900.0f});
    Frames(2);
    // Letting go over an empty spot has raised the fallback, and that call must not be mixed up
    // with the click that follows.
    receiver->calls.clear();
    Tap(1, {300.0f, 600.0f});
    // A tap without movement gives the click alone, with neither the start of a drag nor the
    // fallback.
    EXPECT_EQ(Texts(), (Strings{"Button_Chests tapped"}));
    // A second drag image is refused.
    drag->CreateCenteredCopy();
    EXPECT_TRUE(Logged("Tried to create another copy of DraggableObject"));
}

TEST_F(DragTest, DisabledDuringADragItGoesBackAndRaisesNothing) {
    DraggableInputObject* drag = Draggable(false);
    Button("Target", {800.0f, 1200.0f}, ID::Button_Character, "3");
    DragTo(0, {800.0f, 1200.0f}, false);
    EXPECT_EQ(drag->transform()->position(), Vector3(800.0f, 1200.0f, 0.0f));  // the element itself follows
    // The start of the drag was raised already; clearing it leaves the list empty for the check at
    // the end.
    receiver->calls.clear();
    drag->enabled(false);
    // No frame runs between the disabling and this check, so the element goes back at once and not
    // with the next update.
    EXPECT_EQ(drag->transform()->position(), Vector3(300.0f, 600.0f, 0.0f));
    EXPECT_FALSE(drag->followingInput);
    // The finger lifts right over a matching target, yet the drag has been given up, so the drop
    // must not count.
    Up(0, {800.0f, 1200.0f});
    Frames(2);
    EXPECT_TRUE(receiver->calls.empty());
}

// ---- the slider handler and the touch effects ----

TEST_F(ButtonsTest, TheSliderHandlerPassesTheNewValueAndShowsIt) {
    engine::GameObject* sliderObject = engine::GameObject::CreateWithTransform<engine::RectTransform>("Slider");
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    auto* label = engine::GameObject::CreateWithTransform<engine::RectTransform>("Value")->AddComponent<engine::Text>();
    engine::GameObject* handlerObject = engine::GameObject::Create("Handler");
    // The object is inactive while the handler is added and filled in, because the target is
    // looked up by name when it becomes active, and the fields have to be set by then.
    handlerObject->SetActive(false);
    auto* handler = handlerObject->AddComponent<SliderValueHandler>();
    handler->target = "ReceiverObject";
    handler->componentName = "Receiver";
    handler->methodName = "Numbers";
    handler->slider = slider;
    handler->sliderText = label;
    // This text differs from both slider values, so the numbers below show that the slider's value
    // is passed and not the stored argument.
    handler->arg = "0.25";
    handlerObject->SetActive(true);
    // The call is bound by the method's name, the way a scene stores it, and not by a function
    // pointer.
    slider->onValueChanged().AddPersistentCall(handlerObject, "SliderValueChanged");

    slider->value(0.5f);
    // No frame has run since the value was set: the event, the handler and the receiver all follow
    // within the setter.
    ASSERT_EQ(receiver->numbers.size(), 1u);
    EXPECT_FLOAT_EQ(receiver->numbers[0].second, 0.5f);
    EXPECT_EQ(receiver->numbers[0].first, 0);  // "0.5" is no whole number
    EXPECT_EQ(label->text(), "0.5");
    slider->value(0.7f);
    ASSERT_EQ(receiver->numbers.size(), 2u);
    EXPECT_FLOAT_EQ(receiver->numbers[1].second, 0.7f);
    EXPECT_EQ(label->text(), "0.7");
    // This check must come before the failures provoked below, which do log errors.
    EXPECT_EQ(ErrorCount(), 0);

    // A target that is not in the scene, and a method that is not registered.
    engine::GameObject* lost = engine::GameObject::Create("Lost");
    lost->SetActive(false);
    auto* missing = lost->AddComponent<SliderValueHandler>();
    missing->target = "Nowhere";
    missing->componentName = "Receiver";
    lost->SetActive(true);
    // The absent target is reported as soon as the object becomes active, before any value
    // changes.
    EXPECT_TRUE(Logged("Failed to find target! 'Nowhere'"));
    missing->SliderValueChanged();
    EXPECT_TRUE(Logged("component Receiver not found"));
    // This handler still has a valid target and component, so the method is the one link that
    // fails.
    handler->methodName = "nope";
    handler->SliderValueChanged();
    EXPECT_TRUE(Logged("method is null. nope path /Handler"));
}

TEST_F(ButtonsTest, TheTouchEffectsSizeAndPlaceTheAreaAndKeepEachMarkedTargetOnce) {
    engine::GameObject* area = engine::GameObject::Create("Area");
    engine::GameObject* outer = engine::GameObject::Create("Outer");
    // The effects sit one and two levels below the area, so the size has to reach nested children
    // and not just direct ones.
    outer->transform()->SetParent(area->transform(), false);
    auto* outerEffect = outer->AddComponent<engine::ParticleSystem>();
    engine::GameObject* inner = engine::GameObject::Create("Inner");
    inner->transform()->SetParent(outer->transform(), false);
    auto* innerEffect = inner->AddComponent<engine::ParticleSystem>();
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<InputEffects>();
    effects->InputEffectAreaRadiusComp = area;
    // Starting inactive makes the later check show that the update switches the area on.
    area->SetActive(false);

    effects->updateRadiousEffect({4.0f, 2.0f, 9.0f}, 1.5f);
    Frames(1);
    EXPECT_TRUE(area->activeSelf());
    // The start size is twice the radius: 1.5 gives 3.
    EXPECT_FLOAT_EQ(outerEffect->main().startSize, 3.0f);
    EXPECT_FLOAT_EQ(innerEffect->main().startSize, 3.0f);
    // x and z are taken from the given point, but its height of 2 is replaced by 0.1, which keeps
    // the area just above the ground.
    EXPECT_EQ(area->transform()->position(), Vector3(4.0f, 0.1f, 9.0f));
    effects->resetValues();
    EXPECT_FALSE(area->activeSelf());
    EXPECT_EQ(effects->skillTargetingEffectAreaRadius, 0.0f);

    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    effects->showInputEffectIcon(target, InputEffects::INPUTEFFECTICONTYPE::NONE);
    // Marking the same target again must find the existing entry and not add a second one.
    effects->showInputEffectIcon(target, InputEffects::INPUTEFFECTICONTYPE::NONE);
    ASSERT_EQ(effects->instakillsList.size(), 1u);
    // The icon is set by hand so that setPosition has a transform to move.
    effects->instakillsList[0].instance_inputeffectIcon = engine::GameObject::Create("Icon")->transform();
    effects->instakillsList[0].setPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(effects->instakillsList[0].instance_inputeffectIcon->position(), Vector3(1.0f, 2.0f, 3.0f));
    effects->destroyInstakillsInfo();
    EXPECT_TRUE(effects->instakillsList.empty());
}

}  // namespace
}  // namespace touch_test
