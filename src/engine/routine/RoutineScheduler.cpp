/*
 * Runs routines over the frames of the game. Starting one puts its coroutine in a reusable slot,
 * queues a reference for its segment and runs the first step at once; later steps come from engine
 * phase hooks, which walk the live schedulers in step order. A step resumes the innermost nested
 * coroutine, then stamps the wait it left behind with the frame and deadline that later steps
 * test. Slots carry a generation, so handles and queued references to an ended routine stop
 * matching. Game code may start or kill routines while one runs, so entries are looked up again
 * after such calls and kills of executing routines are deferred.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Live schedulers, sorted by step order, then creation. While StepAll walks the list a destroyed scheduler
// leaves a null behind, removed when the walk is over.
struct SchedulerRegistry {
    std::vector<RoutineScheduler*> list;
    std::vector<int32_t> orders;  // parallel to list
    // Ids are handed out from 1, so the scheduler id 0 of an empty handle matches no scheduler.
    uint32_t lastId = 0;
    // A depth rather than a flag: StepAll may be entered again from a routine, and only the
    // outermost walk may tidy the list.
    int walking = 0;
    bool holes = false;
    bool unsorted = false;
};

SchedulerRegistry& Registry() {
    static SchedulerRegistry registry;
    return registry;
}

// The hooks are shared by all schedulers, so they are added once, when the first scheduler
// registers; a second set would step each segment twice per frame.
void InstallFrameHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddPhaseHook(FramePhase::RoutinesUpdate, [] { RoutineScheduler::StepAll(Segment::Update); });
    Engine::AddPhaseHook(FramePhase::RoutinesLate, [] { RoutineScheduler::StepAll(Segment::LateUpdate); });
    Engine::AddPhaseHook(FramePhase::EndOfFrame, [] { RoutineScheduler::StepAll(Segment::EndOfFrame); });
}

// One bit per segment for stepping_: the accepted values 0, 1 and 2 give 1, 2 and 4.
constexpr uint8_t SegmentBit(Segment s) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(s)); }

}  // namespace

// ---- handle ----

bool RoutineHandle::IsRunning() const {
    if (!IsValid()) return false;
    const RoutineScheduler* s = RoutineScheduler::Find(scheduler_);
    // A handle may outlive its scheduler: the lookup by id then finds nothing and the answer is
    // false, with no stale pointer involved.
    return s != nullptr && s->IsRunning(*this);
}

bool RoutineHandle::IsPaused() const {
    const RoutineScheduler* s = RoutineScheduler::Find(scheduler_);
    return s != nullptr && s->IsPaused(*this);
}

// ---- construction ----

namespace {
constexpr size_t kSharedReserved = 512;
// With ReserveRoutineFrames this covers the 16 size classes of 64 to 1024 bytes, 16 frames each:
// 256 frames, 136 KiB in total.
constexpr size_t kWarmFrameBytes = 1024;
constexpr int32_t kWarmFramesPerClass = 16;
}

RoutineScheduler::RoutineScheduler() { Register(0); }

RoutineScheduler::RoutineScheduler(int32_t stepOrder) { Register(stepOrder); }

// Example: with orders 0, 0, 5 a new scheduler of order 0 is inserted at index 2, behind its
// equals and before the 5. During a walk it is appended instead, and since StepAll reads the list
// size anew each turn, that same walk still reaches it.
void RoutineScheduler::Register(int32_t stepOrder) {
    SchedulerRegistry& reg = Registry();
    id_ = ++reg.lastId;
    stepOrder_ = stepOrder;
    // Insert after every scheduler of the same or a lower order (keeps creation order within an order).
    size_t at = reg.list.size();
    if (reg.walking > 0) {
        reg.unsorted = true;  // do not shift what StepAll is walking; sorted when the walk ends
    } else {
        while (at > 0 && reg.orders[at - 1] > stepOrder) --at;
    }
    reg.list.insert(reg.list.begin() + static_cast<std::ptrdiff_t>(at), this);
    reg.orders.insert(reg.orders.begin() + static_cast<std::ptrdiff_t>(at), stepOrder);
    InstallFrameHooks();
}

// Leaves the registry before destroying routines, so while their locals are destroyed Find no
// longer returns this scheduler and their handles report not running.
RoutineScheduler::~RoutineScheduler() {
    SchedulerRegistry& reg = Registry();
    for (size_t i = 0; i < reg.list.size(); ++i) {
        if (reg.list[i] != this) continue;
        if (reg.walking > 0) {
            // Only the pointer is cleared; the element in orders stays so that both lists keep the
            // same indices until StepAll compacts them together.
            reg.list[i] = nullptr;
            reg.holes = true;
        } else {
            reg.list.erase(reg.list.begin() + static_cast<std::ptrdiff_t>(i));
            reg.orders.erase(reg.orders.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
    // Destroy what is left (Run refuses new routines from here on).
    dying_ = true;
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].inUse) Free(slot);
}

RoutineScheduler& RoutineScheduler::Shared() {
    // The game's flights and effects run here: a burst of them (a smashed obstacle's coins) finds its slots
    // and the frames of short routines ready.
    static RoutineScheduler shared;
    // A static initialiser makes the warm-up run once, on the first call. The frame cache is per
    // thread, so the frames are ready on the thread that makes this call.
    static const bool reserved = [] {
        shared.Reserve(kSharedReserved);
        detail::ReserveRoutineFrames(kWarmFrameBytes, kWarmFramesPerClass);
        return true;
    }();
    (void)reserved;
    return shared;
}

void RoutineScheduler::Reserve(size_t routines) {
    entries_.reserve(routines);
    // Sized by the real capacity of entries_, which may exceed the request, so that returning a
    // slot in Free does not have to allocate.
    freeSlots_.reserve(entries_.capacity());
    for (std::vector<Ref>& list : order_) list.reserve(routines);
    endOfFrameWaits_.reserve(routines);
    scratch_.reserve(routines);
}

RoutineScheduler* RoutineScheduler::Find(uint32_t id) {
    for (RoutineScheduler* s : Registry().list)
        if (s != nullptr && s->id_ == id) return s;
    return nullptr;
}

// One snapshot serves a whole step, so every routine in it is measured against the same frame
// number and clocks.
RoutineScheduler::Now RoutineScheduler::ReadNow() {
    return Now{Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble()};
}

// ---- slots ----

uint32_t RoutineScheduler::Allocate() {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        // Every slot can be free at once: the free list grows with the slots, never when a routine ends.
        if (freeSlots_.capacity() < entries_.capacity()) freeSlots_.reserve(entries_.capacity());
    }
    Entry& e = entries_[slot];
    e.inUse = true;
    e.paused = false;
    e.killed = false;
    e.executing = false;
    ++live_;
    return slot;
}

void RoutineScheduler::Free(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.inUse) return;
    // Taken out first, so the slot is already empty and reusable when the frame is destroyed
    // below. Those destructors may start a routine in this very slot or move entries_, so the
    // entry must not be touched after the destroy.
    detail::RoutineCoro coro = std::exchange(e.coro, {});
    e.owner = {};
    e.tag = 0;
    e.inUse = false;
    e.paused = false;
    e.killed = false;
    e.executing = false;
    ++e.generation;  // handles and queue references of the old routine no longer match
    --live_;
    freeSlots_.push_back(slot);
    // Last: the destructors of the routine's locals may call back into the scheduler.
    if (coro) coro.destroy();
}

void RoutineScheduler::KillSlot(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.inUse || e.killed) return;
    // A coroutine may only be destroyed while suspended. One that is executing, or whose condition
    // is being polled, is just marked; StepEntry or WaitOver frees it when control returns.
    if (e.executing) {
        e.killed = true;
        return;
    }
    Free(slot);
}

// Tells whether a queued reference still names the routine it was made for. The owner is left out
// on purpose: Step must still see a routine whose owner is gone in order to free it.
bool RoutineScheduler::Alive(const Ref& r) const {
    if (r.slot >= entries_.size()) return false;
    const Entry& e = entries_[r.slot];
    return e.inUse && !e.killed && e.generation == r.generation;
}

// The view given to handles and counts: a routine whose owner is gone already counts as ended,
// although its slot stays occupied until a step or a group kill frees it.
bool RoutineScheduler::Running(const Entry& e) const {
    return e.inUse && !e.killed && (e.owner.policy == detail::RoutineOwner::None || OwnerAlive(e.owner));
}

// Returns null for a handle of another scheduler, an ended or killed routine, or a dead owner. The
// pointer is good only until entries_ grows.
RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle h) {
    if (h.scheduler_ != id_ || h.slot_ >= entries_.size()) return nullptr;
    Entry& e = entries_[h.slot_];
    if (e.generation != h.generation_ || !Running(e)) return nullptr;
    return &e;
}

const RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Lookup(h);
}

// A tag's id is its index in tags_ plus one, so the second tag has id 2 and 0 is left to mean no
// tag. Lookups by unknown tags add nothing to the table.
uint32_t RoutineScheduler::FindTag(std::string_view tag) const {
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == tag) return static_cast<uint32_t>(i + 1);
    return 0;
}

uint32_t RoutineScheduler::InternTag(std::string_view tag) {
    if (tag.empty()) return 0;
    if (uint32_t t = FindTag(tag)) return t;
    tags_.emplace_back(tag);
    return static_cast<uint32_t>(tags_.size());
}

// ---- starting ----

RoutineHandle RoutineScheduler::Run(Routine routine, Segment segment) {
    return RunOwned(std::move(routine), segment, {}, {});
}

RoutineHandle RoutineScheduler::Run(Routine routine, std::string_view tag) {
    return RunOwned(std::move(routine), Segment::Update, tag, {});
}

RoutineHandle RoutineScheduler::Run(Routine routine, Segment segment, std::string_view tag) {
    return RunOwned(std::move(routine), segment, tag, {});
}

// Takes the routine by value: when it is refused, the coroutine is destroyed with the parameter
// and the caller gets an empty handle. A routine being awaited inline is refused because its outer
// routine already drives it.
RoutineHandle RoutineScheduler::RunOwned(Routine routine, Segment segment, std::string_view tag,
                                         const detail::RoutineOwner& owner) {
    if (routine.isDone()) return {};
    if (dying_) {
        Debug::LogError("RoutineScheduler::Run: the scheduler is being destroyed");
        return {};
    }
    if (routine.coro_.promise().parent) {
        Debug::LogError("RoutineScheduler::Run: the routine is being run inline by another routine");
        return {};
    }
    const uint8_t seg = static_cast<uint8_t>(segment);
    if (seg > 2) {
        Debug::LogError("RoutineScheduler::Run: unknown segment");
        return {};
    }
    // Lists are compacted when their segment steps; one that does not step for a while (a scheduler on an
    // inactive object) is compacted here once it holds mostly ended routines.
    std::vector<Ref>& list = order_[seg];
    // Example: 64 references with 31 live routines are compacted (64 > 62), with 32 they are not.
    // Never done while the segment is being stepped, since Step holds indices into this list.
    if (list.size() >= 64 && list.size() > 2 * static_cast<size_t>(live_) && !(stepping_ & SegmentBit(segment)))
        std::erase_if(list, [this](const Ref& r) { return !Alive(r); });
    if (endOfFrameWaits_.size() >= 64 && endOfFrameWaits_.size() > 2 * static_cast<size_t>(live_) &&
        !(stepping_ & SegmentBit(Segment::EndOfFrame)))
        std::erase_if(endOfFrameWaits_, [this](const Ref& r) { return !Alive(r); });

    uint32_t tagId = InternTag(tag);
    uint32_t slot = Allocate();
    Entry& e = entries_[slot];
    e.coro = routine.Release();
    e.owner = owner;
    e.tag = tagId;
    e.segment = segment;
    // Queued before the first step, so routines started from inside that step come after this one
    // in the list.
    list.push_back(Ref{slot, e.generation});
    // Built before stepping because e may dangle afterwards. The handle is returned even if the
    // routine ends in its first step: it is then valid but not running.
    RoutineHandle handle(id_, slot, e.generation);
    StepEntry(slot, ReadNow());
    return handle;
}

// ---- stepping ----

bool RoutineScheduler::StepEntry(uint32_t slot, const Now& now) {
    // Copied out of the entry, because the resumed code may start routines and move entries_. This
    // is the outermost coroutine; its leaf is the innermost nested one, which is where execution
    // continues.
    detail::RoutineCoro coro = entries_[slot].coro;
    entries_[slot].executing = true;
    coro.promise().leaf.resume();
    // The routine may have started routines (entries_ may have moved) or killed itself.
    Entry& e = entries_[slot];
    e.executing = false;
    if (e.killed) {
        Free(slot);
        return false;
    }
    if (coro.done()) {
        // The exception lives in the promise, which Free destroys, so it has to be taken out
        // first.
        std::exception_ptr error = std::exchange(coro.promise().exception, nullptr);
        Free(slot);
        if (error) Debug::LogException(error);
        return false;
    }
    // Awaiters of nested routines write to the root's wait, so this is the right one at any
    // nesting depth.
    detail::RoutineWait& w = coro.promise().wait;
    w.frame = now.frame;
    switch (w.kind) {
        case detail::WaitKind::ScaledTime:
            // Deadlines count from the step's snapshot: at time 10.0 a wait of 0.5 seconds ends at
            // 10.5.
            w.until = now.time + static_cast<double>(w.seconds);
            break;
        case detail::WaitKind::RealTime:
            w.until = now.realTime + static_cast<double>(w.seconds);
            break;
        case detail::WaitKind::EndOfFrame:
            endOfFrameWaits_.push_back(Ref{slot, e.generation});
            break;
        default:
            break;
    }
    return true;
}

// Answers whether the routine may be resumed now. When polling the condition ended the routine, it
// returns false with ended set, and the slot has already been freed.
bool RoutineScheduler::WaitOver(uint32_t slot, const Now& now, bool& ended) {
    const detail::RoutineWait& w = entries_[slot].coro.promise().wait;
    switch (w.kind) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::Frame:
            // Strictly later: a wait that began in frame 100 is over in frame 101 at the earliest.
            // The time waits test this too, so even a wait of 0 seconds lasts until the next
            // frame.
            return now.frame > w.frame;
        case detail::WaitKind::ScaledTime:
            return now.frame > w.frame && now.time >= w.until;
        case detail::WaitKind::RealTime:
            return now.frame > w.frame && now.realTime >= w.until;
        case detail::WaitKind::Condition: {
            if (now.frame <= w.frame) return false;
            // The condition is game code: while it runs, a kill of this routine (which would destroy the
            // condition's own frame) is held back like a kill from inside the routine.
            entries_[slot].executing = true;
            bool over = false;
            std::exception_ptr error;
            try {
                // The wait lives in the coroutine frame, so w stays good if the condition starts
                // routines and moves entries_; the entry itself is fetched again below.
                over = w.poll(w.context);
            } catch (...) {
                error = std::current_exception();
            }
            Entry& e = entries_[slot];
            e.executing = false;
            // An exception from the condition is not thrown into the coroutine: it ends the
            // routine and is logged.
            if (e.killed || error) {
                Free(slot);
                ended = true;
                if (error) Debug::LogException(error);
                return false;
            }
            return over;
        }
        case detail::WaitKind::EndOfFrame:
            // These waits are not resumed from the segment lists; StepEndOfFrameWaits resumes them
            // from their own queue.
            return false;
    }
    return false;
}

void RoutineScheduler::Step(Segment segment) {
    const uint8_t seg = static_cast<uint8_t>(segment);
    if (seg > 2) return;
    const uint8_t bit = SegmentBit(segment);
    // Guards against stepping a segment from within itself, which would compact the list under the
    // outer walk. Different segments have separate lists and may nest.
    if (stepping_ & bit) {
        Debug::LogError("RoutineScheduler::Step: the segment is already being stepped");
        return;
    }
    stepping_ |= bit;
    const Now now = ReadNow();
    if (segment == Segment::EndOfFrame) StepEndOfFrameWaits(now);

    std::vector<Ref>& list = order_[seg];
    size_t kept = 0;
    // The list may grow while it is walked (routines started by routines); they are kept, and waiting.
    for (size_t i = 0; i < list.size(); ++i) {
        // A copy, and a loop by index, because a routine started during the step may reallocate
        // the list.
        const Ref r = list[i];
        if (!Alive(r)) continue;
        // Kept in advance and compacted in place; each path below that finds the routine gone
        // takes it back with --kept. If the second of three ends, the third moves to index 1 and
        // the list shrinks to two.
        list[kept++] = r;
        {
            const Entry& e = entries_[r.slot];
            if (e.paused || e.executing) continue;
            if (e.owner.policy != detail::RoutineOwner::None && !OwnerAlive(e.owner)) {
                KillSlot(r.slot);
                --kept;
                continue;
            }
        }
        bool ended = false;
        if (!WaitOver(r.slot, now, ended)) {
            if (ended) --kept;
            continue;
        }
        // The condition may have killed or paused it.
        if (!Alive(r) || entries_[r.slot].paused) {
            if (!Alive(r)) --kept;
            continue;
        }
        if (!StepEntry(r.slot, now)) --kept;
    }
    list.resize(kept);
    stepping_ &= static_cast<uint8_t>(~bit);
}

// Resumes the routines queued by StepEntry for the end of the frame, whatever segment they run in.
// Paused or executing ones stay queued in their order.
void RoutineScheduler::StepEndOfFrameWaits(const Now& now) {
    // Only the waits that began before this point; a routine that waits for the end of the frame again
    // while resumed here goes on at the end of the next frame.
    const size_t count = endOfFrameWaits_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Ref r = endOfFrameWaits_[i];
        if (!Alive(r)) continue;
        const Entry& e = entries_[r.slot];
        if (e.coro.promise().wait.kind != detail::WaitKind::EndOfFrame) continue;
        if (e.paused || e.executing) {
            endOfFrameWaits_[kept++] = r;
            continue;
        }
        if (e.owner.policy != detail::RoutineOwner::None && !OwnerAlive(e.owner)) {
            KillSlot(r.slot);
            continue;
        }
        StepEntry(r.slot, now);
    }
    // Removes the handled range but not what was queued meanwhile. Example: of three waits one
    // asks for the end of frame again, so the size is 4 and count is 3; with kept 0 the first
    // three go and the new one remains.
    endOfFrameWaits_.erase(endOfFrameWaits_.begin() + static_cast<std::ptrdiff_t>(kept),
                           endOfFrameWaits_.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::StepAll(Segment segment) {
    SchedulerRegistry& reg = Registry();
    ++reg.walking;
    // By index with the size read each time, since a routine may create schedulers and so grow the
    // list during the walk.
    for (size_t i = 0; i < reg.list.size(); ++i) {
        RoutineScheduler* s = reg.list[i];
        if (s != nullptr && s->Steppable()) s->Step(segment);
    }
    if (--reg.walking == 0 && (reg.holes || reg.unsorted)) {
        size_t kept = 0;
        for (size_t i = 0; i < reg.list.size(); ++i) {
            if (reg.list[i] == nullptr) continue;
            reg.list[kept] = reg.list[i];
            reg.orders[kept] = reg.orders[i];
            ++kept;
        }
        reg.list.resize(kept);
        reg.orders.resize(kept);
        if (reg.unsorted) {
            // Stable by order; ids grow with creation, so (order, id) restores the intended sequence.
            std::vector<size_t> idx(kept);
            for (size_t i = 0; i < kept; ++i) idx[i] = i;
            // Example: orders 0, 5, 0, the last one appended during the walk, become 0, 0, 5, with
            // the older of the two zeros first.
            std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return reg.orders[a] < reg.orders[b]; });
            std::vector<RoutineScheduler*> list(kept);
            std::vector<int32_t> orders(kept);
            for (size_t i = 0; i < kept; ++i) {
                list[i] = reg.list[idx[i]];
                orders[i] = reg.orders[idx[i]];
            }
            reg.list.swap(list);
            reg.orders.swap(orders);
        }
        reg.holes = false;
        reg.unsorted = false;
    }
}

// ---- handle operations ----

bool RoutineScheduler::Kill(RoutineHandle handle) {
    // A handle of another scheduler is passed on to that scheduler, so any scheduler can serve any
    // handle. An empty handle finds none and yields false.
    if (handle.scheduler_ != id_) {
        RoutineScheduler* owner = Find(handle.scheduler_);
        return owner != nullptr && owner->Kill(handle);
    }
    if (Lookup(handle) == nullptr) return false;
    // For a routine that kills itself this only marks it: the call returns true, and the frame
    // lives on until the routine next suspends or ends.
    KillSlot(handle.slot_);
    return true;
}

bool RoutineScheduler::Pause(RoutineHandle handle) {
    if (handle.scheduler_ != id_) {
        RoutineScheduler* owner = Find(handle.scheduler_);
        return owner != nullptr && owner->Pause(handle);
    }
    Entry* e = Lookup(handle);
    if (e == nullptr) return false;
    // Only holds back resuming; deadlines are absolute and keep running. A wait until 10.5 that is
    // paused at 10.2 and resumed at 12.0 is over at the next step that falls in a later frame than
    // its start.
    e->paused = true;
    return true;
}

bool RoutineScheduler::Resume(RoutineHandle handle) {
    if (handle.scheduler_ != id_) {
        RoutineScheduler* owner = Find(handle.scheduler_);
        return owner != nullptr && owner->Resume(handle);
    }
    Entry* e = Lookup(handle);
    if (e == nullptr) return false;
    e->paused = false;
    return true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler_ != id_) {
        const RoutineScheduler* owner = Find(handle.scheduler_);
        return owner != nullptr && owner->IsRunning(handle);
    }
    return Lookup(handle) != nullptr;
}

bool RoutineScheduler::IsPaused(RoutineHandle handle) const {
    if (handle.scheduler_ != id_) {
        const RoutineScheduler* owner = Find(handle.scheduler_);
        return owner != nullptr && owner->IsPaused(handle);
    }
    const Entry* e = Lookup(handle);
    return e != nullptr && e->paused;
}

// ---- group operations ----

int32_t RoutineScheduler::KillMatching(EntryMatch match, const void* context) {
    // Collect first: destroying a routine may start others, which must not be caught by this call.
    scratch_.clear();
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        if (e.inUse && !e.killed && (match == nullptr || match(e, context)))
            scratch_.push_back(Ref{slot, e.generation});
    }
    // A routine's destructor may call back into this function: work on a copy.
    std::vector<Ref> victims(scratch_);
    int32_t count = 0;
    for (const Ref& r : victims) {
        // A victim may have been killed by the destructor of an earlier one, and its slot even
        // reused; the generation check skips it, and it is not counted.
        if (!Alive(r)) continue;
        KillSlot(r.slot);
        ++count;
    }
    return count;
}

int32_t RoutineScheduler::CountMatching(EntryMatch match, const void* context) const {
    int32_t count = 0;
    for (const Entry& e : entries_)
        if (Running(e) && (match == nullptr || match(e, context))) ++count;
    return count;
}

int32_t RoutineScheduler::KillAll() { return KillMatching(nullptr, nullptr); }

int32_t RoutineScheduler::Kill(std::string_view tag) {
    uint32_t t = FindTag(tag);
    if (t == 0) return 0;
    // A lambda without captures converts to the plain function pointer; the tag id travels through
    // the context pointer, and t outlives the call.
    return KillMatching([](const Entry& e, const void* ctx) { return e.tag == *static_cast<const uint32_t*>(ctx); },
                        &t);
}

int32_t RoutineScheduler::Count(std::string_view tag) const {
    uint32_t t = FindTag(tag);
    if (t == 0) return 0;
    return CountMatching([](const Entry& e, const void* ctx) { return e.tag == *static_cast<const uint32_t*>(ctx); },
                         &t);
}

// Touches only the routines present now: one started later with the same tag begins unpaused. The
// count includes those already paused.
int32_t RoutineScheduler::Pause(std::string_view tag) {
    uint32_t t = FindTag(tag);
    if (t == 0) return 0;
    int32_t count = 0;
    for (Entry& e : entries_) {
        if (!e.inUse || e.killed || e.tag != t) continue;
        e.paused = true;
        ++count;
    }
    return count;
}

int32_t RoutineScheduler::Resume(std::string_view tag) {
    uint32_t t = FindTag(tag);
    if (t == 0) return 0;
    int32_t count = 0;
    for (Entry& e : entries_) {
        if (!e.inUse || e.killed || e.tag != t) continue;
        e.paused = false;
        ++count;
    }
    return count;
}

int32_t RoutineScheduler::PauseAll() {
    int32_t count = 0;
    for (Entry& e : entries_) {
        if (!e.inUse || e.killed) continue;
        e.paused = true;
        ++count;
    }
    return count;
}

// Pausing is a flag, not a counter, so this also releases routines that were paused singly or by
// tag, however often.
int32_t RoutineScheduler::ResumeAll() {
    int32_t count = 0;
    for (Entry& e : entries_) {
        if (!e.inUse || e.killed) continue;
        e.paused = false;
        ++count;
    }
    return count;
}

}  // namespace engine
