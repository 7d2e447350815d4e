#pragma once
// Routine: work that spans frames, written as a C++20 coroutine.
//
//   engine::Routine FadeOut(Ptr<CanvasGroup> group) {
//       while (group && group->alpha() > 0) {
//           group->alpha(group->alpha() - Time::deltaTime());
//           co_await NextFrame{};
//       }
//   }
//
// A routine does nothing until it is stepped: either by hand (MoveNext) or by a scheduler
// (RoutineScheduler::Run, StartCoroutine), which runs its first step at once.
//
// Suspension points, each one step when stepped by hand:
//   co_yield v                 hands the float v to the caller (Current()); on a scheduler: waits one frame
//   co_await NextFrame{}       one frame
//   co_await Seconds{t}        until t seconds of scaled game time have passed (never under time scale 0)
//   co_await RealSeconds{t}    until t seconds of unscaled time have passed
//   co_await Until{pred}       until pred() is true     (pred is first asked in the next frame)
//   co_await While{pred}       while pred() is true     (likewise)
//   co_await EndOfFrame{}      until the end of the current frame (after rendering)
//   co_await handle            until the routine of that RoutineHandle has ended or was killed
//   co_await op                until op.isDone() (op: an object with isDone(), a pointer or shared_ptr to one;
//                              an object is held by reference and must outlive the wait; a null pointer
//                              is not waited for)
// On a scheduler every wait lasts at least until the next frame (EndOfFrame: the end of this frame), so a
// loop that waits on a condition that already holds cannot spin within one frame.
//
// Nested routines: `co_await Sub()` (or `co_await std::move(r)`, or an lvalue routine) runs the other routine
// inline as part of this one. It starts (or continues) at once; its suspension points are this routine's
// suspension points (its waits are honoured, its yielded floats become this routine's Current()); when it
// ends, this routine goes on in the same step. An exception that escapes it is rethrown at the co_await.
// Awaiting an empty or finished routine goes on at once. Killing the outer routine destroys the inner one.
//
// Stepping by hand (the job queue's routine contract): MoveNext() runs to the next suspension point and
// answers whether the routine goes on; waits are not honoured, each suspension is one step. Current() is
// the value of the latest co_yield (0 before the first). An exception that escapes the routine ends it, is
// logged as LogType::Exception, and MoveNext answers false.
//
// Lifetime: the coroutine frame is allocated once, when the routine function is called; stepping and
// waiting allocate nothing. Ended frames are kept per thread by size and reused by the next routine of that
// size, so a game that keeps starting short routines (flights, effects) stops allocating once warmed up. Parameters are copied into the frame, but references and the captures of a
// lambda that is itself the coroutine are not: pass values or Ptr<T>. Main thread only.
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routine/RoutineHandle.h"

namespace engine {

class Routine;

// ---- wait objects ----

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0.0f;
};
struct RealSeconds {
    float seconds = 0.0f;
};
template <class F>
struct Until {
    F predicate;
};
template <class F>
struct While {
    F predicate;
};
template <class F>
Until(F) -> Until<F>;
template <class F>
While(F) -> While<F>;

namespace detail {

enum class WaitKind : uint8_t {
    None,        // not started yet
    Frame,       // next frame
    ScaledTime,  // seconds of game time
    RealTime,    // seconds of unscaled time
    Condition,   // until poll(context) is true
    EndOfFrame,
};

// What the outermost routine is waiting for. Written by the awaiters; the scheduler fills in the frame
// and the deadline when the step ends.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    int32_t frame = 0;    // frame in which the wait began
    double until = 0.0;   // deadline of a time wait
    bool (*poll)(const void* context) = nullptr;  // true when the wait is over; may throw
    const void* context = nullptr;
};

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoro h) const noexcept;
    void await_resume() const noexcept {}
};

// A condition wait; poll receives a pointer to this awaiter, which lives in the coroutine frame.
template <class Self>
struct ConditionAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoro h) noexcept;
    void await_resume() const noexcept {}
};

template <class F, bool Invert>
struct PredicateAwaiter : ConditionAwaiter<PredicateAwaiter<F, Invert>> {
    F predicate;
    explicit PredicateAwaiter(F&& f) : predicate(std::move(f)) {}
    static bool Poll(const void* self) {
        auto* a = static_cast<const PredicateAwaiter*>(self);
        bool value = static_cast<bool>(const_cast<F&>(a->predicate)());
        return Invert ? !value : value;
    }
};

struct HandleAwaiter : ConditionAwaiter<HandleAwaiter> {
    RoutineHandle handle;
    explicit HandleAwaiter(RoutineHandle h) : handle(h) {}
    static bool Poll(const void* self) { return !static_cast<const HandleAwaiter*>(self)->handle.IsRunning(); }
};

template <class T>
struct RefDoneAwaiter : ConditionAwaiter<RefDoneAwaiter<T>> {
    const T* op;
    explicit RefDoneAwaiter(const T* o) : op(o) {}
    bool await_ready() const { return op == nullptr; }
    static bool Poll(const void* self) {
        const T* o = static_cast<const RefDoneAwaiter*>(self)->op;
        return o->isDone();
    }
};

template <class T>
struct SharedDoneAwaiter : ConditionAwaiter<SharedDoneAwaiter<T>> {
    std::shared_ptr<T> op;
    explicit SharedDoneAwaiter(std::shared_ptr<T> o) : op(std::move(o)) {}
    bool await_ready() const { return op == nullptr; }
    static bool Poll(const void* self) { return static_cast<const SharedDoneAwaiter*>(self)->op->isDone(); }
};

