/*
 * Stores touch events in a fixed ring and lets a reader take them out in order. Record writes and
 * TryGetAndMoveNext reads, each moving its own growing counter; the slot is the counter modulo the
 * capacity, and the difference is what is unread. One static Ring holds it all, so Reset also
 * drops the callback and the running state.
 */
#include "engine/input/NativeTouch.h"

#include <array>

#include "engine/time/Time.h"

namespace engine {

namespace {
struct Ring {
    std::array<NativeTouchData, NativeTouch::kRingCapacity> slots{};
    int64_t written = 0;  // events ever written
    int64_t read = 0;     // events ever read (or skipped)
    bool running = false;
    std::function<void(const NativeTouchData&)> callback;
};
Ring& R() {
    static Ring ring;
    return ring;
}
}  // namespace

void NativeTouch::Start(bool, bool, std::function<void(const NativeTouchData&)> callback) {
    Ring& r = R();
    r.running = true;
    r.callback = std::move(callback);
    r.read = r.written;  // only events from now on
}

void NativeTouch::Stop() {
    R().running = false;
    R().callback = nullptr;
}

bool NativeTouch::isRunning() { return R().running; }

double NativeTouch::GetNativeTimestamp() { return Time::realtimeSinceStartupAsDouble() * 1000.0; }

bool NativeTouch::TryGetAndMoveNext(NativeTouchData& out) {
    Ring& r = R();
    // A lapped reader jumps ahead: with 200 written and 10 read, read becomes 50, since only
    // events 50 to 199 are still in the 150 slots.
    if (r.written - r.read > kRingCapacity) r.read = r.written - kRingCapacity;
    if (r.read >= r.written) return false;
    out = r.slots[static_cast<size_t>(r.read % kRingCapacity)];
    ++r.read;
    return true;
}

int32_t NativeTouch::unreadCount() {
    const Ring& r = R();
    int64_t n = r.written - r.read;
    return static_cast<int32_t>(n > kRingCapacity ? kRingCapacity : n);
}

void NativeTouch::Record(int32_t pointerId, TouchPhase phase, float xFromLeft, float yFromTop, double timestampMs) {
    Ring& r = R();
    if (!r.running) return;
    NativeTouchData d{pointerId, phase, xFromLeft, yFromTop, timestampMs};
    r.slots[static_cast<size_t>(r.written % kRingCapacity)] = d;
    ++r.written;
    // The event is already stored and counted, so the callback can also take it from the ring.
    if (r.callback) r.callback(d);
}

void NativeTouch::Reset() { R() = Ring{}; }

}  // namespace engine
