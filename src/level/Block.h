#pragma once
// The component of a placed block: its template and promise, its holders and its state.
#include <cstdint>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "level/BlockTemplate.h"
#include "level/LevelEnums.h"

class BlockPromise;

// TODO(stub): the block's assembly, lane objects, collectables and their lists come with the block
// object. Here: the fields the level's road queries and the block template object carry.
class Block : public engine::Behaviour {
public:
    Enums::ObjectStatus MyStatus = Enums::ObjectStatus::None;
    // The shared template (owned by its site template).
    BlockTemplate* MyBlockTemplate = nullptr;
    std::shared_ptr<BlockPromise> MyBlockPromise;
    engine::Ptr<engine::Transform> LaneHolder;
    engine::Ptr<engine::Transform> TerrainHolder;
    engine::Ptr<engine::Transform> PropsHolder;
    engine::Ptr<engine::Transform> LaneObjectsHolder;
    engine::Ptr<engine::Transform> LevelTriggersHolder;
    engine::Ptr<engine::Transform> MyTransform;
    engine::Ptr<engine::Transform> MyTerrain;
    bool Combined = false;
    bool CombineOngoing = false;
    bool ContainsRandomizedObjects = false;
    bool AlternativeRoute = false;
    float LaneObjectPosMult = 1.0f;
    uint8_t PlayerVisitedBlock = 0;

    template <class F>
    static void Fields(F& f) {
        f("LaneHolder", &Block::LaneHolder)("TerrainHolder", &Block::TerrainHolder)("PropsHolder", &Block::PropsHolder)(
            "LaneObjectsHolder", &Block::LaneObjectsHolder)("LevelTriggersHolder", &Block::LevelTriggersHolder)(
            "MyTerrain", &Block::MyTerrain);
    }

    void Awake() override {
        MyTransform = transform();
        MyStatus = Enums::ObjectStatus::None;
    }

    // The per-frame update of the block's lane objects and animators.
    // TODO(stub): the update lists come with the lane objects.
    void UpdateManual(float deltaTime) { (void)deltaTime; }
};
