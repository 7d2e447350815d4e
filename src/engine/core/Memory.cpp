/*
 * Queues requests to collect memory or unload unused assets and finishes them at the end of a
 * frame. Each request hands its caller a shared AsyncOperation, and FinishPending, hooked into the
 * EndOfFrame phase by the first request, completes it.
 */
#include "engine/core/Memory.h"

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct MemoryState {
    bool incremental = true;
    uint64_t sliceNanoseconds = 3'000'000;
    int32_t collections = 0;
    int32_t unloads = 0;
    std::vector<std::shared_ptr<AsyncOperation>> pendingCollections;
    std::vector<std::shared_ptr<AsyncOperation>> pendingUnloads;
    Event<> unloaders;
    bool hooked = false;
};

MemoryState& state() {
    static auto* s = new MemoryState();
    return *s;
}

void FinishPending() {
    MemoryState& s = state();
    if (!s.pendingUnloads.empty()) {
        // A further unload requested by an unloader or a completion callback lands in the emptied
        // list and waits for the next frame. A collection requested there is still served below.
        auto unloads = std::move(s.pendingUnloads);
        s.pendingUnloads.clear();
        // Runs once for the whole batch: three queued requests call the unloaders once but raise
        // the count by 3.
        s.unloaders.Invoke();
        for (auto& op : unloads) {
            ++s.unloads;
            op->Complete();
        }
    }
    if (!s.pendingCollections.empty()) {
        auto collections = std::move(s.pendingCollections);
        s.pendingCollections.clear();
        for (auto& op : collections) {
            GarbageCollector::Collect();
            op->Complete();
        }
    }
}

void EnsureHooked() {
    MemoryState& s = state();
    if (s.hooked) return;
    s.hooked = true;
    // The high order puts this behind EndOfFrame hooks of lower order, so requests they make are
    // finished in the same frame.
    Engine::AddPhaseHook(FramePhase::EndOfFrame, &FinishPending, 1000);
}

}  // namespace

bool GarbageCollector::isIncremental() { return state().incremental; }
void GarbageCollector::isIncremental(bool incremental) { state().incremental = incremental; }
uint64_t GarbageCollector::incrementalTimeSliceNanoseconds() { return state().sliceNanoseconds; }
void GarbageCollector::incrementalTimeSliceNanoseconds(uint64_t nanoseconds) { state().sliceNanoseconds = nanoseconds; }

void GarbageCollector::Collect() {
    // Memory is freed as objects go; a collection has nothing left to do but be counted.
    ++state().collections;
}

std::shared_ptr<AsyncOperation> GarbageCollector::CollectAsync() {
    EnsureHooked();
    auto op = std::make_shared<AsyncOperation>();
    state().pendingCollections.push_back(op);
    return op;
}

int32_t GarbageCollector::collectionCount() { return state().collections; }

// Leaves hooked set, because phase hooks outlive a reset and clearing it would register
// FinishPending a second time. The unloaders stay registered too.
void GarbageCollector::Reset() {
    MemoryState& s = state();
    s.incremental = true;
    s.sliceNanoseconds = 3'000'000;
    s.collections = 0;
    s.unloads = 0;
    s.pendingCollections.clear();
    s.pendingUnloads.clear();
}

std::shared_ptr<AsyncOperation> UnloadUnusedAssets() {
    EnsureHooked();
    auto op = std::make_shared<AsyncOperation>();
    state().pendingUnloads.push_back(op);
    return op;
}

Event<>& UnusedAssetUnloaders() { return state().unloaders; }

int32_t UnloadUnusedAssetsCount() { return state().unloads; }

}  // namespace engine
