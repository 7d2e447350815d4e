/*
 * Sends the position of the transform cached in Awake to the shaders in each late update, and
 * sends nothing while that transform is null.
 */
#include "runner/ViewPoint.h"

#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"

int32_t ViewPoint::ShaderId_ViewPoint() {
    static const int32_t id = engine::Shader::PropertyToID("_ViewPoint");
    return id;
}

void ViewPoint::LateUpdate() {
    const engine::Transform* t = MyTransform.get();
    if (t == nullptr) return;
    const engine::Vector3 p = t->position();
    engine::Shader::SetGlobalVector(ShaderId_ViewPoint(), engine::Vector4(p.x, p.y, p.z + 0.01f, 0.0f));
}
