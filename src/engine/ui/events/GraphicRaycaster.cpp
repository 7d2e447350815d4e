/*
 * Tests one canvas's graphics against a screen point and turns the hits into raycast results. Both
 * Raycast overloads go through Collect, which walks the root canvas's tree and leaves its hits in
 * hits_, so each call overwrites the last one's. The event overload adds sorting values and world
 * positions, while the priority and root methods supply what EventSystem's comparison asks of the
 * raycaster itself.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {


Canvas* GraphicRaycaster::canvas() const { return gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr; }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

// Only overlay canvases rank by their own order. The others get the base's lowest int32 value, so
// an overlay with order 0 wins this step against them.
int32_t GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int32_t GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return c->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

const BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
    Canvas* c = canvas();
    if (!c) return this;
    Canvas* root = c->rootCanvas();
    if (auto* r = root->gameObject()->GetComponent<GraphicRaycaster>()) return r;
    return this;
}

void GraphicRaycaster::Collect(const Vector2& screenPoint) const {
    std::vector<Hit>& hits = hits_;
    hits.clear();
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    // The walk starts at the root even for a nested canvas, which keeps depths comparable between
    // raycasters under the same root.
    RectTransform* rootRt = own->rootCanvas()->rectTransform();
    if (!rootRt) return;
    const Camera* cam = own->eventCamera();
    const Vector3 viewDir = cam ? cam->transform()->forward() : Vector3::forward();
    int32_t depth = 0;
    // Depth-first over the root canvas's tree, counting every drawn graphic so that depths match the
    // drawing order.
    std::vector<Frame>& stack = stack_;
    stack.clear();
    auto visit = [&](RectTransform* rt) -> bool {
        GameObject* go = rt->gameObject();
        // Returning false also keeps the walk out of the children; a disabled graphic on an active
        // object does not.
        if (!go->activeInHierarchy()) return false;
        if (Graphic* g = go->GetComponent<Graphic>(); g && g->enabled()) {
            // The number is taken before the hit tests, so missed graphics and those of other
            // canvases use one up too. If the first and third of three graphics are hit, their
            // depths are 0 and 2, and 2 is listed first.
            const int32_t d = depth++;
            if (g->raycastTarget() && g->canvas() == own &&
                RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, cam) && g->Raycast(screenPoint, cam)) {
                bool facing = true;
                // A graphic turned half round gives a negative product; one exactly edge-on gives
                // 0 and is dropped as well.
                if (ignoreReversedGraphics_) facing = Vector3::Dot(viewDir, rt->forward()) > 0.0f;
                if (facing) hits.push_back({g, d});
            }
        }
        return true;
    };
    if (!visit(rootRt)) return;
    stack.push_back({rootRt, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.child >= f.rt->childCount()) {
            stack.pop_back();
            continue;
        }
        // The child index advances before the push below, which may reallocate the stack and leave
        // f dangling.
        Transform* child = f.rt->GetChild(f.child++);
        auto* crt = AsRectTransform(child);
        if (crt && visit(crt)) stack.push_back({crt, 0});
    }
    // Depths are unique, so the reverse of the visiting order is the order wanted (and no sort buffer
    // is needed).
    std::reverse(hits.begin(), hits.end());
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<Graphic*>& results) const {
    Collect(screenPoint);
    results.clear();
    for (const Hit& h : hits_) results.push_back(h.graphic);
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Collect(eventData.position);
    const std::vector<Hit>& hits = hits_;
    Canvas* own = canvas();
    if (!own) return;
    const Camera* cam = own->eventCamera();
    for (const Hit& h : hits) {
        RaycastResult r;
        r.gameObject = h.graphic->gameObject();
        r.module = this;
        r.depth = h.depth;
        r.sortingLayer = own->sortingLayerID();
        r.sortingOrder = own->sortingOrder();
        r.screenPosition = eventData.position;
        // The position in the shared list, so results equal in everything else keep the order they
        // were appended in.
        r.index = static_cast<float>(resultAppendList.size());
        RectTransform* rt = h.graphic->rectTransform();
        Vector3 world;
        if (rt && RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, eventData.position, cam, world)) {
            r.worldPosition = world;
            r.worldNormal = -rt->forward();
            r.distance = cam ? (world - cam->transform()->position()).magnitude() : 0.0f;
        }
        resultAppendList.push_back(r);
    }
}

}  // namespace engine
