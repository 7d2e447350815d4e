#pragma once
// Engine-internal: the canvas update behind Canvas::ForceUpdateCanvases and the per-frame canvas pass
// (see Canvas.h for what it does).
#include <cstdint>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Canvas;
class CanvasPass;
class Graphic;
class MaskableGraphic;
class RectTransform;
class VertexHelper;

class CanvasUpdater {
public:
    // Registers the canvas pass with the renderer (once).
    static void EnsureInstalled();
    // Lays out and batches every enabled canvas.
    static void UpdateAll();
    // Runs the layout passes over one subtree now.
    static void LayoutSubtree(RectTransform& root);
    // The canvases that drew at the last update, in drawing order.
    static const std::vector<Canvas*>& drawOrder();

    // What the update writes into canvases and graphics.
    static std::vector<CanvasBatch>& BatchesOf(Canvas& canvas);
    static void SetRenderOrder(Canvas& canvas, int32_t order);
    static uint32_t EnableSerial(const Canvas& canvas);
    static VertexHelper& MeshOf(Graphic& graphic);
    static void SetDrawn(Graphic& graphic, int32_t depth, bool culled);
    static void SetCanvasValues(Graphic& graphic, float scaleFactor, float referencePixelsPerUnit);
    static void SetMaskState(MaskableGraphic& graphic, int32_t stencil, bool clipped, const Rect& clipRect);

private:
    static void Frame(CanvasPass& pass);
};

}  // namespace engine
