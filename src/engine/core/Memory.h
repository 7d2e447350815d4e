#pragma once
// Memory housekeeping the game asks for: the collector's mode and time slice, a full collection and the
// unloading of assets nothing refers to any more. Both operations finish at the end of the frame in which
// they were asked for (in the EndOfFrame phase), so a caller that waits for isDone() resumes in the next
// frame. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace engine {

class GarbageCollector {
public:
    // Whether the collector works incrementally (true by default; the host or a test may change it).
    static bool isIncremental();
    static void isIncremental(bool incremental);
    // Time slice of an incremental collection step; 3 ms (3 000 000 ns) by default.
    static uint64_t incrementalTimeSliceNanoseconds();
    static void incrementalTimeSliceNanoseconds(uint64_t nanoseconds);

    // A full collection, now.
    static void Collect();
    // A full collection that reports done at the end of the frame.
    static std::shared_ptr<AsyncOperation> CollectAsync();
    // Full collections run so far.
    static int32_t collectionCount();

    static void Reset();
};

// Unloads assets that are no longer referenced: the handlers registered with UnusedAssetUnloaders() run at
// the end of the frame, then the operation is done.
std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
Event<>& UnusedAssetUnloaders();
// Unloads finished so far.
int32_t UnloadUnusedAssetsCount();

}  // namespace engine
