/*
 * Reads one number from the bone's local pose on every Update, keeps it in debug and turns it into
 * the weight of one blend shape; without a renderer or a bone it does nothing.
 */
#include "characters/BlendShapeDriver.h"

#include "engine/math/Quaternion.h"

void BlendShapeDriver::Update() {
    engine::SkinnedMeshRenderer* renderer = smr.get();
    const engine::Transform* driver = bone.get();
    if (renderer == nullptr || driver == nullptr) return;
    float v = 0.0f;
    switch (driveMode) {
        case DriveMode::LocalPositionZ: v = driver->localPosition().z; break;
        case DriveMode::LocalPositionY: v = driver->localPosition().y; break;
        case DriveMode::LocalPositionX: v = driver->localPosition().x; break;
        case DriveMode::LocalRotationZ:
        case DriveMode::LocalRotationY:
        case DriveMode::LocalRotationX: v = engine::Quaternion::Angle(driver->localRotation(), engine::Quaternion::identity()); break;
    }
    debug = v;
    const float range = maxValue - minValue;
    // With a range of 0.2 to 0.6, a value of 0.3 gives weight 25 and 0.8 gives 150.
    renderer->SetBlendShapeWeight(shapeIndex, range != 0.0f ? (v - minValue) / range * 100.0f : 0.0f);
}
