/*
 * Keeps the list of enabled canvases and works out what a canvas takes from its root: render mode,
 * camera, scale and pixel area. These answers are found on each call by walking up the parent
 * objects, so a changed hierarchy shows at once and there is no cache to refresh. Enabling lists a
 * canvas and gets the updater installed; disabling unlists it and drops its last drawing results.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
uint32_t g_enableSerial = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() { return Enabled(); }

// Enabling again gives a higher serial and a place at the end of the list, so serials and list
// order agree.
void Canvas::OnEnable() {
    enableSerial_ = ++g_enableSerial;
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    CanvasUpdater::EnsureInstalled();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
    renderOrder_ = -1;
    batches_.clear();
}

// The search includes go itself, so callers looking for an enclosing canvas pass the parent; a
// null go gives nullptr.
Canvas* Canvas::NearestCanvas(const GameObject* go) {
    for (const GameObject* g = go; g; g = detail::ParentObject(g)) {
        for (int32_t i = 0; i < g->componentCount(); ++i) {
            Component* comp = g->GetComponentAtIndex(i);
            if (!comp || !(ComponentKinds(comp) & kCanvas)) continue;
            auto* c = static_cast<Canvas*>(comp);
            if (c->isActiveAndEnabled()) return c;
        }
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = detail::ParentObject(gameObject());
    return NearestCanvas(parent) == nullptr;
}

// Disabled canvases on the way up are skipped, but this canvas is returned even when disabled
// itself if none encloses it.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = NearestCanvas(detail::ParentObject(gameObject())); c;
         c = NearestCanvas(detail::ParentObject(c->gameObject())))
        root = c;
    return root;
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera && !root->worldCamera()) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root == this ? scaleFactor_ : root->scaleFactor_;
}

float Canvas::referencePixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    return root == this ? referencePixelsPerUnit_ : root->referencePixelsPerUnit_;
}

// A world-space canvas gets the whole screen here even when it has a camera.
Rect Canvas::pixelRect() const {
    if (Camera* cam = eventCamera(); cam && effectiveRenderMode() == RenderMode::ScreenSpaceCamera) return cam->pixelRect();
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

RectTransform* Canvas::rectTransform() const { return AsRectTransform(transform()); }

void Canvas::ForceUpdateCanvases() { CanvasUpdater::UpdateAll(); }

}  // namespace engine
