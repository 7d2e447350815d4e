#include "engine/routine/Routine.h"

#include "engine/core/AddressSanitizer.h"
#include "engine/log/Log.h"

#include <array>
#include <new>

#if TIBBO_ASAN
#include <sanitizer/asan_interface.h>
#define TIBBO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TIBBO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TIBBO_POISON(p, n) ((void)(p), (void)(n))
#define TIBBO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace detail {

namespace {

// Frame sizes are kept in classes of 64 bytes up to 4 KiB; larger frames go to the heap each time.
constexpr std::size_t kFrameClassBytes = 64;
constexpr std::size_t kFrameClasses = 64;
// A kept frame's first bytes link it to the next kept frame of its class.
struct FreeFrame {
    FreeFrame* next;
};

struct FrameCache {
    std::array<FreeFrame*, kFrameClasses> heads{};
    ~FrameCache() {
        for (std::size_t c = 0; c < kFrameClasses; ++c) {
            while (FreeFrame* f = heads[c]) {
                TIBBO_UNPOISON(f, (c + 1) * kFrameClassBytes);
                heads[c] = f->next;
                ::operator delete(f);
            }
        }
    }
};

thread_local FrameCache g_frames;

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = size == 0 ? 0 : (size - 1) / kFrameClassBytes;
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = g_frames.heads[c]) {
        TIBBO_UNPOISON(f, (c + 1) * kFrameClassBytes);
        g_frames.heads[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kFrameClassBytes);
}

void ReserveRoutineFrames(std::size_t maxSize, int32_t perClass) {
    for (std::size_t c = 0; c < kFrameClasses && c * kFrameClassBytes < maxSize; ++c) {
        for (int32_t i = 0; i < perClass; ++i) FreeRoutineFrame(::operator new((c + 1) * kFrameClassBytes), (c + 1) * kFrameClassBytes);
    }
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    const std::size_t c = size == 0 ? 0 : (size - 1) / kFrameClassBytes;
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_frames.heads[c];
    g_frames.heads[c] = f;
    // Under the address sanitizer a kept frame stays unreadable until it is handed out again.
    TIBBO_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame), (c + 1) * kFrameClassBytes - sizeof(FreeFrame));
}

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
