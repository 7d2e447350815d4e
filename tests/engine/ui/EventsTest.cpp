// The event system in stand-by: every pointer event raised by an outside caller, hover processing,
// the stand-by module's selection updates, and the controls' answers to the events.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/routine/Invoke.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// The list is a function-local static, so the handlers on every object write to one place and the
// tests compare its whole contents. It outlives a single test, which is why SetUp() empties it,
// and several tests clear it midway so that the next comparison covers just one step.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Takes every event kind and writes "<kind>:<object>".
class Everything : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IDropHandler,
                   public IEndDragHandler,
                   public IUpdateSelectedHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    // The click count becomes part of the kind, so a count of 2 on "Target" is logged as
    // "click2:Target". This shows that the caller's event data reached the handler.
    void OnPointerClick(PointerEventData& d) override { Note("click" + std::to_string(d.clickCount)); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("initdrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
    // The x position is cut to a whole number and added to the kind: {7, 0} is logged as "drag7".
    void OnDrag(PointerEventData& d) override { Note("drag" + std::to_string(static_cast<int>(d.position.x))); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
    void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
    void OnUpdateSelected(BaseEventData&) override { Note("updateselected"); }
    // Off by default; a test sets it to make this component's click handler fail.
    bool throwOnClick = false;

private:
    // The entry is written before the throw, so a failing handler still leaves its mark in the
    // log. The rfind call with position 0 is a prefix test: the kind arrives with the count
    // attached, as in "click2", and an equality check against "click" would miss it.
    void Note(const std::string& what) {
        Log().push_back(what + ":" + gameObject()->name());
        if (throwOnClick && what.rfind("click", 0) == 0) throw std::runtime_error("handler failed");
    }
};

// Handles clicks and nothing else, so other event kinds sent to its object have to find a taker
// further up the hierarchy. Its "clicks:" entries can be told apart from the "click<count>:"
// entries of Everything on the same object. Pressed() takes no event data and is there to be
// called by name through a persistent call.
class Clicks : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Log().push_back("clicks:" + gameObject()->name()); }
    void Pressed() { Log().push_back("pressed:" + gameObject()->name()); }
};

// Adds an event system with the stand-by module to the UI of UiTest. The tests act as the outside
// caller: they fill in data, raise events with ExecuteEvents and check Log() or the state of a
// control.
class EventsTest : public UiTest {
protected:
    // The base fixture is set up first, and the event system has to exist before data, which is
    // constructed with it. Each test gets fresh event data, but within a test the same object is
    // reused, so a changed button or position stays in force until it is set back.
    void SetUp() override {
        UiTest::SetUp();
        Input::EnsureInstalled();  // the host does this: queued keyboard events reach Input each frame
        Log().clear();
        esObject = GameObject::Create("EventSystem");
        Object::DontDestroyOnLoad(esObject);
        es = esObject->AddComponent<EventSystem>();
        module = esObject->AddComponent<StandbyInputModule>();
        data = std::make_unique<PointerEventData>(es);
    }
    // The name ends up in the log entries, so nodes of one test need different names to be told
    // apart.
    GameObject* Node(const char* name, Transform* parent) {
        GameObject* go = UiObject(name, parent);
        go->AddComponent<Everything>();
        return go;
    }

    // Plain pointers to the object and its components, which the fixture does not delete; only the
    // event data below is owned here.
    GameObject* esObject = nullptr;
    EventSystem* es = nullptr;
    StandbyInputModule* module = nullptr;
    std::unique_ptr<PointerEventData> data;
};

// No frame runs between the calls and the comparison: Execute() calls the handler before it
// returns, so the log holds the events in exactly the order they were raised.
TEST_F(EventsTest, EveryPointerEventCanBeRaisedByTheCaller) {
    GameObject* target = Node("Target", root());
    data->clickCount = 2;
    data->position = {7, 0};
    ExecuteEvents::Execute(target, *data, ExecuteEvents::pointerEnterHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::pointerDownHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::initializePotentialDrag);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::beginDragHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::dragHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::dropHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::endDragHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::pointerUpHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::pointerClickHandler);
    ExecuteEvents::Execute(target, *data, ExecuteEvents::pointerExitHandler);
    ExecuteEvents::Execute(target, es->currentInputModule() ? *data : *data, ExecuteEvents::updateSelectedHandler);
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter:Target", "down:Target", "initdrag:Target", "begindrag:Target",
                                               "drag7:Target", "drop:Target", "enddrag:Target", "up:Target",
                                               "click2:Target", "exit:Target", "updateselected:Target"}));
}

