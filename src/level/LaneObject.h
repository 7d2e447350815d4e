#pragma once
// The component of every lane object (collectables, obstacles, props placed on a block's lanes).
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "level/LaneObjectType.h"
#include "level/LevelEnums.h"

namespace Enums {

// How a lane object is placed.
// TODO(stub): comes with the lane objects of the level generation.
enum class LaneObjectGroupType : uint8_t {
    SingleObject = 0,
    // An empty parent carrying children.
    Group = 1,
    // An object of its own type carrying children.
    GroupWithParent = 2,
};

inline engine::EnumTable<LaneObjectGroupType> EnumNames(LaneObjectGroupType) {
    static constexpr engine::EnumEntry<LaneObjectGroupType> kNames[] = {
        {"SingleObject", LaneObjectGroupType::SingleObject},
        {"Group", LaneObjectGroupType::Group},
        {"GroupWithParent", LaneObjectGroupType::GroupWithParent},
    };
    return kNames;
}

}  // namespace Enums

// TODO(stub): only the fields the mesh combiner reads; the lane objects of the level generation
// complete the component (placement, collisions, reactions, pooling).
class LaneObject : public engine::Behaviour {
public:
    // Moves by itself (a direction and a speed of at least 0.001), or is the child of a group parent that
    // has a direction. No side effects.
    bool IsMovingObject() const {
        if (MovementDirection != Enums::MovementDirection::None && MovementSpeed >= 0.001f) return true;
        const LaneObject* parent = MyParentObject.get();
        return parent != nullptr && parent->MovementDirection != Enums::MovementDirection::None;
    }

    Enums::LaneObjectType ObjectType = Enums::LaneObjectType::None;
    Enums::LaneObjectGroupType GroupType = Enums::LaneObjectGroupType::SingleObject;
    // The transform that carries the visible mesh; the object's own movement moves it.
    engine::Ptr<engine::Transform> LaneObjectGraphics;
    engine::Ptr<LaneObject> MyParentObject;
    // The children of a group parent (entries may be missing).
    std::vector<engine::Ptr<LaneObject>> MyChildObjects;
    float MovementSpeed = 0.0f;
    Enums::MovementDirection MovementDirection = Enums::MovementDirection::None;
    // This object leads a group of child lane objects.
    bool GroupParent = false;
};
