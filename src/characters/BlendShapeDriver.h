#pragma once
// Drives one blend shape of the skinned renderer beside it from a bone: the bone's local position along an
// axis, or its local rotation's angle from rest, mapped from [minValue, maxValue] to weights 0..100 (not
// clamped). Placed on model templates. Main thread only.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialize/EnumNames.h"

class BlendShapeDriver : public engine::Behaviour {
public:
    enum class DriveMode : int32_t {
        LocalPositionZ = 0,
        LocalPositionY = 1,
        LocalPositionX = 2,
        LocalRotationZ = 3,
        LocalRotationY = 4,
        LocalRotationX = 5,
    };
    friend engine::EnumTable<DriveMode> EnumNames(DriveMode) {
        static constexpr engine::EnumEntry<DriveMode> kNames[] = {
            {"LocalPositionZ", DriveMode::LocalPositionZ}, {"LocalPositionY", DriveMode::LocalPositionY},
            {"LocalPositionX", DriveMode::LocalPositionX}, {"LocalRotationZ", DriveMode::LocalRotationZ},
            {"LocalRotationY", DriveMode::LocalRotationY}, {"LocalRotationX", DriveMode::LocalRotationX}};
        return kNames;
    }

    DriveMode driveMode = DriveMode::LocalPositionZ;
    engine::Ptr<engine::Transform> bone;
    int32_t shapeIndex = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // The last value read from the bone.
    float debug = 0.0f;
    engine::Ptr<engine::SkinnedMeshRenderer> smr;

    template <class F>
    static void Fields(F& f) {
        f("driveMode", &BlendShapeDriver::driveMode)("bone", &BlendShapeDriver::bone)("shapeIndex", &BlendShapeDriver::shapeIndex)(
            "minValue", &BlendShapeDriver::minValue)("maxValue", &BlendShapeDriver::maxValue);
    }

    void Awake() override { smr = GetComponent<engine::SkinnedMeshRenderer>(); }
    // The weight from the bone; 0 while minValue and maxValue are equal (no range to map from).
    void Update() override;
};
