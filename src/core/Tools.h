#pragma once
// The static toolbox every subsystem calls: clocks, texts, flags and the object hierarchy.
#include <cstdint>
#include <string>

// TODO(stub): the rest of the toolbox (duration and number texts, flag tests, hierarchy paths, guarded
// destruction, weighted choices); only the clocks the application core reads are here.
class Tools {
public:
    // 1970-01-01 in ticks of 100 ns.
    static constexpr int64_t TicksEpoch = INT64_C(621355968000000000);

    // UTC seconds since 1970, truncated to 32 bits.
    static int32_t getSecondsSinceEpoch();
    // The same from the local clock (local date and time counted as if they were UTC).
    static int32_t getSecondsSinceEpochNow();
    // The local time of day as "HH:mm:ss.fff".
    static std::string timeString();
};
