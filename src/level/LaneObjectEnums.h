#pragma once
// The enumerations of lane objects: placement kind, template flags and record flags, destruction,
// height and hole classes, and the reactions to an approaching runner. The numbers are stored in object
// templates and block tables: they never change.
#include <cstdint>

#include "data/ConfigEnums.h"
#include "engine/serialize/EnumNames.h"

namespace Enums {

// How a lane object is placed: alone, as an empty parent carrying children, or as an object of its own
// type carrying children.
#define BRISKO_LANE_OBJECT_GROUP_TYPE(X) X(SingleObject, 0) X(Group, 1) X(GroupWithParent, 2)
BRISKO_CONFIG_ENUM(LaneObjectGroupType, uint8_t, BRISKO_LANE_OBJECT_GROUP_TYPE)

// Template flags of a lane object (bit flags). The running game reads CheckMovingSideCollision,
// MultiplayerAnimationNotCycleBased and IgnoreCollisionHeightCheck; the rest are authoring checks.
#define BRISKO_LANE_OBJECT_FLAGS(X)                                                                             \
    X(None, 0) X(MultipleShadows, 2) X(AllowDefaultSizeCollider, 4) X(AllowSmallCollider, 8)                    \
    X(AllowColliderVsMeshVolumeDifference, 16) X(NoCollider, 32) X(IgnoreWrongWidth, 64) X(IgnoreWrongHeight, 128) \
    X(AllowDisabledCollider, 256) X(NoAutomaticShadow, 512) X(IgnoreColliderBottomMismatch, 1024)              \
    X(AllowMultipleRampColliders, 2048) X(IgnoreBadRampColliderPivot, 4096)                                    \
    X(AllowedRotatedColliderUnderMyColliderHolder, 8192) X(CheckMovingSideCollision, 16384)                    \
    X(IgnoreColliderNotCentered, 32768) X(MultiplayerAnimationNotCycleBased, 65536)                            \
    X(IgnoreCollisionHeightCheck, 131072) X(AllowVeryShallowRamp, 262144) X(Dummy, 1073741824)
BRISKO_CONFIG_ENUM(LaneObjectFlags, int32_t, BRISKO_LANE_OBJECT_FLAGS)

// Further properties of a block's lane-object record (a flag set).
#define BRISKO_OBSTACLE_PROPERT_FLAGS(X)                                                                    \
    X(None, 0) X(RandomizeLane_Not_used_yet, 2) X(DisableShadow_Not_used_yet, 4) X(CustomPosition_Not_used_yet, 8) \
    X(CannotCollide_Not_used_yet, 16) X(MimicLanePart, 32) X(CanSink, 64) X(Any, -1)
BRISKO_CONFIG_ENUM(ObstaclePropertFlags, int32_t, BRISKO_OBSTACLE_PROPERT_FLAGS)

// How a smashed object goes.
#define BRISKO_LANE_OBJECT_DESTROY_TYPE(X) X(Default, 0) X(FlyOff, 1) X(Disappear, 2) X(Indestructible, 3) X(Fall, 4)
BRISKO_CONFIG_ENUM(LaneObjectDestroyType, int8_t, BRISKO_LANE_OBJECT_DESTROY_TYPE)

// Height class of an obstacle.
#define BRISKO_LANE_OBJECT_HEIGHT(X) X(Ignore, 0) X(OneLayer, 1) X(TwoLayers, 2)
BRISKO_CONFIG_ENUM(LaneObjectHeight, uint8_t, BRISKO_LANE_OBJECT_HEIGHT)

// The open gap at the bottom of an obstacle.
#define BRISKO_HOLESIZE(X) X(NoHole, 0) X(HalfLayer, 1) X(OneLayer, 2)
BRISKO_CONFIG_ENUM(HOLESIZE, uint8_t, BRISKO_HOLESIZE)

// The reaction a lane object plays when the runner comes near.
#define BRISKO_EFFECT_TYPE(X)                                                                                  \
    X(None, 0) X(ParticleEffect, 1) X(Animation, 2) X(ParticleEffectAndAnimation, 3) X(AnimationAndParticleEffect, 4) \
    X(AnimationParticleAnimation, 5) X(AnimationIdle, 6) X(AnimationIdleAndReact, 7)                           \
    X(AnimationIdleAndParticleEffect, 8) X(AnimationAndInteractAnimation, 9) X(InteractAnimation, 10)
BRISKO_CONFIG_ENUM(EffectType, uint8_t, BRISKO_EFFECT_TYPE)

}  // namespace Enums
