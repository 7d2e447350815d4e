#include "level/LaneObject.h"

#include <string>

#include "core/Log.h"
#include "core/Tools.h"
#include "level/Block.h"
#include "runner/MoveTowardsTarget.h"

namespace {

std::string TypeName(Enums::LaneObjectType type) { return engine::EnumToString(type); }

}  // namespace

void LaneObject::Init(bool canMove) {
    if (!MyBlock) return;
    engine::Transform* own = transform();
    if (IsFirstInit) {
        InitialLocalPosition = own->localPosition();
        IsFirstInit = false;
    } else if (canMove) {
        own->localPosition(InitialLocalPosition);
    }
}

void LaneObject::AboutToReturnToPool(Block* /*originalBlock*/) {
    if (std::shared_ptr<MoveTowardsTarget> mover = moveTowardsTarget) mover->HandleDestroyComponent();
    if (isExtraCollectable != 0) {
        isExtraCollectable = 0;
        MyBlock = nullptr;
        return;
    }
    Block* block = MyBlock.get();
    if (IsFirstInit || block == nullptr) {
        Log::WriteError("AboutToReturnToPool called for object twice");
        return;
    }
    if (isChild) {
        if (LaneObject* parent = MyParentObject.get()) {
            parent->SetChild(MySiblingIndex, nullptr);
            MyParentObject = nullptr;
        } else {
            Log::WriteError("MyParentObject is null on object " + TypeName(ObjectType) + " " + Tools::getFullPath(transform()));
        }
    } else if (MySiblingIndex >= 0 && static_cast<size_t>(MySiblingIndex) < block->MyLaneObjects.size()) {
        block->MyLaneObjects[static_cast<size_t>(MySiblingIndex)] = nullptr;
    } else {
        Log::WriteError("MySiblingIndex oob " + std::to_string(MySiblingIndex) + " objectType " + TypeName(ObjectType) + " " +
                        Tools::getFullPath(transform()));
    }
    IsFirstInit = true;
    MyBlock = nullptr;
}

void LaneObject::SetChild(int32_t index, LaneObject* child) {
    if (!GroupParent) {
        Log::WriteError("Tried to set child, even when object was marked as child.");
        return;
    }
    // TODO(stub): a parent without shadow switches its child's shadow off (the shadows come with the lane
    // objects).
    if (index >= 0 && static_cast<size_t>(index) < MyChildObjects.size()) MyChildObjects[static_cast<size_t>(index)] = child;
}
