/*
 * Keeps a graphic's mesh, fades and raycast answer current. Setters only mark the vertices dirty;
 * a later mesh() or Rebuild() clears the mesh and has the virtual OnPopulateMesh refill it. Fades
 * run beside this: CrossFadeColor enters the graphic in a shared list and AdvanceFades moves the
 * renderer colour without touching the mesh. Raycast walks up the parents and stops at the first
 * veto.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Ptr<Graphic>>& Fading() {
    static std::vector<Ptr<Graphic>> list;
    return list;
}
}  // namespace

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    // A transform is only ever replaced by a new object (a plain one by a rect transform), never at the
    // same address while the old one lives, so the pointer identifies it.
    const Transform* t = transform();
    // The dynamic_cast runs only when the transform has changed since the last call.
    if (t != cachedTransform_) {
        cachedTransform_ = t;
        cachedRectTransform_ = dynamic_cast<RectTransform*>(const_cast<Transform*>(t));
    }
    return cachedRectTransform_;
}

Canvas* Graphic::canvas() const { return Canvas::NearestCanvas(gameObject()); }

float Graphic::canvasScaleFactor() const {
    // Zero means that no canvas has supplied a scale yet, so the nearest one is asked, and 1 is
    // used without any.
    if (canvasScale_ > 0.0f) return canvasScale_;
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

float Graphic::canvasReferencePixelsPerUnit() const {
    if (canvasReferencePpu_ > 0.0f) return canvasReferencePpu_;
    Canvas* c = canvas();
    return c ? c->referencePixelsPerUnit() : 100.0f;
}

void Graphic::color(const Color& c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    SetVerticesDirty();
}

// Nothing is marked dirty because the mesh does not hold the material. Image::NeedsRebuild polls
// the one material value its shape depends on.
void Graphic::material(Material* m) { material_ = m; }

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() { depth_ = -1; }

void Graphic::CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color target = targetColor;
    // A channel left out of the fade gets its present value as target, so interpolating leaves it
    // where it is.
    if (!useRGB) target = Color(rendererColor_.r, rendererColor_.g, rendererColor_.b, targetColor.a);
    if (!useAlpha) target.a = rendererColor_.a;
    // Finishing here also guarantees a positive fadeDuration_, by which AdvanceFades divides.
    if (duration <= 0.0f || !isActiveAndEnabled()) {
        rendererColor_ = target;
        fading_ = false;
        return;
    }
    // Starting from the colour shown now lets a new fade interrupt a running one without a jump.
    fadeFrom_ = rendererColor_;
    fadeTo_ = target;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    if (!fading_) Fading().push_back(this);
    fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(rendererColor_.r, rendererColor_.g, rendererColor_.b, alpha), duration, ignoreTimeScale, true,
                   false);
}

void Graphic::AdvanceFades(float deltaTime, float unscaledDeltaTime) {
    auto& list = Fading();
    for (const Ptr<Graphic>& p : list) {
        Graphic* g = p.get();
        if (!g || !g->fading_) continue;
        g->fadeElapsed_ += g->fadeUnscaled_ ? unscaledDeltaTime : deltaTime;
        float t = std::clamp(g->fadeElapsed_ / g->fadeDuration_, 0.0f, 1.0f);
        g->rendererColor_ = Color::Lerp(g->fadeFrom_, g->fadeTo_, t);
        if (t >= 1.0f) g->fading_ = false;
    }
    // Destroyed and finished graphics leave the list only after the loop, which must not be
    // resized while it is being walked.
    std::erase_if(list, [](const Ptr<Graphic>& p) { return !p || !p->fading_; });
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (GameObject* go = gameObject(); go; go = detail::ParentObject(go)) {
        bool lastLevel = false;
        for (int32_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAtIndex(i);
            if (!c) continue;
            const uint16_t kinds = ComponentKinds(c);
            if (kinds & kCanvas) {
                auto* cv = static_cast<Canvas*>(c);
                // The remaining components on this object are still asked; only the parents above
                // it are left out.
                if (cv->enabled() && cv->overrideSorting()) lastLevel = true;
            }
            if (!(kinds & kRaycastFilter)) continue;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter) continue;
            if (kinds & kGroup) {
                auto* group = static_cast<CanvasGroup*>(c);
                if (!group->enabled()) continue;
                // Once an enabled group ignores its parents, later groups are skipped, while masks
                // and other filters keep their veto. The group that sets the flag is still asked
                // itself. Only groups have enabled() tested here; other filters are asked
                // regardless.
                if (ignoreParentGroups) continue;
                if (group->ignoreParentGroups()) ignoreParentGroups = true;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        if (lastLevel) break;
    }
    return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}

bool Graphic::NeedsRebuild() const {
    if (verticesDirty_) return true;
    RectTransform* rt = rectTransform();
    // A resize marks nothing dirty, so it is noticed by comparing with the rectangle of the last
    // build.
    return rt && rt->rect() != builtRect_;
}

void Graphic::Rebuild() {
    if (!NeedsRebuild()) return;
    RectTransform* rt = rectTransform();
    builtRect_ = rt ? rt->rect() : Rect();
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    // Cleared last, so a dirty mark set from inside OnPopulateMesh does not cause another rebuild.
    verticesDirty_ = false;
}

const VertexHelper& Graphic::mesh() {
    Rebuild();
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    vh.AddQuad(r.min(), r.max(), Color32(color_), {0.0f, 0.0f}, {1.0f, 1.0f});
}

}  // namespace engine
