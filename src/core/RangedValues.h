#pragma once
// Value ranges set in configuration assets, with a uniform draw from the engine's shared generator:
// RangedFloat includes both ends, RangedInt includes MinValue and excludes MaxValue.
#include <cstdint>

#include "engine/random/Random.h"

struct RangedFloat {
    float MinValue = 0.0f;
    float MaxValue = 0.0f;

    constexpr RangedFloat() = default;
    constexpr RangedFloat(float min, float max) : MinValue(min), MaxValue(max) {}

    constexpr float Range() const { return MaxValue - MinValue; }
    constexpr void Range(float value) { MaxValue = MinValue + value; }
    float GetRandomValue() const { return engine::Random::Range(MinValue, MaxValue); }

    template <class F>
    static void Fields(F& f) {
        f("MinValue", &RangedFloat::MinValue);
        f("MaxValue", &RangedFloat::MaxValue);
    }
};

struct RangedInt {
    int32_t MinValue = 0;
    int32_t MaxValue = 0;

    constexpr RangedInt() = default;
    constexpr RangedInt(int32_t min, int32_t max) : MinValue(min), MaxValue(max) {}

    constexpr int32_t Range() const { return MaxValue - MinValue; }
    constexpr void Range(int32_t value) { MaxValue = MinValue + value; }
    // MinValue when the range is empty.
    int32_t GetRandomValue() const { return engine::Random::Range(MinValue, MaxValue); }

    template <class F>
    static void Fields(F& f) {
        f("MinValue", &RangedInt::MinValue);
        f("MaxValue", &RangedInt::MaxValue);
    }
};
