#include "ui/InputHandler.h"

#include "core/MainBase.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace Brisko::Base {

void InputHandlerBase::Awake() { instance_ = this; }

void InputHandlerBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void InputHandlerBase::IgnoreAllCurrentTouches() {
    // TODO(stub): give every tracked touch the ignoring click handler.
    ++ignoreAllCurrentTouchesCount;
}

void InputHandlerBase::Warmup() {
    // TODO(stub): feed a Began and an Ended event of finger 0 at screen point (0, 0), time 0, through the
    // touch processing once it exists.
    if (MainBase::ActiveCamera) {
        fireRayImpl(engine::Vector2{0.0f, 0.0f}, rayDist, layerMask);
        return;
    }
    engine::RaycastHit hit;
    currentClickPosWorld = engine::Physics::Raycast(engine::Vector3::zero(), engine::Vector3::forward(), hit, rayDist, layerMask)
                               ? hit.point()
                               : V3nan;
}

engine::Transform* InputHandlerBase::fireRayImpl(const engine::Vector2& inputPos, float rayLength, int32_t layer) {
    engine::Camera* camera = MainBase::ActiveCamera.get();
    if (camera == nullptr) {
        currentClickPosWorld = V3nan;
        return nullptr;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3{inputPos.x, inputPos.y, 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, rayLength, layer)) {
        currentClickPosWorld = V3nan;
        return nullptr;
    }
    currentClickPosWorld = hit.point();
    return hit.transform();
}

}  // namespace Brisko::Base
