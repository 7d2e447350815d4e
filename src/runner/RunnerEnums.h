#pragma once
// Enumerations of the runner shared by the hub, the movement modes, the autopilot and the cameras: the
// control flags and movement state of a mover, the swipe kinds, collision animations and stunt states.
#include <cstdint>

#include "engine/serialize/EnumNames.h"
#include "ui/SwipeType.h"

namespace Enums {

// Control flags of a mover. Only MovementControl (the forward step and the movement step run) and
// InputControl (swipes are acted on) are tested by the runner; AnimationControl is set while an
// animation carries the character.
enum class CONTROLSTATE : int32_t {
    NoControl = 0,
    MovementControl = 2,
    InputControl = 4,
    FullControl = 6,
    DeclineControl = 8,
    RiseControl = 16,
    AnimationControl = 24,
};

constexpr bool HasControl(CONTROLSTATE state, CONTROLSTATE flag) {
    return (static_cast<int32_t>(state) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

inline engine::EnumTable<CONTROLSTATE> EnumNames(CONTROLSTATE) {
    using C = CONTROLSTATE;
    static constexpr engine::EnumEntry<C> kNames[] = {
        {"NoControl", C::NoControl},         {"MovementControl", C::MovementControl}, {"InputControl", C::InputControl},
        {"FullControl", C::FullControl},     {"DeclineControl", C::DeclineControl},   {"RiseControl", C::RiseControl},
        {"AnimationControl", C::AnimationControl},
    };
    return kNames;
}

// What a runner is doing; FreeFalling and Dead count as dead.
enum class MOVEMENTSTATE : int32_t {
    Running = 0,
    Jumping = 1,
    Dropping = 2,
    Sliding = 3,
    QuickLanding = 4,
    Rolling = 5,
    FreeFalling = 6,
    ClimbingRamp = 7,
    Resuming = 8,
    Dead = 9,
};

inline engine::EnumTable<MOVEMENTSTATE> EnumNames(MOVEMENTSTATE) {
    using M = MOVEMENTSTATE;
    static constexpr engine::EnumEntry<M> kNames[] = {
        {"Running", M::Running},           {"Jumping", M::Jumping},   {"Dropping", M::Dropping},
        {"Sliding", M::Sliding},           {"QuickLanding", M::QuickLanding}, {"Rolling", M::Rolling},
        {"FreeFalling", M::FreeFalling},   {"ClimbingRamp", M::ClimbingRamp}, {"Resuming", M::Resuming},
        {"Dead", M::Dead},
    };
    return kNames;
}

// The basic runner's stunt: a stunt is in progress while this is not None.
enum class StuntState : uint8_t { None = 0, OnStuntRamp = 1, PerformingStunt = 2, StuntFly = 3 };

// Whether the basic runner is inside a stunt area.
enum class InStuntAreaState : uint8_t { No = 0, Yes = 1, WaitingForLateAnalytics = 2 };

}  // namespace Enums
