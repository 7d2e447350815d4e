#pragma once
// A button of the game's screens: clicked, it raises its input identifier (arg2) with its text argument
// (arg1) on the receiver named by componentName and methodName, by default the UI input hub's
// eventReceivedTarget, which queues it for the late-frame dispatch. The transform passed along is
// replaceTarget when set, else the button's own.
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/events/EventInterfaces.h"
#include "ui/InputID.h"

// TODO(stub): the receiver lookup (target object, other components and methods by name), the input
// flags (pointer-down raising, click-through), the press animation and the click sound; only the hub's
// eventReceivedTarget on click is here.
class InputListener : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ptr<engine::GameObject> target;
    engine::Ptr<engine::Transform> replaceTarget;
    std::string componentName = "EventHandler";
    std::string methodName = "eventReceivedTarget";
    // The text argument raised with the input.
    std::string arg1;
    // The input raised.
    Brisko::Input::ID arg2 = Brisko::Input::ID::None;
    bool muteClickAudio = false;
    int32_t inputFlags = 0;
    bool isButton = false;

    // Raises the input now, as a click does.
    void Raise();
    void OnPointerClick(engine::PointerEventData& eventData) override;

    template <class F>
    static void Fields(F& f) {
        f("target", &InputListener::target)("replaceTarget", &InputListener::replaceTarget)(
            "componentName", &InputListener::componentName)("methodName", &InputListener::methodName)(
            "arg1", &InputListener::arg1)("arg2", &InputListener::arg2)("muteClickAudio", &InputListener::muteClickAudio)(
            "inputFlags", &InputListener::inputFlags)("isButton", &InputListener::isButton);
    }
};
