#pragma once
// An operation that finishes later (scene loads, asset loads, unloading unused assets, a memory
// collection). Callers poll isDone() and progress() or wait on it in a routine; the producer moves it
// along with SetProgress() and Complete(). Shared between producer and callers through std::shared_ptr.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    // 0 … 1; 1 once done.
    float progress() const { return progress_; }

    // Scene loads hold at progress 0.9 while this is false (the scene loader reads it); true by default.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void allowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    // Loader ordering hint; higher runs first. 0 by default.
    int32_t priority() const { return priority_; }
    void priority(int32_t p) { priority_ = p; }

    // Called once when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Producer side. Progress is clamped to [0, 1] and never set once done.
    void SetProgress(float p);
    // Marks the operation done (progress 1) and calls the completion callbacks; later calls do nothing.
    void Complete();

private:
    std::vector<std::function<void(AsyncOperation&)>> onCompleted_;
    float progress_ = 0.0f;
    int32_t priority_ = 0;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

}  // namespace engine
