/*
 * Copies the active camera's pose to the dummy camera in every late update, reads the resulting
 * view matrix back and hands it to the shaders. Awake caches the dummy's transform, without which
 * no matrix is published. A missing active camera skips the matrix and the background, but not the
 * steps after them.
 */
#include "runner/ViewMatrixSetter.h"

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/render/Shader.h"
#include "level/LevelController.h"

namespace {

int32_t ViewMatrixNoTranslateId() {
    static const int32_t id = engine::Shader::PropertyToID("_ViewMatrixNoTranslate");
    return id;
}

}  // namespace

void ViewMatrixSetter::Awake() {
    if (engine::Camera* dummy = DummyCamera.get()) DummyCameraTransform = dummy->transform();
}

void ViewMatrixSetter::LateUpdate() {
    const engine::Camera* active = Brisko::Base::MainBase::ActiveCamera.get();
    if (active == nullptr) {
        Log::WriteError("ActiveCamera null");
    } else if (active->transform() == nullptr) {
        Log::WriteError("Activa camera transform null");
    } else {
        engine::Transform* dummyTransform = DummyCameraTransform.get();
        engine::Camera* dummy = DummyCamera.get();
        if (dummyTransform != nullptr && dummy != nullptr) {
            const engine::Vector3 p = active->transform()->position();
            dummyTransform->rotation(active->transform()->rotation());
            // With z held at 0, an active camera at (1, 4, 250) gives the same matrix as one at
            // (1, 4, 0), so travel along z leaves it unchanged.
            dummyTransform->position(engine::Vector3(p.x, p.y, 0.0f));
            engine::Shader::SetGlobalMatrix(ViewMatrixNoTranslateId(), dummy->worldToCameraMatrix());
        }
        if (LevelController* level = LevelController::instance(); level != nullptr && level->InitializeDone())
            level->BackgroundFollow();
    }
    if (engine::Camera* dummy = DummyCamera.get(); dummy != nullptr && dummy->enabled()) {
        Log::WriteError("DummyCamera should not be enabled!");
        dummy->enabled(false);
    }
    // Kept outside the camera branches so that the registry's step also runs in a frame without an
    // active camera.
    if (ResLoadBase* loader = ResLoadBase::instance()) loader->LastLateUpdate();
}
