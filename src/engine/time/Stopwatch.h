#pragma once
// Measures elapsed time on the engine's clock (Time::clock(): real time, or the virtual clock under a
// fixed-step clock). Ticks are 100 ns. Every reading of a running stopwatch reads the clock once.
#include <cstdint>

namespace engine {

class Stopwatch {
public:
    static constexpr int64_t Frequency = 10'000'000;  // ticks per second

    static Stopwatch StartNew();
    // The clock's current reading in ticks.
    static int64_t GetTimestamp();

    void Start();    // resumes counting (no effect while running)
    void Stop();     // stops counting, keeping the elapsed time
    void Reset();    // stops and clears
    void Restart();  // clears and starts

    bool IsRunning() const { return running_; }
    int64_t ElapsedTicks() const;
    int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

private:
    int64_t elapsed_ = 0;
    int64_t startedAt_ = 0;
    bool running_ = false;
};

}  // namespace engine