TEST_F(EventsTest, HierarchyDispatchAndWhoReceives) {
    GameObject* parent = Node("Parent", root());
    GameObject* child = UiObject("Child", parent->transform());
    // The child takes clicks but no pointer-down, while the parent takes both. The down therefore
    // travels up to the parent, and the click stops at the child although the parent could handle
    // it as well.
    child->AddComponent<Clicks>();
    // The first object up the hierarchy with a handler of the kind takes it.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, *data, ExecuteEvents::pointerDownHandler), parent);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, *data, ExecuteEvents::pointerClickHandler), child);
    // GetEventHandler() searches up the hierarchy as ExecuteHierarchy() does but runs nothing, so
    // the log below has just two entries. CanHandleEvent() asks about the given object alone and
    // ignores the parent.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(child), parent);
    EXPECT_FALSE(ExecuteEvents::CanHandleEvent<IDragHandler>(child));
    EXPECT_EQ(Log(), (std::vector<std::string>{"down:Parent", "clicks:Child"}));

    // Disabled behaviours and inactive objects take nothing.
    Log().clear();
    parent->GetComponent<Everything>()->enabled(false);
    // The return value tells whether a handler took the event; false here goes together with an
    // empty log.
    EXPECT_FALSE(ExecuteEvents::Execute(parent, *data, ExecuteEvents::pointerDownHandler));
    parent->GetComponent<Everything>()->enabled(true);
    child->SetActive(false);
    EXPECT_FALSE(ExecuteEvents::Execute(child, *data, ExecuteEvents::pointerClickHandler));
    EXPECT_TRUE(Log().empty());

    // A throwing handler is logged; the next handler on the object still runs.
    child->SetActive(true);
    // The child now holds Clicks, Everything and a second Clicks. All three write an entry, the
    // middle one just before it throws, so a size of 3 with "clicks:Child" last shows that the
    // exception did not stop the loop.
    child->AddComponent<Everything>()->throwOnClick = true;
    child->AddComponent<Clicks>();
    ExecuteEvents::Execute(child, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log().back(), "clicks:Child");
    EXPECT_TRUE(log.contains(LogType::Exception, "handler failed"));
}

TEST_F(EventsTest, ExitAndEnterProcessing) {
    // A holds B and D, and B holds C. A is therefore the nearest object that C and D have in
    // common.
    GameObject* a = Node("A", root());
    GameObject* b = Node("B", a->transform());
    GameObject* c = Node("C", b->transform());
    GameObject* d = Node("D", a->transform());
    module->HandlePointerExitAndEnter(*data, c);
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter:C", "enter:B", "enter:A"}));
    EXPECT_EQ(data->pointerEnter.get(), c);
    // C, B, A and the canvas object make four. The canvas object has no Everything component and
    // so logs nothing, but the hovered list counts objects whether or not they handle the event.
    EXPECT_EQ(data->hovered.size(), 4u);  // the canvas object above A is hovered too
    Log().clear();
    // The exits run from C upwards and stop below A, the common root, then D is entered. What
    // remains hovered is D, A and the canvas object, hence 3.
    module->HandlePointerExitAndEnter(*data, d);  // A stays entered
    EXPECT_EQ(Log(), (std::vector<std::string>{"exit:C", "exit:B", "enter:D"}));
    EXPECT_EQ(data->hovered.size(), 3u);
    Log().clear();
    // The same target again changes nothing, so no event is repeated.
    module->HandlePointerExitAndEnter(*data, d);
    EXPECT_TRUE(Log().empty());
    // With no target everything is left. Three objects drop out of the hovered list, but only D
    // and A have a handler, so the log gets two entries.
    module->HandlePointerExitAndEnter(*data, nullptr);
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_TRUE(data->hovered.empty());
    EXPECT_FALSE(data->pointerEnter);
    EXPECT_EQ(BaseInputModule::FindCommonRoot(c, d), a);
}

TEST_F(EventsTest, StandbyModuleOnlyUpdatesTheSelection) {
    GameObject* target = Node("Field", root());
    GameObject* other = Node("Other", root());
    Frames(1);
    EXPECT_EQ(EventSystem::current(), es);
    EXPECT_EQ(es->currentInputModule(), module);
    EXPECT_TRUE(Log().empty());  // nothing selected: nothing sent
    es->SetSelectedGameObject(target);
    // Three frames give three entries, one update event per frame for the selected object. The
    // other node receives none, and the selecting itself adds no entry.
    Frames(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"updateselected:Field", "updateselected:Field", "updateselected:Field"}));
    (void)other;
    // The module raises no pointer events of its own, whatever the mouse does.
    Log().clear();
    es->SetSelectedGameObject(nullptr);
    Input::Reset();
    Frames(2);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(es->pixelDragThreshold(), 10);
    es->pixelDragThreshold(30);
    EXPECT_EQ(es->pixelDragThreshold(), 30);
}

