#include "core/Tools.h"

#include "platform/DateTime.h"

int32_t Tools::getSecondsSinceEpoch() {
    return static_cast<int32_t>((platform::DateTime::UtcNow().Ticks() - TicksEpoch) / 10'000'000);
}

int32_t Tools::getSecondsSinceEpochNow() {
    return static_cast<int32_t>((platform::DateTime::Now().Ticks() - TicksEpoch) / 10'000'000);
}

std::string Tools::timeString() { return platform::DateTime::Now().ToString("HH:mm:ss.fff"); }
