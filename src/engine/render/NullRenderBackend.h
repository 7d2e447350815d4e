#pragma once
// The headless backend: draws nothing and adds up what it was given (the window backend would have made
// the same draw calls).
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    struct Totals {
        int64_t frames = 0;
        int64_t cameras = 0;
        int64_t drawCalls = 0;
        int64_t triangles = 0;
        int64_t canvasBatches = 0;
    };

    const char* name() const override { return "null"; }
    void BeginFrame(int32_t, int32_t) override { ++totals_.frames; }
    void DrawCamera(const CameraView& view) override;
    void DrawCanvas(std::span<const CanvasBatch> batches) override {
        totals_.canvasBatches += static_cast<int64_t>(batches.size());
    }
    void EndFrame() override {}

    const Totals& totals() const { return totals_; }

private:
    Totals totals_;
};

}  // namespace engine
