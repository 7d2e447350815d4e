#pragma once
// The bundle loader's worker: one thread that reads and parses files for asynchronous requests. The
// results are handed over on the main thread: at the start of each frame (before any Update), or when
// Pump is called. By default the frame's hand-over first waits for everything asked for before it, so a
// request made in one frame is done in the next on every machine (runs stay reproducible frame by
// frame); with waitEachFrame(false) a frame takes only what has finished by then.
#include <cstddef>
#include <functional>

namespace engine::AssetLoader {

// Runs `work` on the worker thread; `finish` later runs on the main thread, in submission order.
// An exception thrown by `work` is logged; `finish` still runs.
void Submit(std::function<void()> work, std::function<void()> finish);

// Main thread: runs `finish` of every job whose work is done. With `wait`, first waits until every job
// submitted so far has done its work. Returns the number of jobs handed over.
size_t Pump(bool wait);

// Jobs submitted whose `finish` has not run yet.
size_t pending();

bool waitEachFrame();
void waitEachFrame(bool wait);

}  // namespace engine::AssetLoader
