#include "engine/routine/Routine.h"

#include "engine/log/Log.h"

namespace engine {

namespace detail {

std::coroutine_handle<> FinalAwaiter::await_suspend(RoutineCoro h) const noexcept {
    RoutinePromise& p = h.promise();
    if (!p.parent) return std::noop_coroutine();
    // A nested routine ended: its parent goes on in the same step.
    RoutineCoro parent = p.parent;
    RoutinePromise* root = p.root;
    parent.promise().child = {};
    root->leaf = parent;
    p.parent = {};
    p.root = &p;
    p.leaf = h;
    return parent;
}

bool SubroutineAwaiter::await_ready() const noexcept { return routine->isDone(); }

std::coroutine_handle<> SubroutineAwaiter::await_suspend(RoutineCoro parent) const noexcept {
    RoutineCoro child = routine->coro_;
    RoutinePromise* root = parent.promise().root;
    parent.promise().child = child;
    child.promise().parent = parent;
    // The routine may have been stepped by hand into a nest of its own: all of it now belongs to our root,
    // and its innermost routine is the one to go on with.
    RoutineCoro h = child;
    for (;;) {
        h.promise().root = root;
        if (!h.promise().child) break;
        h = h.promise().child;
    }
    root->leaf = h;
    return h;
}

void SubroutineAwaiter::await_resume() const {
    if (routine->coro_ && routine->coro_.promise().exception) {
        std::exception_ptr e = std::exchange(routine->coro_.promise().exception, nullptr);
        std::rethrow_exception(e);
    }
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coro_) coro_.destroy();
        coro_ = std::exchange(other.coro_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (coro_) coro_.destroy();
}

bool Routine::MoveNext() {
    if (!coro_ || coro_.done()) return false;
    detail::RoutinePromise& p = coro_.promise();
    if (p.parent) {
        Debug::LogError("Routine::MoveNext: the routine is being run inline by another routine");
        return true;
    }
    p.leaf.resume();
    if (!coro_.done()) return true;
    if (p.exception) Debug::LogException(std::exchange(p.exception, nullptr));
    return false;
}

float Routine::Current() const { return coro_ ? coro_.promise().current : 0.0f; }

}  // namespace engine
