#pragma once
// Forwards a UI slider's value to a named method (InputReceivers.h): bound in the scene to the slider's
// value-changed event (the persistent call "SliderValueChanged"), it writes the slider's new value as a
// decimal number into arg and the label, and calls the method on the object named `target` with arguments
// built from arg (an int or float parameter gets arg parsed, 0 when it does not parse; parameters of other
// types get their default). Main thread only.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"

class SliderValueHandler : public engine::Behaviour {
public:
    // The name of the scene object that receives the value (looked up when the handler is created).
    std::string target;
    std::string componentName;
    std::string methodName;
    engine::Ptr<engine::Slider> slider;
    engine::Ptr<engine::Text> sliderText;
    // The value last passed on, as text (as set in the scene until the first change).
    std::string arg;

    // The object found by name (none: "Failed to find target! '<name>'" was logged).
    engine::Ptr<engine::GameObject> targetObject;

    void SliderValueChanged();

    void Awake() override;

    template <class F>
    static void Fields(F& f) {
        using S = SliderValueHandler;
        f("target", &S::target)("componentName", &S::componentName)("methodName", &S::methodName)("slider", &S::slider)(
            "sliderText", &S::sliderText)("arg", &S::arg);
    }
};