struct YieldAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoro) const noexcept {}
    void await_resume() const noexcept {}
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineCoro h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs another routine inline (see the header comment).
struct SubroutineAwaiter {
    Routine* routine;
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(RoutineCoro parent) const noexcept;
    void await_resume() const;
};
struct OwnedSubroutineAwaiter;

// Frames of ended routines, kept for reuse (see Lifetime above).
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
// Keeps perClass frames of every size class up to maxSize ready on this thread (a warm start).
void ReserveRoutineFrames(std::size_t maxSize, int32_t perClass);

struct RoutinePromise {
    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    YieldAwaiter yield_value(float value) noexcept;

    WaitAwaiter await_transform(NextFrame) const noexcept { return {WaitKind::Frame, 0.0f}; }
    WaitAwaiter await_transform(EndOfFrame) const noexcept { return {WaitKind::EndOfFrame, 0.0f}; }
    WaitAwaiter await_transform(Seconds s) const noexcept { return {WaitKind::ScaledTime, s.seconds}; }
    WaitAwaiter await_transform(RealSeconds s) const noexcept { return {WaitKind::RealTime, s.seconds}; }
    template <class F>
    PredicateAwaiter<F, false> await_transform(Until<F> u) {
        return PredicateAwaiter<F, false>(std::move(u.predicate));
    }
    template <class F>
    PredicateAwaiter<F, true> await_transform(While<F> w) {
        return PredicateAwaiter<F, true>(std::move(w.predicate));
    }
    HandleAwaiter await_transform(RoutineHandle h) const noexcept { return HandleAwaiter(h); }
    SubroutineAwaiter await_transform(Routine& r) const noexcept;
    OwnedSubroutineAwaiter await_transform(Routine&& r) const noexcept;
    template <class T>
        requires(HasIsDone<T> && !std::is_same_v<std::remove_cvref_t<T>, Routine>)
    RefDoneAwaiter<T> await_transform(const T& op) const noexcept {
        return RefDoneAwaiter<T>(&op);
    }
    template <class T>
        requires HasIsDone<T>
    RefDoneAwaiter<T> await_transform(T* op) const noexcept {
        return RefDoneAwaiter<T>(op);
    }
    template <class T>
        requires HasIsDone<T>
    SharedDoneAwaiter<T> await_transform(std::shared_ptr<T> op) const noexcept {
        return SharedDoneAwaiter<T>(std::move(op));
    }

    // The outermost routine of a nest (this one when it is not nested).
    RoutinePromise* root = this;
    // The routine that awaits this one inline, and the one this one awaits inline.
    RoutineCoro parent;
    RoutineCoro child;
    // Outermost routine only: the innermost routine (the one to resume), the pending wait, the last
    // yielded value.
    RoutineCoro leaf;
    RoutineWait wait;
    float current = 0.0f;
    std::exception_ptr exception;
};

}  // namespace detail

// A routine object owns its coroutine frame (move-only). An empty routine (default-constructed, moved
// from, or handed to a scheduler) has ended.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // One step by hand: runs to the next suspension point. True while the routine goes on.
    bool MoveNext();
    // The value of the latest co_yield; 0 before the first.
    float Current() const;
    // True when empty or finished.
    bool isDone() const { return !coro_ || coro_.done(); }
    // True when it holds a coroutine (finished or not).
    bool valid() const { return static_cast<bool>(coro_); }
    explicit operator bool() const { return valid(); }

    // Scheduler use: takes the coroutine out of the routine object (which becomes empty).
    detail::RoutineCoro Release() noexcept { return std::exchange(coro_, {}); }

private:
    friend struct detail::RoutinePromise;
    friend struct detail::SubroutineAwaiter;
    friend class RoutineScheduler;
    explicit Routine(detail::RoutineCoro c) noexcept : coro_(c) {}
    detail::RoutineCoro coro_;
};

// ---- inline definitions ----

namespace detail {

inline void WaitAwaiter::await_suspend(RoutineCoro h) const noexcept {
    RoutineWait& w = h.promise().root->wait;
    w.kind = kind;
    w.seconds = seconds;
    w.poll = nullptr;
    w.context = nullptr;
}

template <class Self>
void ConditionAwaiter<Self>::await_suspend(RoutineCoro h) noexcept {
    RoutineWait& w = h.promise().root->wait;
    w.kind = WaitKind::Condition;
    w.seconds = 0.0f;
    w.poll = &Self::Poll;
    w.context = static_cast<const Self*>(this);
}

inline YieldAwaiter RoutinePromise::yield_value(float value) noexcept {
    root->current = value;
    RoutineWait& w = root->wait;
    w.kind = WaitKind::Frame;
    w.seconds = 0.0f;
    w.poll = nullptr;
    w.context = nullptr;
    return {};
}

inline Routine RoutinePromise::get_return_object() noexcept {
    auto h = RoutineCoro::from_promise(*this);
    leaf = h;
    return Routine(h);
}

struct OwnedSubroutineAwaiter {
    Routine owned;
    bool await_ready() const noexcept { return SubroutineAwaiter{const_cast<Routine*>(&owned)}.await_ready(); }
    std::coroutine_handle<> await_suspend(RoutineCoro parent) noexcept {
        return SubroutineAwaiter{&owned}.await_suspend(parent);
    }
    void await_resume() { SubroutineAwaiter{&owned}.await_resume(); }
};

inline SubroutineAwaiter RoutinePromise::await_transform(Routine& r) const noexcept { return SubroutineAwaiter{&r}; }
inline OwnedSubroutineAwaiter RoutinePromise::await_transform(Routine&& r) const noexcept {
    return OwnedSubroutineAwaiter{std::move(r)};
}

}  // namespace detail

}  // namespace engine
