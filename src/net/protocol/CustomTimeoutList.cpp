/*
 * Holds running time-outs in one vector that every method locks for its whole use of it. An entry
 * keeps its original length beside the time left, so a restart needs no argument from the caller.
 * Expired entries are erased during the countdown, so a restart that comes later finds nothing to
 * revive.
 */
#include "net/protocol/CustomTimeoutList.h"

#include <string>

#include "core/Log.h"

namespace Network {

namespace {

// The float as C# prints it for the log line ("5", "0.5").
std::string Seconds(float seconds) {
    std::string text = std::to_string(seconds);
    // to_string gives six decimals, so "5.000000" shrinks to "5" and "0.500000" to "0.5". Infinity
    // has no point and stays as it is.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

void CustomTimeoutList::setCustomTimeout(float seconds, CustomTimeout::Reason reason) {
    const auto r = static_cast<int32_t>(reason);
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds > 0.0f) || r < 1 || r > 6) {
        Log::WriteError("bad input " + Seconds(seconds) + " reason " + std::to_string(r));
        return;
    }
    std::lock_guard<std::mutex> lock(monitor_);
    customTimeoutList.push_back(CustomTimeout{seconds, seconds, reason});
}

void CustomTimeoutList::clearCustomTimeout(CustomTimeout::Reason reason) {
    std::lock_guard<std::mutex> lock(monitor_);
    // Runs from the back because an erase shifts only the entries behind it, which have already
    // been visited.
    for (size_t i = customTimeoutList.size(); i-- > 0;)
        if (customTimeoutList[i].reason == reason) customTimeoutList.erase(customTimeoutList.begin() + static_cast<std::ptrdiff_t>(i));
}

void CustomTimeoutList::restartCustomTimeout(CustomTimeout::Reason reason) {
    std::lock_guard<std::mutex> lock(monitor_);
    for (CustomTimeout& t : customTimeoutList)
        if (t.reason == reason) t.timeLeft = t.originalTime;
}

bool CustomTimeoutList::checkForTimeouts(float dt) {
    std::lock_guard<std::mutex> lock(monitor_);
    bool expired = false;
    for (size_t i = customTimeoutList.size(); i-- > 0;) {
        CustomTimeout& t = customTimeoutList[i];
        t.timeLeft -= dt;
        // Exactly 0 counts as expired: 1 second left minus a dt of 1 is removed in this call.
        if (t.timeLeft > 0.0f) continue;
        // Must come before the erase, which leaves `t` referring to another entry or to none.
        if (t.reason == CustomTimeout::Reason::RequestClientConfigs) requestClientConfigsDisconnections.fetch_add(1);
        customTimeoutList.erase(customTimeoutList.begin() + static_cast<std::ptrdiff_t>(i));
        expired = true;
    }
    return expired;
}

void CustomTimeoutList::Clear() {
    std::lock_guard<std::mutex> lock(monitor_);
    customTimeoutList.clear();
}

std::vector<CustomTimeout> CustomTimeoutList::snapshot() const {
    std::lock_guard<std::mutex> lock(monitor_);
    return customTimeoutList;
}

int32_t CustomTimeoutList::count() const {
    std::lock_guard<std::mutex> lock(monitor_);
    return static_cast<int32_t>(customTimeoutList.size());
}

}  // namespace Network
