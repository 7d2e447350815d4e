#include "engine/assets/AssetLoader.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine::AssetLoader {

namespace {

struct Job {
  std::function<void()> work;
  std::function<void()> finish;
  bool done = false;  // guarded by the loader's mutex
};

// Jobs are owned by the main thread's list from submission to hand-over, so their closures are made and
// destroyed on the main thread; the worker only runs `work` through a plain pointer.
class Loader {
 public:
  ~Loader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void submit(std::function<void()> work, std::function<void()> finish) {
    ensureStarted();
    auto job = std::make_unique<Job>();
    job->work = std::move(work);
    job->finish = std::move(finish);
    Job* raw = job.get();
    submitted_.push_back(std::move(job));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(raw);
    }
    wake_.notify_one();
  }

  size_t pump(bool wait) {
    if (handingOver_) return 0;  // a finish step that pumps again waits for the outer hand-over
    const size_t target = submitted_.size();
    if (wait && target > 0) {
      Job* last = submitted_[target - 1].get();
      std::unique_lock<std::mutex> lock(mutex_);
      // The worker runs jobs in order, so the last one done means all are.
      finished_.wait(lock, [&] { return last->done; });
    }
    // Only the jobs present now: those a finish step submits wait for a later hand-over.
    size_t handed = 0;
    handingOver_ = true;
    while (handed < target) {
      std::unique_ptr<Job> job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (submitted_.empty() || !submitted_.front()->done) break;
      }
      job = std::move(submitted_.front());
      submitted_.pop_front();
      try {
        if (job->finish) job->finish();
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
      ++handed;
    }
    handingOver_ = false;
    return handed;
  }

  size_t pending() const { return submitted_.size(); }

  bool waitEachFrame = true;

 private:
  void ensureStarted() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { run(); });
    if (!hookAdded_) {
      hookAdded_ = true;
      // Before the frame's input and updates: results asked for earlier are in place for this frame.
      Engine::AddPhaseHook(FramePhase::Input, [this] { pump(waitEachFrame); }, -1000);
    }
  }

  void run() {
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping
        job = queue_.front();
        queue_.pop_front();
      }
      try {
        if (job->work) job->work();
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job->done = true;
      }
      finished_.notify_all();
    }
  }

  std::deque<std::unique_ptr<Job>> submitted_;  // main thread
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Job*> queue_;  // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  bool hookAdded_ = false;
  bool handingOver_ = false;
  std::thread worker_;
};

Loader& loader() {
  static Loader l;
  return l;
}

}  // namespace

void Submit(std::function<void()> work, std::function<void()> finish) { loader().submit(std::move(work), std::move(finish)); }

size_t Pump(bool wait) { return loader().pump(wait); }

size_t pending() { return loader().pending(); }

bool waitEachFrame() { return loader().waitEachFrame; }

void waitEachFrame(bool wait) { loader().waitEachFrame = wait; }

}  // namespace engine::AssetLoader
