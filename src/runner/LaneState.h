#pragma once
// LaneState: how an automated runner sees one lane it has examined (what blocks it, where, and what the
// runner must do about it), with the flags of Enums::LaneStateFlags. The all-zero record (no flags) means
// that no lane has been chosen.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/object/Ptr.h"
#include "engine/physics/Collider.h"

namespace Enums {

enum class LaneStateFlags : uint16_t {
    OutOfBounds = 1,
    Empty = 2,
    Ramp = 4,
    Hole = 8,
    Jump = 16,
    Slide = 32,
    OnHighGround = 64,
    IsBad = 128,
    Trampoline = 256,
    QuicklandCantReachObstacle = 512,
    QuicklandToTopOfObstacle = 1024,
    LandToTopOfObstacle = 2048,
    All = 65535,
};

constexpr LaneStateFlags operator|(LaneStateFlags a, LaneStateFlags b) {
    return static_cast<LaneStateFlags>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr LaneStateFlags operator&(LaneStateFlags a, LaneStateFlags b) {
    return static_cast<LaneStateFlags>(static_cast<uint16_t>(a) & static_cast<uint16_t>(b));
}
constexpr LaneStateFlags operator~(LaneStateFlags a) { return static_cast<LaneStateFlags>(~static_cast<uint16_t>(a)); }

}  // namespace Enums

struct LaneState {
    static constexpr int8_t NoLane = 127;

    // NoLane when the record was made from flags alone.
    int8_t lane = 0;
    Enums::LaneStateFlags flags{};
    float obstacleY = 0.0f;
    // z of the nearest blocking front.
    float obstacleFrontZ = 0.0f;
    float obstacleTopY = 0.0f;
    // The collider that decided the state.
    engine::Ptr<engine::Collider> collider;

    // All zero: no lane chosen.
    LaneState() = default;
    // Flags alone (also the implicit conversion): no lane, no obstacle heights, no front yet.
    LaneState(Enums::LaneStateFlags f)  // NOLINT(google-explicit-constructor)
        : lane(NoLane),
          flags(f),
          obstacleY(std::numeric_limits<float>::quiet_NaN()),
          obstacleFrontZ(-std::numeric_limits<float>::infinity()),
          obstacleTopY(std::numeric_limits<float>::quiet_NaN()) {}
    LaneState(Enums::LaneStateFlags f, int8_t laneIndex) : LaneState(f) { lane = laneIndex; }

    // Every given bit is set (true for no bits).
    constexpr bool CheckFlag(Enums::LaneStateFlags f) const { return (flags & f) == f; }
    // Any given bit is set.
    constexpr bool CheckFlagAny(Enums::LaneStateFlags f) const { return static_cast<uint16_t>(flags & f) != 0; }
    constexpr void SetFlag(Enums::LaneStateFlags f, bool enable) {
        if (enable)
            EnableFlag(f);
        else
            ClearFlag(f);
    }
    constexpr void EnableFlag(Enums::LaneStateFlags f) { flags = flags | f; }
    constexpr void ClearFlag(Enums::LaneStateFlags f) { flags = flags & ~f; }

    // Stores z as the front when none is stored yet (the stored value is infinite) or z lies nearer.
    bool TrySetObstacleZ(float z) {
        if (std::isinf(obstacleFrontZ) || z < obstacleFrontZ) {
            obstacleFrontZ = z;
            return true;
        }
        return false;
    }
    // The same, and z is also stored when the lane has any of canOverrideFlags.
    bool TrySetObstacleZIgnoreState(float z, Enums::LaneStateFlags canOverrideFlags) {
        if (CheckFlagAny(canOverrideFlags)) {
            obstacleFrontZ = z;
            return true;
        }
        return TrySetObstacleZ(z);
    }
};
