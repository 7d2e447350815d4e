#pragma once
// Network::CustomTimeoutList: the request time-outs of the protocol. The main thread sets, clears and
// counts them down once a frame; the receive thread restarts the client-config ones while a large answer
// is still arriving. Every operation takes the list's own lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Network {

struct CustomTimeout {
    enum class Reason : int32_t {
        None = 0,
        WaitNetworkVersionReply = 1,
        RequestPuzzle = 2,
        TryLogin = 3,
        TryRegister = 4,
        RequestClientConfigs = 5,
        PromoCode = 6,
        MAX = 7,
    };

    float originalTime = 0.0f;
    float timeLeft = 0.0f;
    Reason reason = Reason::None;
};

class CustomTimeoutList {
public:
    CustomTimeoutList() { customTimeoutList.reserve(2); }

    // Adds a time-out of `seconds`; seconds <= 0 or a reason outside 1 ... 6 is refused and logged
    // ("bad input <seconds> reason <reason>"). Several of one reason may coexist.
    void setCustomTimeout(float seconds, CustomTimeout::Reason reason);
    // Removes every time-out of the reason.
    void clearCustomTimeout(CustomTimeout::Reason reason);
    // Restarts every time-out of the reason (timeLeft = originalTime).
    void restartCustomTimeout(CustomTimeout::Reason reason);
    // Counts every time-out down by dt; those at 0 or below are removed (a client-config one counts a
    // disconnection); true when any expired.
    bool checkForTimeouts(float dt);
    void Clear();

    // A copy of the list (tests, diagnostics).
    std::vector<CustomTimeout> snapshot() const;
    int32_t count() const;

    // Client-config requests that timed out since the last completed large transfer; read by the
    // receive thread.
    std::atomic<int32_t> requestClientConfigsDisconnections{0};

private:
    mutable std::mutex monitor_;
    std::vector<CustomTimeout> customTimeoutList;
};

}  // namespace Network
