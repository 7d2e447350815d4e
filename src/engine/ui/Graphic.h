#pragma once
// Graphic: the base of every UI element that draws (images, raw images, texts). It builds a mesh in
// its rectangle's local space (OnPopulateMesh), rebuilt when something it draws changed or its rectangle
// did; the canvas update places the mesh on screen, batches it and decides its drawing depth.
//
// Two colours multiply: color (the element's own, baked into its vertices) and the renderer colour
// (tints and fades of selectables and toggles, CrossFadeColor / CrossFadeAlpha, applied when batching).
// A canvas group above multiplies the alpha further.
//
// Raycasts: an element is a raycast target while raycastTarget is set; Raycast() then asks the
// ICanvasRaycastFilter components on it and its parents (masks, canvas groups) whether the point
// counts, up to the first canvas that overrides sorting. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or a parent; nullptr when there is none.
    Canvas* canvas() const;
    // The scale factor and reference pixels per unit of the canvas the graphic was last drawn in (looked
    // up when it was not drawn yet).
    float canvasScaleFactor() const;
    float canvasReferencePixelsPerUnit() const;

    const Color& color() const { return color_; }
    void color(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool v) { raycastTarget_ = v; }
    // The material drawn with (nullptr: the default UI material).
    Material* material() const { return material_.get(); }
    void material(Material* m);
    // The texture drawn with (nullptr: plain white).
    virtual const Texture* mainTexture() const { return nullptr; }

    // The renderer colour and alpha (multiplied at drawing).
    const Color& rendererColor() const { return rendererColor_; }
    void rendererColor(const Color& c) { rendererColor_ = c; }
    float rendererAlpha() const { return rendererColor_.a; }
    void rendererAlpha(float a) { rendererColor_.a = a; }
    // Moves the renderer colour to targetColor over duration seconds (0: at once), in scaled or unscaled
    // time; useAlpha / useRGB choose which channels change.
    void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Position in the canvas's drawing order at its last update (-1: not drawn).
    int32_t depth() const { return depth_; }
    // Left out of drawing by a rectangular mask it lies fully outside of.
    bool culled() const { return culled_; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() {}
    // Layout is recomputed at every canvas update; kept for callers that mark it.
    void SetLayoutDirty() {}
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // Whether a raycast at the screen point hits this element, by the filters on it and its parents (the
    // point itself is tested against the rectangle by the raycaster).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    Rect GetPixelAdjustedRect() const;
    // Sizes the element to its content's natural size (images: the sprite's), where it has one.
    virtual void SetNativeSize() {}

    // The mesh, rebuilt first when needed.
    const VertexHelper& mesh();
    // Rebuilds the mesh now when something changed.
    void Rebuild();
    virtual bool NeedsRebuild() const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances the running cross-fades (the canvas update calls it once per frame).
    static void AdvanceFades(float deltaTime, float unscaledDeltaTime);

    template <class F>
    static void Fields(F& f) {
        f.template property<Color>(
            "color", [](const Graphic& g) { return g.color(); }, [](Graphic& g, const Color& c) { g.color(c); });
        f.template property<bool>(
            "raycastTarget", [](const Graphic& g) { return g.raycastTarget(); },
            [](Graphic& g, bool v) { g.raycastTarget(v); });
        f.template property<Ptr<Material>>(
            "material", [](const Graphic& g) { return g.material_; },
            [](Graphic& g, const Ptr<Material>& m) { g.material(m.get()); });
    }

protected:
    Graphic() = default;
    // Fills the mesh (already cleared). The default is one quad over the rectangle in color.
    virtual void OnPopulateMesh(VertexHelper& vh);

    bool verticesDirty_ = true;

private:
    friend class CanvasUpdater;

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Ptr<Material> material_;
    Color rendererColor_ = Color::white();

    VertexHelper mesh_;
    Rect builtRect_{};
    mutable const Transform* cachedTransform_ = nullptr;
    mutable RectTransform* cachedRectTransform_ = nullptr;
    float canvasScale_ = 0.0f;
    float canvasReferencePpu_ = 0.0f;
    int32_t depth_ = -1;
    bool culled_ = false;

    // A running cross-fade of the renderer colour.
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;
    bool fading_ = false;
};

// A graphic that masks can clip (all graphics of this toolkit are).
class MaskableGraphic : public Graphic {
public:
    bool maskable() const { return maskable_; }
    void maskable(bool v) { maskable_ = v; }
    // The stencil reference the graphic was last drawn with: 0 outside masks, else (1 << depth) - 1 for
    // `depth` Mask components above it (a mask's own graphic writes its depth's value and compares against
    // the value of the masks above it).
    int32_t stencilValue() const { return stencilValue_; }
    // The screen rectangle the graphic was last clipped to by masks and rect masks.
    bool clipped() const { return clipped_; }
    const Rect& clipRect() const { return clipRect_; }

    template <class F>
    static void Fields(F& f) {
        Graphic::Fields(f);
        f.template property<bool>(
            "maskable", [](const MaskableGraphic& g) { return g.maskable(); },
            [](MaskableGraphic& g, bool v) { g.maskable(v); });
    }

protected:
    MaskableGraphic() = default;

private:
    friend class CanvasUpdater;

    bool maskable_ = true;
    int32_t stencilValue_ = 0;
    bool clipped_ = false;
    Rect clipRect_{};
};

}  // namespace engine
