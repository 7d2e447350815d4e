#pragma once
// The frame's drawing, run in the engine's Render phase: particle systems advance, then every enabled
// camera (in depth order, then enabling order) has its hooks called, its visible renderers culled
// (enabled, active, layer in the culling mask, bounds inside the culling matrix's volume) and sorted:
// opaque queues (up to 2500) by queue, material and mesh, so that static-batch pieces merge into one
// call, then transparent queues by queue, sorting order and back to front. The lists go to the backend
// (the null backend unless a window installed another). Then the canvas passes (UI) submit their
// batches, drawn over all cameras. Finally objects destroyed earlier are freed (RuntimeAssets).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

// What a canvas pass hands its UI geometry to. A submitted batch is copied into storage the pass keeps from
// frame to frame, so that a frame submitting what the last one did allocates nothing.
class CanvasPass {
public:
    void Submit(const CanvasBatch& batch) { NextSlot() = batch; }
    void Submit(CanvasBatch&& batch) { NextSlot() = std::move(batch); }
    // What was submitted this frame, in order.
    std::span<const CanvasBatch> batches() const { return {batches_.data(), used_}; }
    int32_t screenWidth() const { return width_; }
    int32_t screenHeight() const { return height_; }

private:
    friend class RenderPipeline;
    CanvasBatch& NextSlot() {
        if (used_ == batches_.size()) batches_.emplace_back();
        return batches_[used_++];
    }
    std::vector<CanvasBatch> batches_;  // the first used_ are this frame's
    size_t used_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class RenderPipeline {
public:
    // Registers the Render phase step (once; later calls do nothing). Renderers and the media host call it.
    static void EnsureInstalled();

    // The backend frames are drawn with; nullptr puts the null backend back.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& backend();
    // Whether frames drawn by the null backend still build the cameras' lists (on by default). A headless
    // game turns it off: nothing would be drawn and nothing it runs reads the lists, so its frames only
    // call the cameras' hooks and events, and the lists, their stats and the backend's totals stay empty.
    static void SetNullBackendBuildsViews(bool build);
    static bool nullBackendBuildsViews();

    // One frame's drawing (what the Render phase runs).
    static void RenderFrame();
    // The culled and sorted lists of one camera, as RenderFrame builds them (without calling hooks). A
    // renderer's world bounds are kept while its transform (by its change serial) and local bounds stay
    // the same, and their bent form while the bend does too; the camera's last order of its lists is kept
    // while it still sorts them.
    static void BuildView(Camera& camera, CameraView& out);
    // The same lists made from nothing kept: every bounds worked out and bent, every list sorted. What
    // BuildView's lists are checked against.
    static void BuildViewUncached(Camera& camera, CameraView& out);

    // UI passes, called once per frame after the cameras, by ascending order.
    static ListenerId AddCanvasPass(std::function<void(CanvasPass&)> pass, int32_t order = 0);
    static bool RemoveCanvasPass(ListenerId id);

    // Counts of the last RenderFrame.
    static const RenderStats& lastFrameStats();
};

}  // namespace engine
