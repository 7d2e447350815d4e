#pragma once
// RoutineHandle: names one routine started on a RoutineScheduler (the shared one, an attached one, or the
// engine's runner of component-bound routines). Copying is free. A handle stays valid (IsValid) until it is
// cleared, also after its routine has ended: game code keeps "a routine of this kind is running" by holding
// a valid handle and clearing it when the routine ends. IsRunning asks the scheduler. Main thread only.
#include <cstdint>

namespace engine {

class RoutineScheduler;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // Set by a scheduler and not cleared since (says nothing about whether the routine still runs).
    bool IsValid() const { return scheduler_ != 0; }
    explicit operator bool() const { return IsValid(); }
    void Clear() { *this = RoutineHandle(); }

    // The routine was started and has neither ended nor been killed (a paused routine is running).
    bool IsRunning() const;
    bool IsPaused() const;

    bool operator==(const RoutineHandle&) const = default;

    uint32_t schedulerId() const { return scheduler_; }

private:
    friend class RoutineScheduler;
    RoutineHandle(uint32_t scheduler, uint32_t slot, uint32_t generation)
        : scheduler_(scheduler), slot_(slot), generation_(generation) {}

    uint32_t scheduler_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
