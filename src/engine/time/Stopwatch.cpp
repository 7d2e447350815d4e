/*
 * Keeps finished runs summed in elapsed_ and adds the open run, measured from startedAt_, only
 * while running_ is set.
 */
#include "engine/time/Stopwatch.h"

#include "engine/time/Time.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
    Stopwatch s;
    s.Start();
    return s;
}

int64_t Stopwatch::GetTimestamp() { return Time::NowTicks(); }

void Stopwatch::Start() {
    // Moving startedAt_ during a run would lose the time counted since the first Start.
    if (running_) return;
    startedAt_ = Time::NowTicks();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ += Time::NowTicks() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    elapsed_ = 0;
    startedAt_ = Time::NowTicks();
    running_ = true;
}

int64_t Stopwatch::ElapsedTicks() const { return running_ ? elapsed_ + (Time::NowTicks() - startedAt_) : elapsed_; }

// Integer division by 10,000 ticks drops the remainder, so 19,999 ticks read as 1 ms.
int64_t Stopwatch::ElapsedMilliseconds() const { return ElapsedTicks() / (Frequency / 1000); }

double Stopwatch::ElapsedSeconds() const { return static_cast<double>(ElapsedTicks()) / Frequency; }

}  // namespace engine
