#pragma once
// The per-slot limits of the save values: for every slot of each value type, an inclusive range and what
// to do with a value outside it. Every write of the save store passes its value through the check of
// its type; each correction is reported in the error log. Element 0 of every array belongs to the
// invalid slot 0 and is never consulted. The asset ships with the game's content; constructed, it is
// empty.
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/EnumNames.h"

enum class ValueOverLimitAction : int32_t {
    None = 0,        // stored unchanged, nothing logged
    Zero = 1,        // replaced by 0
    Clamp = 2,       // replaced by minValue below the range, by maxValue above it
    SetToValue = 3,  // replaced by setToValue
};

inline engine::EnumTable<ValueOverLimitAction> EnumNames(ValueOverLimitAction) {
    static constexpr engine::EnumEntry<ValueOverLimitAction> kNames[] = {
        {"None", ValueOverLimitAction::None},
        {"Zero", ValueOverLimitAction::Zero},
        {"Clamp", ValueOverLimitAction::Clamp},
        {"SetToValue", ValueOverLimitAction::SetToValue},
    };
    return kNames;
}

// One slot's limit; T is the slot's value type.
template <class T>
struct ValueLimit {
    T minValue{};
    T maxValue{};
    T setToValue{};
    ValueOverLimitAction action = ValueOverLimitAction::None;

    template <class F>
    static void Fields(F& f) {
        f("minValue", &ValueLimit::minValue)("maxValue", &ValueLimit::maxValue)("setToValue", &ValueLimit::setToValue)(
            "action", &ValueLimit::action);
    }
};

using IntValueLimit = ValueLimit<int32_t>;
using LongValueLimit = ValueLimit<int64_t>;
using FloatValueLimit = ValueLimit<float>;
using DoubleValueLimit = ValueLimit<double>;

class SaveValueLimitsAsset : public engine::ScriptableObject {
public:
    // Indexed by IntValues, LongValues, FloatValues and DoubleValues slots.
    std::vector<IntValueLimit> intLimits;
    std::vector<LongValueLimit> longLimits;
    std::vector<FloatValueLimit> floatLimits;
    std::vector<DoubleValueLimit> doubleLimits;

    // Registers the class for ".asset" documents under "SaveValueLimitsAsset" (once; later calls do
    // nothing).
    static void RegisterType();

    // The value to store for `index` given the candidate `value`. An index outside the type's array is
    // reported and the value passes unchanged; a NaN is never inside a float or double range.
    int32_t checkInt(int32_t index, int32_t value) const;
    int64_t checkLong(int32_t index, int64_t value) const;
    float checkFloat(int32_t index, float value) const;
    double checkDouble(int32_t index, double value) const;

    // The maxValue of an int slot's element; 0 (logged) for an index outside the array.
    int32_t getMaxInt(int32_t index) const;

    template <class F>
    static void Fields(F& f) {
        f("intLimits", &SaveValueLimitsAsset::intLimits)("longLimits", &SaveValueLimitsAsset::longLimits)(
            "floatLimits", &SaveValueLimitsAsset::floatLimits)("doubleLimits", &SaveValueLimitsAsset::doubleLimits);
    }
};