TEST_F(EventsTest, ButtonClicksAndTintsByState) {
    GameObject* go = UiObject("Button", root());
    Image* img = go->AddComponent<Image>();
    Button* button = go->AddComponent<Button>();
    // The target graphic was never assigned: the button took the Image that was already on its
    // object when it was added.
    EXPECT_EQ(button->targetGraphic(), img);
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    // A persistent call made in a template: a registered method of a component on its target.
    GameObject* receiver = GameObject::Create("Receiver");
    receiver->AddComponent<Clicks>();
    // The name is the link between the two calls: the persistent call stores "Pressed" with its
    // receiver, and the registration ties that name to the method of Clicks.
    RegisterInvokable<Clicks>("Pressed", &Clicks::Pressed);
    button->onClick().AddPersistentCall(receiver, "Pressed");

    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pressed:Receiver"}));
    // A click made with the right button is ignored, so the counter stays at 1. The button is set
    // back to Left afterwards because the steps below use the same data; left as it was, the later
    // checks for no click would pass for the wrong reason.
    data->button = InputButton::Right;
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(clicks, 1);
    data->button = InputButton::Left;

    // The block is copied, changed and assigned back. A fade of 0 applies each tint at once, so
    // the colours can be checked right after an event without running frames.
    ColorBlock colors = button->colors();
    colors.fadeDuration = 0.0f;
    button->colors(colors);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerEnterHandler);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(img->rendererColor(), colors.highlightedColor);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerDownHandler);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->rendererColor(), colors.pressedColor);
    // Pressing the button also makes it the selected object of the event system.
    EXPECT_EQ(es->currentSelectedGameObject(), go);
    // The pointer is released and then leaves, so neither the pressed nor the highlighted colour
    // applies any more.
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerUpHandler);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerExitHandler);
    EXPECT_EQ(img->rendererColor(), colors.normalColor);

    // Not interactable, directly or through a canvas group: disabled colour and no clicks.
    auto* group = root()->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas object, above the button, and one frame runs before the state
    // is read.
    group->interactable(false);
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(img->rendererColor(), colors.disabledColor);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(clicks, 1);
    // The group is switched back on first, so the last click tests the button's own flag and
    // nothing else.
    group->interactable(true);
    button->interactable(false);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, SpriteSwapShowsTheStateSprite) {
    Texture2D tex(4, 4);
    auto normal = Sprite::Create(&tex, Rect(0, 0, 4, 4));
    auto pressed = Sprite::Create(&tex, Rect(0, 0, 2, 2));
    GameObject* go = UiObject("Button", root());
    Image* img = go->AddComponent<Image>();
    img->sprite(normal.get());
    Button* button = go->AddComponent<Button>();
    button->transition(Selectable::Transition::SpriteSwap);
    SpriteState states;
    states.pressedSprite = pressed.get();
    button->spriteState(states);
    // A pointer-down without a preceding enter is enough to show the pressed sprite.
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerDownHandler);
    EXPECT_EQ(img->overrideSprite(), pressed.get());
    // The pointer enters before it is released, so the button ends up highlighted instead of
    // normal. Since states has no sprite for that, overrideSprite() gives the image's own sprite
    // again.
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerEnterHandler);
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerUpHandler);
    EXPECT_EQ(img->overrideSprite(), normal.get());  // highlighted has no sprite of its own
}

