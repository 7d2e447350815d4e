#pragma once
// The touch collector's link to the native-touch package (engine/input/NativeTouch.h): starts and stops
// the package and turns its timestamps (milliseconds on the native clock) into touch times, seconds since
// the collection started. One instance at a time (Instance). The two record arrays are the package's
// buffers for a callback; the collector reads the ring buffer directly and leaves them empty.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/input/NativeTouch.h"

namespace Brisko::Input {

class NativeTouchesCollection {
public:
    static inline NativeTouchesCollection* Instance = nullptr;

    // Registers the instance, with room for recordCount records in each array.
    explicit NativeTouchesCollection(int32_t recordCount);
    // A collection dropped while still registered logs "NativeTouchesCollection Stop() not called" and
    // stops the package.
    ~NativeTouchesCollection();

    NativeTouchesCollection(const NativeTouchesCollection&) = delete;
    NativeTouchesCollection& operator=(const NativeTouchesCollection&) = delete;

    // The native clock when the collection started, in seconds.
    double ReferenceTimestampSeconds = 0.0;
    std::vector<engine::NativeTouchData> touches1;
    std::vector<engine::NativeTouchData> touches2;
    int32_t touchesCount1 = 0;
    int32_t touchesCount2 = 0;

    // Takes the reference time and starts the package (full mode off, the platform's own touches left
    // on, no callback: events are polled from the ring buffer).
    void Start();
    // Stops the package and clears Instance.
    void Stop();
    // Takes the reference time again.
    void ResetTimestmap();
    // timestamp / 1000 - ReferenceTimestampSeconds.
    float GetTimeFromTimestamp(double timestamp) const;
};

}  // namespace Brisko::Input
