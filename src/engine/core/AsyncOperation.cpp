/*
 * Holds completion callbacks until Complete() runs them; one registered after that runs inside
 * OnCompleted itself.
 */
#include "engine/core/AsyncOperation.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    onCompleted_.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float p) {
    if (done_) return;
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 too.
    if (!(p >= 0.0f)) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    progress_ = p;
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    // The list is moved out before the loop; done_ is already set, so callbacks registered
    // meanwhile run at once.
    auto callbacks = std::move(onCompleted_);
    onCompleted_.clear();
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

}  // namespace engine