TEST_F(EventsTest, TogglesAndToggleGroups) {
    GameObject* groupObject = UiObject("Group", root());
    ToggleGroup* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // One counter for each toggle. The listener captures i by value, because the loop variable
    // moves on, and the vector by reference, so it must outlive the clicks below.
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject* go = UiObject(("T" + std::to_string(i)).c_str(), groupObject->transform());
        Toggle* t = go->AddComponent<Toggle>();
        GameObject* check = UiObject("Check", go->transform());
        t->graphic(check->AddComponent<Image>());
        // Without a transition the check mark's alpha jumps straight to 0 or 1, which lets the
        // test compare it exactly after a click.
        t->toggleTransition(Toggle::ToggleTransition::None);
        t->group(group);
        t->onValueChanged().AddListener([&changes, i](bool) { ++changes[i]; });
        toggles.push_back(t);
    }
    Frames(1);  // the group makes sure one is on
    EXPECT_TRUE(toggles[0]->isOn());
    // Clicking the third toggle turns it on and the first one off, since both belong to the group.
    ExecuteEvents::Execute(toggles[2]->gameObject(), *data, ExecuteEvents::pointerClickHandler);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(toggles[2]->graphic()->rendererAlpha(), 1.0f);
    EXPECT_EQ(toggles[0]->graphic()->rendererAlpha(), 0.0f);
    // The last one on cannot be switched off unless the group allows it.
    ExecuteEvents::Execute(toggles[2]->gameObject(), *data, ExecuteEvents::pointerClickHandler);
    EXPECT_TRUE(toggles[2]->isOn());
    // The same click that had no effect before now switches the last toggle off and leaves the
    // group with none on.
    group->allowSwitchOff(true);
    ExecuteEvents::Execute(toggles[2]->gameObject(), *data, ExecuteEvents::pointerClickHandler);
    EXPECT_FALSE(group->AnyTogglesOn());
    // The silent setter skips the listener, so the count stays 0, but the group still sees the
    // toggle as on.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes[1], 0);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(EventsTest, SliderFollowsThePointer) {
    GameObject* go = UiObject("Slider", root(), {200, 20});
    Slider* slider = go->AddComponent<Slider>();
    GameObject* area = UiObject("Fill Area", go->transform());
    Stretch(Rt(area));
    GameObject* fill = UiObject("Fill", area->transform());
    // With no size of its own, the fill is as large as its anchors make it, and the slider moves
    // those anchors to show the value.
    Rt(fill)->sizeDelta({0, 0});
    slider->fillRect(Rt(fill));
    slider->minValue(0);
    slider->maxValue(10);
    slider->wholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    // The slider is 200 wide around x = 400, so it runs from 300 to 500. The pointer at 450 gives
    // (450 - 300) / 200 = 0.75, which is 7.5 on the range 0 to 10.
    data->position = data->pressPosition = {400 - 100 + 150, 300};  // three quarters along
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerDownHandler);
    EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounded
    // The fill follows the rounded value, 8 of 10, and not the pointer's 0.75.
    EXPECT_FLOAT_EQ(Rt(fill)->anchorMax().x, 0.8f);
    // x = 250 lies left of the slider's start at 300, so the value stops at the minimum instead of
    // going negative.
    data->position = {250, 300};
    ExecuteEvents::Execute(go, *data, ExecuteEvents::dragHandler);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(values, (std::vector<float>{8, 0}));
    // The silent setter changes the value but not the list of notifications, which keeps its two
    // entries.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(values.size(), 2u);
    // The fill now grows from the right, so a value of 3 puts its left anchor at 1 - 0.3 = 0.7.
    slider->direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(Rt(fill)->anchorMin().x, 0.7f);
}

TEST_F(EventsTest, InputFieldTakesTextWhileFocused) {
    GameObject* go = UiObject("Nickname", root(), {200, 40});
    InputField* field = go->AddComponent<InputField>();
    Text* label = UiObject("Text", go->transform())->AddComponent<Text>();
    Text* hint = UiObject("Placeholder", go->transform())->AddComponent<Text>();
    field->textComponent(label);
    field->placeholder(hint);
    // "Pibo " uses 5 of the 8 characters, so 3 of the 7 Cyrillic letters inserted next still fit.
    // Those letters take two bytes each in UTF-8, so a limit counted in bytes would have cut the
    // text earlier.
    field->characterLimit(8);
    std::vector<std::string> changes, ends;
    field->onValueChanged().AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit().AddListener([&](std::string s) { ends.push_back(s); });
    EXPECT_TRUE(hint->enabled());

    field->InsertText("ignored");  // not focused
    EXPECT_EQ(field->text(), "");
    // The click both focuses the field and selects its object. The selection is what brings the
    // per-frame update event, and with it the keyboard text, to the field.
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(es->currentSelectedGameObject(), go);
    field->InsertText("Pibo ");
    field->InsertText("Пибоооо");  // characters, not bytes, count towards the limit
    EXPECT_EQ(field->text(), "Pibo Пиб");
    EXPECT_EQ(label->text(), "Pibo Пиб");
    EXPECT_FALSE(hint->enabled());
    // Two accepted inserts, two notifications; the insert made without focus did not notify.
    EXPECT_EQ(changes.size(), 2u);
    Frames(1);  // the field is selected: its update event runs every frame

    // Keyboard text of a frame reaches the focused field through the selection's update event:
    // backspace removes, Escape restores the text the edit began with.
    InputEvents::Text("\b\bX");
    // The two backspaces turn "Pibo Пиб" into "Pibo П", then the X is added. The queued text takes
    // effect when the frame runs.
    Frames(1);
    EXPECT_EQ(field->text(), "Pibo ПX");
    // The edit began with the first click, when the field was empty, so Escape brings back the
    // empty text and drops the focus. The key is released afterwards so that it is not still held
    // in the next edit.
    InputEvents::Key(KeyCode::Escape, true);
    Frames(1);
    InputEvents::Key(KeyCode::Escape, false);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    field->InsertText("Pibo Пиб");
    // Return ends a single-line edit (and submits); deselecting would too.
    std::vector<std::string> submits;
    field->onSubmit().AddListener([&](std::string s) { submits.push_back(s); });
    // The line break ends the edit and is not inserted: both the submit and the end-edit listener
    // receive the text without it.
    InputEvents::Text("\n");
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submits, (std::vector<std::string>{"Pibo Пиб"}));
    EXPECT_EQ(ends.back(), "Pibo Пиб");
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    // Clearing the selection takes the focus away too, with no key involved.
    es->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field->isFocused());

    // Validation by content type, and masking.
    field->characterLimit(0);
    field->contentType(InputField::ContentType::IntegerNumber);
    // Text assigned from code is filtered as well. The minus sign is kept only at the start, so
    // the letter and the second minus are dropped from "-12a3-4".
    field->text("-12a3-4");
    EXPECT_EQ(field->text(), "-1234");
    // A pin keeps digits only. text() returns the real digits, while the label shows one asterisk
    // for each of them.
    field->contentType(InputField::ContentType::Pin);
    field->text("12ab34");
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(label->text(), "****");
    // A name gets a capital at the start of each word and small letters after it, and the double
    // space shrinks to one.
    field->contentType(InputField::ContentType::Name);
    field->text("jOHN  smith");
    EXPECT_EQ(field->text(), "John Smith");
}

