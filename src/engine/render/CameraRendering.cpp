/*
 * Keeps a side table from camera instance id to render texture, and hands out three shared camera
 * events by reference. The table and the events are function-local statics built on first use, so
 * they can be reached even while other statics are still being initialised.
 */
#include "engine/render/CameraRendering.h"

#include <unordered_map>

#include "engine/object/Ptr.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine::CameraRendering {

namespace {
// Keyed by instance id (never reused), so a destroyed camera's entry is simply never found again.
std::unordered_map<int32_t, Ptr<RenderTexture>>& Targets() {
    static std::unordered_map<int32_t, Ptr<RenderTexture>> targets;
    return targets;
}
}  // namespace

RenderTexture* targetTexture(const Camera* camera) {
    if (camera == nullptr) return nullptr;
    auto it = Targets().find(camera->GetInstanceID());
    return it == Targets().end() ? nullptr : it->second.get();
}

void targetTexture(const Camera* camera, RenderTexture* target) {
    if (camera == nullptr) return;
    // Null removes the entry instead of storing an empty Ptr, so cameras drawing to the screen
    // take no room in the table.
    if (target == nullptr) {
        Targets().erase(camera->GetInstanceID());
        return;
    }
    Targets()[camera->GetInstanceID()] = Ptr<RenderTexture>(target);
}

Event<Camera*>& onPreCull() {
    static Event<Camera*> e;
    return e;
}
Event<Camera*>& onPreRender() {
    static Event<Camera*> e;
    return e;
}
Event<Camera*>& onPostRender() {
    static Event<Camera*> e;
    return e;
}

}  // namespace engine::CameraRendering
