#pragma once
// The native-touch ring buffer: every touch event the device reports, with its pointer id, phase,
// position in device pixels with the origin at the TOP left, and a timestamp in milliseconds on the
// native clock, kept in a fixed ring that the game drains once per frame. Events are recorded only
// while the package is started. When the writer laps a slow reader, the reader skips to the oldest
// event still kept. The host records into it at the same moment it queues the event for Input.
// Main thread only.
#include <cstdint>
#include <functional>

#include "engine/input/Input.h"

namespace engine {

struct NativeTouchData {
    int32_t pointerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;  // device pixels from the left
    float y = 0.0f;  // device pixels from the top
    double timestamp = 0.0;  // milliseconds on the native clock
};

class NativeTouch {
public:
    static constexpr int32_t kRingCapacity = 150;

    // fullMode and disablePlatformTouch are accepted as the package takes them; the platform's own
    // touch list (Input) keeps working. A callback, when given, gets each event as it is recorded.
    static void Start(bool fullMode = false, bool disablePlatformTouch = false,
                      std::function<void(const NativeTouchData&)> callback = {});
    static void Stop();
    static bool isRunning();

    // Milliseconds on the native clock (the engine's real-time clock: the virtual one under a
    // fixed-step clock, so scripted runs are reproducible).
    static double GetNativeTimestamp();

    // Takes the next unread event; false when the reader has caught up.
    static bool TryGetAndMoveNext(NativeTouchData& out);
    // Unread events.
    static int32_t unreadCount();

    // Host use: records one event (ignored while stopped).
    static void Record(int32_t pointerId, TouchPhase phase, float xFromLeft, float yFromTop, double timestampMs);
    static void Reset();
};

}  // namespace engine
