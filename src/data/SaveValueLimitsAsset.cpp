/*
 * Applies the configured limits to single save values, one slot at a time. The four typed check
 * methods pass their own array to the shared Check template, which looks up the slot and returns
 * either the value itself or the replacement its action asks for. Nothing is stored here: the
 * caller has to use the returned value.
 */
#include "data/SaveValueLimitsAsset.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "core/CompositeFormat.h"
#include "core/Log.h"

namespace {

template <class T>
std::string Text(T value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatDefaultText(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return DoubleDefaultText(value);
    } else {
        return std::to_string(value);
    }
}

template <class T>
bool Inside(const ValueLimit<T>& e, T v) {
    // Written so that a NaN compares as outside.
    return e.minValue <= v && v <= e.maxValue;
}

template <class T>
T Check(const std::vector<ValueLimit<T>>& limits, int32_t index, T v, const char* type) {
    // Slot 0 is refused although the array has an element for it; on an empty asset every index
    // ends here and the value passes unchecked.
    if (index <= 0 || static_cast<size_t>(index) >= limits.size()) {
        Log::WriteError(std::string("SaveValueLimitsAsset ") + type + " index oob " + std::to_string(index));
        return v;
    }
    const ValueLimit<T>& e = limits[static_cast<size_t>(index)];
    if (Inside(e, v)) return v;
    auto message = [&](const char* what) {
        return std::string("Save value ") + type + " limit enforced. " + what + " index " + std::to_string(index) +
               " val " + Text(v) + " min " + Text(e.minValue) + " max " + Text(e.maxValue);
    };
    switch (e.action) {
        case ValueOverLimitAction::SetToValue:
            Log::WriteError(message("Setting") + " to " + Text(e.setToValue));
            // With a range of 0 to 100, a value of 150 gives 100 under Clamp, 0 under Zero and
            // setToValue here. setToValue and 0 are not tested against the range again.
            return e.setToValue;
        case ValueOverLimitAction::Clamp: {
            const T clamped = v > e.maxValue ? e.maxValue : e.minValue;  // below the range or NaN: minValue
            Log::WriteError(message("Clamping"));
            return clamped;
        }
        case ValueOverLimitAction::Zero:
            Log::WriteError(message("Zeroing"));
            return T{};
        // An action number outside the enum is treated like None.
        case ValueOverLimitAction::None:
        default:
            return v;
    }
}

}  // namespace

void SaveValueLimitsAsset::RegisterType() {
    // The initializer of a local static runs once, even when several threads call at the same
    // time.
    static const bool registered = [] {
        engine::ScriptableObject::Register<SaveValueLimitsAsset>("SaveValueLimitsAsset");
        return true;
    }();
    (void)registered;
}

int32_t SaveValueLimitsAsset::checkInt(int32_t index, int32_t value) const { return Check(intLimits, index, value, "int"); }

int64_t SaveValueLimitsAsset::checkLong(int32_t index, int64_t value) const {
    return Check(longLimits, index, value, "long");
}

float SaveValueLimitsAsset::checkFloat(int32_t index, float value) const {
    return Check(floatLimits, index, value, "float");
}

double SaveValueLimitsAsset::checkDouble(int32_t index, double value) const {
    return Check(doubleLimits, index, value, "double");
}

int32_t SaveValueLimitsAsset::getMaxInt(int32_t index) const {
    // Unlike the checks, this accepts index 0 and returns that element's maxValue.
    if (index < 0 || static_cast<size_t>(index) >= intLimits.size()) {
        Log::WriteError("SaveValueLimitsAsset getMaxInt index oob " + std::to_string(index));
        return 0;
    }
    return intLimits[static_cast<size_t>(index)].maxValue;
}
