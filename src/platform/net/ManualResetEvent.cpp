/*
 * Guards one flag with a mutex and a condition variable, and leaves it raised after a successful
 * wait.
 */
#include "platform/net/ManualResetEvent.h"

#include <chrono>

namespace platform {

void ManualResetEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::WaitOne(int32_t timeoutMillis) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate absorbs spurious wake-ups; a time-out of 0 just tests the flag.
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [this] { return signalled_; });
}

}  // namespace platform
