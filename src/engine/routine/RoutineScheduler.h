#pragma once
// RoutineScheduler: runs routines once per frame on the main thread and hands out handles.
//
// RoutineScheduler::Shared() is the game's shared scheduler. More instances can exist (an
// AttachedRoutineScheduler lives on a game object), each with its own routines: KillAll on one leaves the
// others alone.
//
// Segments: a routine runs in one segment, chosen when it is started. The frame loop steps every scheduler,
// in creation order, in three places (see engine/core/Engine.h):
//   Update      after every component's Update, before the animators and LateUpdate;
//   LateUpdate  after every component's LateUpdate;
//   EndOfFrame  at the end of the frame, after rendering. EndOfFrame{} waits of routines of any segment
//               resume here too, before the routines of this segment.
// Within a segment routines resume in the order they were started.
//
// Run executes the routine's first step at once, inside the call, and returns its handle (which is no
// longer running if the routine ended in that step). From then on a routine resumes in its segment's step
// once its wait is over; every wait lasts at least until the next frame (see Routine.h), measured with the
// engine's Time: frameCount, time (scaled waits) and unscaledTime (real-time waits). Deadlines are fixed when
// a wait begins; pausing a routine does not move them.
//
// Handle operations (Kill, Pause, Resume, IsRunning, IsPaused) accept a handle of any scheduler and act on
// the scheduler that made it. Killing a routine destroys its coroutine frame at once (so the destructors
// of its locals run), except for a routine that kills itself (or is killed while it runs): it runs on to its
// next suspension point and is destroyed there, but counts as not running from the kill on.
//
// Tags: a routine may carry a text tag; KillAll, Kill(tag), Pause(tag) and Resume(tag) act on this
// scheduler's routines only.
//
// An exception that escapes a routine (or one of its wait conditions) ends that routine and is logged as
// LogType::Exception; the other routines go on. No allocation happens when routines resume; starting a
// routine allocates its coroutine frame (and may grow the scheduler's tables). Main thread only.
#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;

enum class Segment : uint8_t { Update = 0, LateUpdate = 1, EndOfFrame = 2 };

namespace detail {
// A routine that belongs to a component (see BehaviourRoutines.h).
struct RoutineOwner {
    enum Policy : uint8_t {
        None = 0,
        ObjectActive = 1,    // ends when the component is destroyed or its object is not active in the hierarchy
        ComponentAlive = 2,  // ends when the component is destroyed
    };
    Ptr<Component> component;
    uint32_t deactivationSerial = 0;  // of the component's object when the routine started (ObjectActive)
    uint8_t policy = None;
    uint8_t group = 0;  // the owner's own grouping (routines, invokes)
};
}  // namespace detail

class RoutineScheduler {
public:
    friend class RoutineHandle;

    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    // Destroys the routines that are still running.
    virtual ~RoutineScheduler();

    // The game's shared scheduler.
    static RoutineScheduler& Shared();

    // Starts the routine (its first step runs now). An empty or finished routine starts nothing and gives
    // an invalid handle.
    RoutineHandle Run(Routine routine, Segment segment = Segment::Update);
    RoutineHandle Run(Routine routine, std::string_view tag);
    RoutineHandle Run(Routine routine, Segment segment, std::string_view tag);

    // True when the handle's routine was running (and now is killed / paused / resumed).
    bool Kill(RoutineHandle handle);
    bool Pause(RoutineHandle handle);
    bool Resume(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    bool IsPaused(RoutineHandle handle) const;

    // These answer the number of routines concerned.
    int32_t KillAll();
    int32_t Kill(std::string_view tag);
    int32_t Pause(std::string_view tag);
    int32_t Resume(std::string_view tag);
    int32_t PauseAll();
    int32_t ResumeAll();

    // Makes room for that many routines at once, so starting them up to that number allocates no slot.
    void Reserve(size_t routines);

    // Routines of this scheduler that are running (paused ones included).
    int32_t Count() const { return live_; }
    int32_t Count(std::string_view tag) const;

    // Advances this scheduler's routines of one segment. The frame loop calls StepAll; tests and
    // benchmarks that drive time themselves may call Step directly.
    void Step(Segment segment);
    // Every scheduler that is able to run (see Steppable), in creation order; the engine's runner of
    // component-bound routines comes last.
    static void StepAll(Segment segment);

    uint32_t id() const { return id_; }

protected:
    struct Entry {
        detail::RoutineCoro coro;
        detail::RoutineOwner owner;
        uint32_t generation = 0;
        uint32_t tag = 0;  // 0: none, otherwise index + 1 into tags_
        Segment segment = Segment::Update;
        bool inUse = false;
        bool paused = false;
        bool killed = false;     // killed while it ran; destroyed when its step returns
        bool executing = false;  // inside its step
    };

    // stepOrder: schedulers with a lower value are stepped first (then by creation).
    explicit RoutineScheduler(int32_t stepOrder);

    // False while this scheduler should not advance (an attached scheduler on an inactive object).
    virtual bool Steppable() const { return true; }
    // Asked before every step of a routine with an owner; false ends the routine without a message.
    virtual bool OwnerAlive(const detail::RoutineOwner& /*owner*/) const { return true; }

    RoutineHandle RunOwned(Routine routine, Segment segment, std::string_view tag, const detail::RoutineOwner& owner);
    // Kills / counts the running routines for which match(entry, context) is true.
    using EntryMatch = bool (*)(const Entry& entry, const void* context);
    int32_t KillMatching(EntryMatch match, const void* context);
    int32_t CountMatching(EntryMatch match, const void* context) const;
    // 0 when no routine ever had this tag.
    uint32_t FindTag(std::string_view tag) const;
    // Started, not ended or killed, and its owner (if any) still holds.
    bool Running(const Entry& e) const;
    // The running routine of a handle of this scheduler, or nullptr.
    Entry* Lookup(RoutineHandle handle);
    const Entry* Lookup(RoutineHandle handle) const;

private:
    struct Ref {
        uint32_t slot;
        uint32_t generation;
    };
    struct Now {
        int32_t frame;
        double time;
        double realTime;
    };
    static Now ReadNow();

    static RoutineScheduler* Find(uint32_t id);
    bool Alive(const Ref& r) const;
    uint32_t InternTag(std::string_view tag);
    uint32_t Allocate();
    void Free(uint32_t slot);
    void KillSlot(uint32_t slot);
    // Resumes the routine once; false when it ended (it is then freed).
    bool StepEntry(uint32_t slot, const Now& now);
    // True when the routine's wait is over (logs and ends the routine when its condition throws: then
    // `ended` is set).
    bool WaitOver(uint32_t slot, const Now& now, bool& ended);
    void StepEndOfFrameWaits(const Now& now);
    void Register(int32_t stepOrder);

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Ref> order_[3];
    std::vector<Ref> endOfFrameWaits_;
    std::vector<Ref> scratch_;
    std::vector<std::string> tags_;
    uint32_t id_ = 0;
    int32_t stepOrder_ = 0;
    int32_t live_ = 0;
    uint8_t stepping_ = 0;  // bit per segment being stepped
    bool dying_ = false;
};

}  // namespace engine
