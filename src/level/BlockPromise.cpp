/*
 * Keeps the side routes of a junction block as a short list of records looked up by direction, and
 * answers how far a block reaches along the road. ReserveJunction lists each route as Loading,
 * then CreateAlternativeRoute gives it a start and an angle and makes it Active. Extending or
 * taking a route before that is refused with a logged error. Taking a route also writes its end
 * into the shared LevelController, so the level goes on from there.
 */
#include "level/BlockPromise.h"

#include <cmath>
#include <string>

#include "core/Gval.h"
#include "core/Log.h"
#include "level/Block.h"
#include "level/LevelController.h"

using Enums::MovementDirection;
using Enums::ObjectStatus;

namespace {

std::string Name(MovementDirection direction) { return engine::EnumToString(direction); }

// The getters fall back to 0.0f, which is also a valid coordinate, so this log entry is what tells
// a missing route from a real zero.
void NoRoute(MovementDirection direction) {
    Log::WriteError("No alternative route was found with direction: " + Name(direction));
}

}  // namespace

// ---- the junction's routes ----

BlockPromise::Junction::AltRoute* BlockPromise::Junction::Find(MovementDirection direction) {
    // The first match wins. The pointer aims into the vector, so it holds only until
    // AlternativeRoutes is resized or reassigned.
    for (AltRoute& route : AlternativeRoutes) {
        if (route.Direction == direction) return &route;
    }
    return nullptr;
}

const BlockPromise::Junction::AltRoute* BlockPromise::Junction::Find(MovementDirection direction) const {
    for (const AltRoute& route : AlternativeRoutes) {
        if (route.Direction == direction) return &route;
    }
    return nullptr;
}

ObjectStatus BlockPromise::Junction::AlternativeRouteStatus(MovementDirection direction) const {
    const AltRoute* route = Find(direction);
    // A missing route is not logged here, unlike in the other getters, so a caller can use this to
    // probe for one.
    return route != nullptr ? route->ObjectStatus : ObjectStatus::None;
}

float BlockPromise::Junction::AlternativeRouteEndXPos(MovementDirection direction) const {
    if (const AltRoute* route = Find(direction)) return route->StartingXPos + route->XDistance;
    NoRoute(direction);
    return 0.0f;
}

float BlockPromise::Junction::AlternativeRouteStartZPos(MovementDirection direction) const {
    if (const AltRoute* route = Find(direction)) return route->StartingZPos;
    NoRoute(direction);
    return 0.0f;
}

float BlockPromise::Junction::AlternativeRouteDirectionYAngle(MovementDirection direction) const {
    if (const AltRoute* route = Find(direction)) return route->DirectionAngle;
    NoRoute(direction);
    return 0.0f;
}

float BlockPromise::Junction::AlternativeRouteBlockGenY(MovementDirection direction) const {
    if (const AltRoute* route = Find(direction)) return route->BlockGenY;
    NoRoute(direction);
    return 0.0f;
}

void BlockPromise::Junction::SetBlockGenY(MovementDirection direction, float blockGenY) {
    if (AltRoute* route = Find(direction)) {
        route->BlockGenY = blockGenY;
        return;
    }
    NoRoute(direction);
}

void BlockPromise::Junction::AlternativeRouteExtended(MovementDirection direction, float distance) {
    AltRoute* route = Find(direction);
    if (route == nullptr) {
        NoRoute(direction);
        return;
    }
    // A Loading route still has angle 0, which the sign test below would take for Left, so the
    // route must be created first.
    if (route->ObjectStatus != ObjectStatus::Active) {
        Log::WriteError("Tried to extend route with status: " + engine::EnumToString(route->ObjectStatus));
        return;
    }
    // A Left route that starts at -12 and is extended by 30 gets XDistance -30 and ends at x -42;
    // a Right one starting at 12 ends at 42.
    route->XDistance += route->DirectionAngle > 0.0f ? distance : -distance;
}

float BlockPromise::Junction::AlternativeRouteTaken(MovementDirection direction) {
    AltRoute* route = Find(direction);
    if (route == nullptr) {
        Log::WriteError("Invalid route found with direction: " + Name(direction));
        return 0.0f;
    }
    if (route->ObjectStatus != ObjectStatus::Active) {
        Log::WriteError("Tried to take route with status: " + engine::EnumToString(route->ObjectStatus));
        return 0.0f;
    }
    // Once turned, the route runs forward from its start z for as long as it was built (measured from
    // the pivot).
    const float end =
        route->StartingZPos + std::fabs(route->XDistance - route->StartingXPos + 2.0f * JunctionRotatorXOffset);
    if (LevelController* level = LevelController::instance()) {
        level->zPosForNextBlock = end;
        level->zPosFarActivated = end;
    }
    // For a Right route with start x 12, start z 100, XDistance 60 and a rotator x offset of 3,
    // the end above is 100 + |60 - 12 + 6| = 154 and the answer here is 88. Without a level the
    // answer is the same, but no end is stored.
    return route->StartingZPos - std::fabs(route->StartingXPos);
}

// ---- the promise ----

BlockPromise::BlockPromise(BlockTemplate* blockTemplate) : Template(blockTemplate) {
    if (const LevelController* level = LevelController::instance()) speed = level->BlockGenSpeedIncrease;
}

bool BlockPromise::Activated() const {
    const ::Block* block = Block.get();
    return block != nullptr && block->MyStatus > ObjectStatus::Loaded;
}

float BlockPromise::Distance() const {
    // Without a template the length counts as 0 and just the extra distance remains. With 5 pieces
    // and 4 extra units the result is 34.
    const int32_t length = Template != nullptr ? Template->BlockLength : 0;
    return extraDistanceAdded + static_cast<float>(length) * Gval::LanePieceLength;
}

void BlockPromise::ReserveJunction(std::initializer_list<MovementDirection> directions) {
    // lock() gives null instead of throwing when no shared pointer owns the promise. When one
    // does, the promise holds itself through MyJunctionRoot and lives until that pointer is
    // cleared.
    MyJunctionRoot = weak_from_this().lock();
    if (!MyJunctionRoot) Log::WriteError("junction reserved on a promise without an owner");
    MyJunction = std::make_shared<Junction>();
    MyJunction->AlternativeRoutes.reserve(directions.size());
    for (const MovementDirection direction : directions) {
        Junction::AltRoute route;
        route.ObjectStatus = ObjectStatus::Loading;
        route.Direction = direction;
        MyJunction->AlternativeRoutes.push_back(route);
    }
}

void BlockPromise::CreateAlternativeRoute(MovementDirection direction, float startingXPos, float /*startingYPos*/,
                                          float startingZPos) {
    Junction::AltRoute* route = MyJunction ? MyJunction->Find(direction) : nullptr;
    if (route == nullptr) {
        Log::WriteError("No route for direction: " + Name(direction));
        return;
    }
    // A reservation can be used once: a second call finds the route Active and leaves its start
    // and built length as they are.
    if (route->ObjectStatus != ObjectStatus::Loading) {
        Log::WriteError("Tried to create alternative route when object status was: " + engine::EnumToString(route->ObjectStatus));
        return;
    }
    route->StartingZPos = startingZPos;
    if (direction == MovementDirection::Right) {
        route->DirectionAngle = 90.0f;
        route->StartingXPos = startingXPos;
    } else if (direction == MovementDirection::Left) {
        route->DirectionAngle = -90.0f;
        route->StartingXPos = -startingXPos;
    }
    route->ObjectStatus = ObjectStatus::Active;
}
