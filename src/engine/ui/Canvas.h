#pragma once
// Canvas: the root of a tree of UI elements, and how that tree reaches the screen.
//   ScreenSpaceOverlay: the canvas fills the screen; its world units are screen pixels (divided by the
//     scale factor inside the canvas), drawn over everything.
//   ScreenSpaceCamera: the canvas fills the view of worldCamera at planeDistance in front of it and is
//     drawn through that camera (without a camera it behaves as an overlay).
//   WorldSpace: the canvas stays where its transform puts it and is seen through worldCamera.
// A canvas inside another one draws as part of it, unless it overrides sorting: then it is sorted and
// batched on its own. Drawing order among canvases: camera and world canvases first (by camera depth,
// sorting order, then the farther plane first), then overlays by sorting order; ties by enabling order.
//
// The canvas update (every frame before drawing, or ForceUpdateCanvases at any time) applies the
// canvas scaler, sizes the root rectangle to the screen, lays out the tree (layout groups and fitters),
// rebuilds the meshes that changed, and batches the graphics in drawing order (depth-first in child
// order) into triangles with one texture, material, clip rectangle and stencil use per batch (a graphic
// joins an earlier batch when nothing drawn after that batch overlaps it). Everything runs headless; the
// window backend draws the batches through its canvas pass. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

inline EnumTable<RenderMode> EnumNames(RenderMode) {
    static constexpr EnumEntry<RenderMode> kNames[] = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                       {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                       {"WorldSpace", RenderMode::WorldSpace}};
    return kNames;
}

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void renderMode(RenderMode m) { renderMode_ = m; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void worldCamera(Camera* c) { worldCamera_ = c; }
    float planeDistance() const { return planeDistance_; }
    void planeDistance(float d) { planeDistance_ = d; }
    int32_t sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int32_t order) { sortingOrder_ = order; }
    int32_t sortingLayerID() const { return sortingLayerID_; }
    void sortingLayerID(int32_t id) { sortingLayerID_ = id; }
    // A nested canvas that sorts (and batches) on its own.
    bool overrideSorting() const { return overrideSorting_; }
    void overrideSorting(bool v) { overrideSorting_ = v; }
    bool pixelPerfect() const { return pixelPerfect_; }
    void pixelPerfect(bool v) { pixelPerfect_ = v; }
    // Screen pixels per canvas unit (the scaler sets it on a root canvas; nested canvases use the root's).
    float scaleFactor() const;
    void scaleFactor(float f) { scaleFactor_ = f > 0.0001f ? f : 0.0001f; }
    // Sprite pixels per canvas unit at scale 1 (sprites are drawn at their pixelsPerUnit over this).
    float referencePixelsPerUnit() const;
    void referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The render mode of the root canvas (nested canvases follow it).
    RenderMode effectiveRenderMode() const;
    // The camera the canvas is seen through: nullptr for an overlay (or a camera canvas without camera).
    Camera* eventCamera() const;
    // Position among the sorted canvases at the last update (-1 before).
    int32_t renderOrder() const { return renderOrder_; }
    // The screen area the canvas covers (pixels).
    Rect pixelRect() const;
    RectTransform* rectTransform() const;

    // What this canvas drew at the last update (empty for a nested canvas that does not override sorting).
    const std::vector<CanvasBatch>& batches() const { return batches_; }

    // Lays out and batches every enabled canvas now.
    static void ForceUpdateCanvases();
    // The enabled canvases in enabling order.
    static const std::vector<Canvas*>& allCanvases();
    // The nearest enabled canvas on the object or a parent (nullptr when none).
    static Canvas* NearestCanvas(const GameObject* go);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f.template property<RenderMode>(
            "renderMode", [](const Canvas& c) { return c.renderMode(); }, [](Canvas& c, RenderMode m) { c.renderMode(m); });
        f.template property<Ptr<Camera>>(
            "worldCamera", [](const Canvas& c) { return c.worldCamera_; },
            [](Canvas& c, const Ptr<Camera>& cam) { c.worldCamera_ = cam; });
        f.template property<float>(
            "planeDistance", [](const Canvas& c) { return c.planeDistance(); }, [](Canvas& c, float d) { c.planeDistance(d); });
        f.template property<int32_t>(
            "sortingOrder", [](const Canvas& c) { return c.sortingOrder(); }, [](Canvas& c, int32_t o) { c.sortingOrder(o); });
        f.template property<int32_t>(
            "sortingLayerID", [](const Canvas& c) { return c.sortingLayerID(); },
            [](Canvas& c, int32_t o) { c.sortingLayerID(o); });
        f.template property<bool>(
            "overrideSorting", [](const Canvas& c) { return c.overrideSorting(); },
            [](Canvas& c, bool v) { c.overrideSorting(v); });
        f.template property<bool>(
            "pixelPerfect", [](const Canvas& c) { return c.pixelPerfect(); }, [](Canvas& c, bool v) { c.pixelPerfect(v); });
    }

private:
    friend class CanvasUpdater;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ptr<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int32_t sortingOrder_ = 0;
    int32_t sortingLayerID_ = 0;
    bool overrideSorting_ = false;
    bool pixelPerfect_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;

    int32_t renderOrder_ = -1;
    uint32_t enableSerial_ = 0;
    std::vector<CanvasBatch> batches_;
};

}  // namespace engine
