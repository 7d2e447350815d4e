#pragma once
// A button of the game's screens. When the element is clicked (or pressed, by its flags) it raises its
// input identifier (arg2) with its text argument (arg1) through a named call on its target object: by
// default the UI input hub's "eventReceivedTarget" on the component "EventHandler" of the main object,
// which queues it for the late-frame dispatch (EventHandler.h). Any receiver registered in
// InputReceivers.h can be named instead; its parameters decide what it gets (getParams): an int or float
// parameter arg1 parsed (0 when it does not parse), a text parameter arg1, an input id arg2, a
// transform replaceTarget when set, else the button's own transform.
//
// Only one input is raised per frame by all buttons together: a button that finds the touch collector's
// inputUsedForFrame above 0 raises nothing, and one that raises marks it. A button (isButton) sinks by a
// fifteenth of its height while pressed and is back at rest at the first frame step after the release;
// releasing it plays the click sound unless muteClickAudio. The pointer events come from the touch
// collector (InputHandler.h), which also reads inputFlags (InputFlags.h). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "ui/InputFlags.h"
#include "ui/InputID.h"
#include "ui/InputReceivers.h"

namespace engine {
class PointerEventData;
}

class InputListener : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    // ---- set in the template ----
    // The object that receives the input; when not set, the main object's (else the one tagged "Main")
    // is taken when the component starts.
    engine::Ptr<engine::GameObject> target;
    // Passed instead of the button's own transform.
    engine::Ptr<engine::Transform> replaceTarget;
    std::string componentName = "EventHandler";
    std::string methodName = "eventReceivedTarget";
    // The text argument raised with the input (screens and lists may set it at run time).
    std::string arg1;
    // The input raised.
    Brisko::Input::ID arg2 = Brisko::Input::ID::None;
    bool muteClickAudio = false;
    // Brisko::Base::InputFlags bits.
    int32_t inputFlags = 0;
    // The button sinks while pressed.
    bool isButton = false;

    // ---- run-time state ----
    // The press animation runs / the finger is still down.
    bool buttonPressed = false;
    bool buttonIsPressed = false;
    // The element's anchored position when pressed and at rest.
    engine::Vector2 pressedPosition;
    engine::Vector2 defaultPosition;
    // Looked up at the first press.
    engine::Ptr<engine::RectTransform> myRectTransform;

    void SetArgs(std::string newArg1, Brisko::Input::ID newArg2) {
        arg1 = std::move(newArg1);
        arg2 = newArg2;
    }
    void SetArg1(std::string newArg1) { arg1 = std::move(newArg1); }
    void SetArg2(Brisko::Input::ID newArg2) { arg2 = newArg2; }

    // Every bit of flag is set in inputFlags.
    bool HasFlag(Brisko::Base::InputFlags flag) const {
        const auto bits = static_cast<int32_t>(flag);
        return (inputFlags & bits) == bits;
    }

    // Raises the input (once per frame for all buttons together); eventData, when given, is marked used.
    void HandlePointer(engine::PointerEventData* eventData);
    // The arguments of the named call for the receiver's parameters, from `text` and `id` (this button's
    // arg1 and arg2 for its own input).
    ReceiverArgs getParams(const ReceiverMethod& method, std::string_view text, Brisko::Input::ID id) const;

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    template <class F>
    static void Fields(F& f) {
        f("target", &InputListener::target)("replaceTarget", &InputListener::replaceTarget)(
            "componentName", &InputListener::componentName)("methodName", &InputListener::methodName)(
            "arg1", &InputListener::arg1)("arg2", &InputListener::arg2)("muteClickAudio", &InputListener::muteClickAudio)(
            "inputFlags", &InputListener::inputFlags)("isButton", &InputListener::isButton);
    }

protected:
    // The named call with that id and text, without the once-per-frame check; logs and calls nothing when
    // the target, the component or the method is missing. eventData, when given, is marked used.
    void CallReceiver(Brisko::Input::ID id, std::string_view text, engine::PointerEventData* eventData);
    // The hierarchy path of this element, for the log lines.
    std::string Path() const;
};
