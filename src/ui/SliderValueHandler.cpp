/*
 * Carries a slider's value, as text in arg, to a method looked up by component and method name.
 * Awake must have found the target object first. Each change then refreshes arg and the label,
 * finds the receiver and method, and builds one argument per parameter kind.
 */
#include "ui/SliderValueHandler.h"

#include <array>
#include <charconv>

#include "core/Log.h"
#include "core/StringExtensions.h"
#include "core/Tools.h"
#include "ui/InputReceivers.h"

namespace {

// The shortest decimal text that reads back as the value ("0.5", "0.7", "12").
std::string DecimalText(float value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating zero, so the string is cut at the returned end.
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

}  // namespace

void SliderValueHandler::Awake() {
    targetObject = engine::GameObject::Find(target);
    if (!targetObject) Log::WriteError("Failed to find target! " + stringExtensions::ToStringQuoted(target));
}

void SliderValueHandler::SliderValueChanged() {
    // The method gets the value the slider has now.
    if (slider) arg = DecimalText(slider->value());
    // The label is updated before the lookups, so it follows the slider even when no receiver is
    // found.
    if (sliderText) sliderText->text(arg);

    engine::Component* receiver = targetObject ? InputReceivers::FindComponent(*targetObject, componentName) : nullptr;
    if (receiver == nullptr) {
        Log::WriteError("component " + componentName + " not found");
        return;
    }
    const ReceiverMethod* method = InputReceivers::FindMethod(componentName, methodName);
    if (method == nullptr) {
        Log::WriteError("method is null. " + methodName + " path " + Tools::getFullPath(gameObject()));
        return;
    }
    ReceiverArgs args;
    for (ReceiverParamKind kind : method->params) {
        // Parameters beyond the fixed capacity of args are dropped.
        if (args.count == args.values.size()) break;
        ReceiverArg& a = args.values[args.count++];
        a.kind = kind;
        if (kind == ReceiverParamKind::Int) {
            int32_t value = 0;
            a.intValue = stringExtensions::TryParseWhole(arg, value) ? value : 0;
        } else if (kind == ReceiverParamKind::Float) {
            float value = 0.0f;
            const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
            // The whole text must be consumed: "0.5" gives 0.5, but "0.5x" or an empty arg gives
            // 0.
            a.floatValue = ec == std::errc() && ptr == arg.data() + arg.size() ? value : 0.0f;
        }
    }
    method->call(*receiver, args);
}
