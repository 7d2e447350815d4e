/*
 * Carries a pointer event on a UI element through to a call by name on the target object. A press
 * records the rest position and may raise the input at once; a click raises it otherwise, and both
 * go through HandlePointer, which claims the frame's single input on the touch collector before
 * CallReceiver looks up the component and method and getParams fills the arguments. Update moves
 * the element between the rest and pressed positions, driven by the two flags that the press and
 * release set.
 */
#include "ui/InputListener.h"

#include <charconv>

#include "core/AudioSystem.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/StringExtensions.h"
#include "core/Tools.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventData.h"
#include "ui/InputHandler.h"

namespace {

// Which named text the log lines show for a name: quoted, or null when it is missing.
std::string QuotedOrNull(const std::string& name) {
    return name.empty() ? std::string("null") : stringExtensions::ToStringQuoted(name);
}

// Text that does not parse as a whole gives 0, whatever the parser left in value.
int32_t ParseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    return stringExtensions::TryParseWhole(text, value) ? value : 0;
}

// std::from_chars rejects a leading plus, so one is dropped first. The end pointer check demands
// that the whole text is used: "+1.5" gives 1.5, while "1.5x" and an empty text give 0.
float ParseFloat(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0.0f;
}

}  // namespace

void InputListener::Start() {
    if (target) return;
    if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) {
        target = main->gameObject();
    } else {
        target = engine::GameObject::FindWithTag("Main");
    }
}

void InputListener::Update() {
    if (!isButton || !buttonPressed || !myRectTransform) return;
    engine::RectTransform* rect = myRectTransform.get();
    if (buttonIsPressed) {
        // Each frame covers a share of the remaining distance: at 0.02 s per frame the factor is
        // 0.4, so the button sinks fast and then slows.
        rect->anchoredPosition(engine::Vector2::Lerp(rect->anchoredPosition(), pressedPosition, engine::Time::deltaTime() * 20.0f));
        return;
    }
    rect->anchoredPosition(defaultPosition);
    if (engine::Vector2::Distance(rect->anchoredPosition(), defaultPosition) < 0.01f) buttonPressed = false;
}

void InputListener::OnPointerDown(engine::PointerEventData& eventData) {
    // While buttonPressed is still set the element may be sunk, so a new press must not record its
    // position as the rest position, or the button would drift lower with each quick tap.
    if (isButton && !buttonPressed) {
        if (!myRectTransform) myRectTransform = engine::AsRectTransform(transform());
        if (engine::RectTransform* rect = myRectTransform.get()) {
            buttonPressed = true;
            buttonIsPressed = true;
            defaultPosition = rect->anchoredPosition();
            pressedPosition = defaultPosition - engine::Vector2(0.0f, rect->rect().height / 15.0f);
        }
    }
    if (HasFlag(Brisko::Base::InputFlags::OnPointerDownCallEvent)) HandlePointer(&eventData);
}

void InputListener::OnPointerUp(engine::PointerEventData&) {
    buttonIsPressed = false;
    if (!muteClickAudio) {
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::Click, false);
    }
}

void InputListener::OnPointerClick(engine::PointerEventData& eventData) {
    // With both flags set the input is tried at the press and again at the click; with neither,
    // only at the click.
    const bool downOnly = HasFlag(Brisko::Base::InputFlags::OnPointerDownCallEvent) &&
                          !HasFlag(Brisko::Base::InputFlags::OnPointerClickCallEvent);
    if (!downOnly) HandlePointer(&eventData);
}

void InputListener::HandlePointer(engine::PointerEventData* eventData) {
    // One input per frame, and none while something loads (the collector holds the mark then).
    if (InputHandler* input = InputHandler::instance()) {
        if (input->inputUsedForFrame > 0) return;
        // The mark is set before the call, so a press whose receiver is not found still uses up
        // the frame's input.
        ++input->inputUsedForFrame;
    }
    CallReceiver(arg2, arg1, eventData);
}

void InputListener::CallReceiver(Brisko::Input::ID id, std::string_view text, engine::PointerEventData* eventData) {
    if (!target || componentName.empty() || methodName.empty()) {
        Log::WriteError("target, component or method null. " + QuotedOrNull(componentName) + " method " +
                        QuotedOrNull(methodName) + " path " + Path());
        return;
    }
    engine::Component* receiver = InputReceivers::FindComponent(*target, componentName);
    if (receiver == nullptr) {
        Log::WriteError("component " + componentName + " not found");
        return;
    }
    const ReceiverMethod* method = InputReceivers::FindMethod(componentName, methodName);
    if (method == nullptr) {
        Log::WriteError("method is null. " + methodName + " path " + Path());
        return;
    }
    method->call(*receiver, getParams(*method, text, id));
    if (eventData != nullptr) eventData->Use();
}

ReceiverArgs InputListener::getParams(const ReceiverMethod& method, std::string_view text, Brisko::Input::ID id) const {
    ReceiverArgs args;
    for (ReceiverParamKind kind : method.params) {
        // Parameters beyond the fixed capacity of values are dropped.
        if (args.count == args.values.size()) break;
        ReceiverArg& a = args.values[args.count++];
        a.kind = kind;
        switch (kind) {
            case ReceiverParamKind::Int: a.intValue = ParseInt(text); break;
            case ReceiverParamKind::Float: a.floatValue = ParseFloat(text); break;
            case ReceiverParamKind::Text: a.text = text; break;
            case ReceiverParamKind::InputID: a.id = id; break;
            case ReceiverParamKind::Transform:
                a.transform = replaceTarget ? replaceTarget.get() : transform();
                break;
            // The slot still counts, so later arguments keep their positions.
            case ReceiverParamKind::Other: break;
        }
    }
    return args;
}

std::string InputListener::Path() const { return Tools::getFullPath(gameObject()); }
