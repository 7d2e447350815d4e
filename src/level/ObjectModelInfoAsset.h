#pragma once
// Two data records of the level's models that no operation of the level reads: a model's measured bottom
// centre and size, and a placed template with its path.
#include <string>
#include <string_view>

#include "core/TransformData.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"

// A model's bottom centre and size in world units (a configuration asset).
class ObjectModelInfoAsset : public engine::ScriptableObject {
public:
    engine::Vector3 localBottomCenter_absolute;
    engine::Vector3 modelSize_absolute;

    template <class F>
    static void Fields(F& f) {
        f("localBottomCenter_absolute", &ObjectModelInfoAsset::localBottomCenter_absolute)(
            "modelSize_absolute", &ObjectModelInfoAsset::modelSize_absolute);
    }
};

// An object template's path with the placement of a transform (world position, local scale, world
// rotation) captured when it was made.
struct BasicPrefab {
    TransformData transformData;
    std::string prefabPath;

    BasicPrefab() = default;
    BasicPrefab(const engine::Transform& transform, std::string_view path) : transformData(transform), prefabPath(path) {}

    template <class F>
    static void Fields(F& f) {
        f("transformData", &BasicPrefab::transformData)("prefabPath", &BasicPrefab::prefabPath);
    }
};
