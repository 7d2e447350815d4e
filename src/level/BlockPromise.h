#pragma once
// The record of one block of the road from its decision on: where it stands, its template and, once made,
// its block object. A junction block also carries its side routes: each route is reserved when the
// junction is queued and created once its start is known; the blocks of a route are then lined up along
// x from the route's start, all at the route's start z.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "level/BlockInfo.h"
#include "level/LevelEnums.h"

class Block;

class BlockPromise : public std::enable_shared_from_this<BlockPromise> {
public:
    class Junction {
    public:
        // One side route of the junction.
        struct AltRoute {
            // Loading while reserved, Active once created.
            Enums::ObjectStatus ObjectStatus = Enums::ObjectStatus::None;
            Enums::MovementDirection Direction = Enums::MovementDirection::None;
            // 90 for Right, -90 for Left.
            float DirectionAngle = 0.0f;
            // Where the route begins (negative x for Left).
            float StartingXPos = 0.0f;
            float StartingZPos = 0.0f;
            // How far the route is built along x, signed: grows for Right, shrinks for Left.
            float XDistance = 0.0f;
            // The height at which the route's blocks stand.
            float BlockGenY = 0.0f;
        };

        // Copies of the current site template's pivot offsets when the routes are built.
        float JunctionRotatorXOffset = 0.0f;
        float JunctionRotatorZOffset = 0.0f;
        std::vector<AltRoute> AlternativeRoutes;

        // The route's status; None when the junction has no route of that direction.
        Enums::ObjectStatus AlternativeRouteStatus(Enums::MovementDirection direction) const;
        // StartingXPos + XDistance.
        float AlternativeRouteEndXPos(Enums::MovementDirection direction) const;
        float AlternativeRouteStartZPos(Enums::MovementDirection direction) const;
        float AlternativeRouteDirectionYAngle(Enums::MovementDirection direction) const;
        float AlternativeRouteBlockGenY(Enums::MovementDirection direction) const;
        void SetBlockGenY(Enums::MovementDirection direction, float blockGenY);
        // An Active route is built `distance` further along its direction.
        void AlternativeRouteExtended(Enums::MovementDirection direction, float distance);
        // The runner took an Active route: the level's next block and activated far end move to the end
        // of the route once it has turned forward; answers the route's start z less |StartingXPos|.
        float AlternativeRouteTaken(Enums::MovementDirection direction);
        // The route of that direction, or none.
        AltRoute* Find(Enums::MovementDirection direction);
        const AltRoute* Find(Enums::MovementDirection direction) const;
    };

    // Takes the template and the level's current block-generation speed step.
    explicit BlockPromise(BlockTemplate* blockTemplate);

    // True when the block object exists and is past Loaded.
    bool Activated() const;
    // extraDistanceAdded + BlockLength x 6.
    float Distance() const;

    // Makes this promise a junction (its own junction root): one reserved (Loading) route per direction.
    // The promise must be held by a shared pointer.
    void ReserveJunction(std::initializer_list<Enums::MovementDirection> directions);
    // Creates the reserved route of the direction, starting at (startingXPos, startingZPos); a Left route
    // starts at -startingXPos. The y is not used.
    void CreateAlternativeRoute(Enums::MovementDirection direction, float startingXPos, float startingYPos,
                                float startingZPos);

    engine::Ptr<::Block> Block;
    engine::Vector3 Position;
    float RotationY = 0.0f;
    BlockTemplate* Template = nullptr;
    uint8_t speed = 0;
    uint8_t criticalOrder = 0;
    float extraDistanceAdded = 0.0f;
    // The junction block's promise on its side routes, the promise itself on a junction block, none on
    // the main road.
    std::shared_ptr<BlockPromise> MyJunctionRoot;
    std::shared_ptr<Junction> MyJunction;
};