TEST_F(EventsTest, DropdownListsOptionsAndTakesAChoice) {
    GameObject* go = UiObject("Language", root(), {160, 30});
    go->AddComponent<Image>();
    Dropdown* dd = go->AddComponent<Dropdown>();
    Text* caption = UiObject("Label", go->transform())->AddComponent<Text>();
    // The template holds one item with a toggle and a label; the dropdown makes an entry from it
    // for each option. The template is hidden by the time the first frame has run.
    GameObject* tmpl = UiObject("Template", go->transform(), {160, 150});
    tmpl->AddComponent<Image>();
    GameObject* item = UiObject("Item", tmpl->transform(), {160, 30});
    item->AddComponent<Image>();
    item->AddComponent<Toggle>();
    Text* itemLabel = UiObject("Item Label", item->transform())->AddComponent<Text>();
    dd->templateRect(Rt(tmpl));
    dd->captionText(caption);
    dd->itemText(itemLabel);
    dd->AddOptions({"English", "Suomi", "日本語"});
    Frames(1);
    EXPECT_FALSE(tmpl->activeSelf());
    EXPECT_EQ(caption->text(), "English");

    // -1 is no valid option index, so a later 2 can only come from the listener.
    int chosen = -1;
    dd->onValueChanged().AddListener([&](int32_t v) { chosen = v; });
    ExecuteEvents::Execute(go, *data, ExecuteEvents::pointerClickHandler);
    ASSERT_TRUE(dd->IsExpanded());
    GameObject* list = dd->list();
    std::vector<Toggle*> items;
    list->GetComponentsInChildren(items);
    ASSERT_EQ(items.size(), 3u);  // the template's own item stays hidden
    // The entry of the current value, option 0, is already on when the list opens.
    EXPECT_TRUE(items[0]->isOn());
    EXPECT_EQ(items[2]->GetComponentInChildren<Text>()->text(), "日本語");
    // The list draws above everything and can be hit.
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(list->GetComponent<Canvas>()->renderOrder(), canvas->renderOrder());

    // Clicking an entry sets the value, updates the caption and closes the list in one go.
    // IsExpanded() is false at once, whereas the list and blocker objects are looked for after a
    // frame has run.
    ExecuteEvents::Execute(items[2]->gameObject(), *data, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->text(), "日本語");
    EXPECT_FALSE(dd->IsExpanded());
    Frames(1);
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);

    // The blocker closes without choosing.
    dd->Show();
    Frames(1);
    GameObject* blocker = GameObject::Find("Blocker");
    ASSERT_NE(blocker, nullptr);
    ExecuteEvents::Execute(blocker, *data, ExecuteEvents::pointerClickHandler);
    EXPECT_FALSE(dd->IsExpanded());
    // The value is still the 2 chosen earlier.
    EXPECT_EQ(dd->value(), 2);
}

}  // namespace
