#pragma once
// Gval: process-wide values shared by the level, the runner, the characters and the screens: the physics
// layer numbers and masks looked up by layer name, the level's fixed lengths, the player's transform,
// cached wait objects for routines, vector and rotation constants, and small bit-flag tests.
//
// The layer values are looked up from the engine's layer table the first time Gval is asked for one,
// which happens after the host registered the project's layer names (never during static
// initialisation); a name missing from the table is logged and its layer reads -1. Main thread only,
// except the flag tests.
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

class Gval {
public:
    Gval() = delete;

    // The layer numbers and the masks made from them.
    struct Layers {
        int32_t layer_Default = 0;
        int32_t layer_Object = 0;
        int32_t layer_Enemy = 0;
        int32_t layer_Enemy_ignore_raycast = 0;
        int32_t layer_Terrain = 0;
        int32_t layer_MainCharacter = 0;
        int32_t layer_Projectile = 0;
        int32_t layer_InputLayer = 0;
        int32_t layer_UI = 0;
        int32_t layer_Trigger = 0;
        int32_t layer_Obstacle = 0;
        int32_t layer_Ramp = 0;
        int32_t layer_Collectable = 0;
        int32_t layer_AITrigger = 0;
        int32_t layer_StuntTrigger = 0;

        int32_t LayerMask_Obstacle = 0;
        int32_t LayerMask_Ramp = 0;
        int32_t LayerMask_Ground = 0;
        int32_t LayerMask_Trigger = 0;
        int32_t LayerMask_Stunt = 0;
        int32_t LayerMask_TriggerStunt = 0;
        int32_t LayerMask_Collectable = 0;
        int32_t LayerMask_Default = 0;
    };

    // Looks the layers up on first use; later calls return the same values.
    static const Layers& layers();
    // Looks the layers up again from the current layer table (tests, or a host that renamed layers).
    static void ReloadLayers();

    static int32_t layer_Default() { return layers().layer_Default; }
    static int32_t layer_Object() { return layers().layer_Object; }
    static int32_t layer_Enemy() { return layers().layer_Enemy; }
    static int32_t layer_Enemy_ignore_raycast() { return layers().layer_Enemy_ignore_raycast; }
    static int32_t layer_Terrain() { return layers().layer_Terrain; }
    static int32_t layer_MainCharacter() { return layers().layer_MainCharacter; }
    static int32_t layer_Projectile() { return layers().layer_Projectile; }
    static int32_t layer_InputLayer() { return layers().layer_InputLayer; }
    static int32_t layer_UI() { return layers().layer_UI; }
    static int32_t layer_Trigger() { return layers().layer_Trigger; }
    static int32_t layer_Obstacle() { return layers().layer_Obstacle; }
    static int32_t layer_Ramp() { return layers().layer_Ramp; }
    static int32_t layer_Collectable() { return layers().layer_Collectable; }
    static int32_t layer_AITrigger() { return layers().layer_AITrigger; }
    static int32_t layer_StuntTrigger() { return layers().layer_StuntTrigger; }
    static int32_t LayerMask_Obstacle() { return layers().LayerMask_Obstacle; }
    static int32_t LayerMask_Ramp() { return layers().LayerMask_Ramp; }
    static int32_t LayerMask_Ground() { return layers().LayerMask_Ground; }
    static int32_t LayerMask_Trigger() { return layers().LayerMask_Trigger; }
    static int32_t LayerMask_Stunt() { return layers().LayerMask_Stunt; }
    static int32_t LayerMask_TriggerStunt() { return layers().LayerMask_TriggerStunt; }
    static int32_t LayerMask_Collectable() { return layers().LayerMask_Collectable; }
    static int32_t LayerMask_Default() { return layers().LayerMask_Default; }

    // The bit of a layer: 1 shifted left by (layer & 31), so a failed look-up (-1) gives bit 31.
    static constexpr int32_t LayerBit(int32_t layer) {
        return static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    }

    // Length of one lane piece of a block, in world units.
    static constexpr float LanePieceLength = 6.0f;
    // Road that must lie built ahead of the runner, in world units.
    static constexpr float MinimumBlockGenerationDistance = 180.0f;
    static constexpr float MinimumMovementSpeed = 0.001f;

    // The player character's root; set by whoever creates or swaps the player, empty once destroyed.
    static inline engine::Ptr<engine::Transform> PlayerTransform;
    // Id of the global shader value "_CustomTime" (set by the main object at creation).
    static inline int32_t shader_id_customTime = 0;

    static constexpr engine::Vector3 V3zero{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 V3one{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 V3Right{1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 V3Up{0.0f, 1.0f, 0.0f};
    static constexpr engine::Vector3 V3Forward{0.0f, 0.0f, 1.0f};
    // Euler angles in degrees.
    static constexpr engine::Vector3 TiltRight{0.0f, 0.0f, -90.0f};
    static constexpr engine::Vector3 TiltLeft{0.0f, 0.0f, 90.0f};
    static constexpr engine::Quaternion quatIdentity{0.0f, 0.0f, 0.0f, 1.0f};

    // The background-loading priority that the level restores when its start-up, a lane-height change or
    // a teleport is over (the boot and the level raise it while they load).
    static constexpr engine::ThreadPriority defaultbgLoadingPrio = engine::ThreadPriority::BelowNormal;
    // The priority that the level restores for the thread of the routine scheduler (the main thread) when
    // its start-up is over.
    static constexpr engine::ThreadPriorityLevel defaultRoutinePrio = engine::ThreadPriorityLevel::Normal;

    // ---- bit flags (any thread) ----
    static constexpr bool flagCheck(int32_t val, int32_t flag) { return (val & flag) == flag; }
    static constexpr bool globalFlagCheck(int32_t val, int32_t check) { return (val & check) == check; }
    static constexpr bool isGameModeAvailableOnSite(int32_t val, int32_t check) { return (val & check) == check; }
    // Every bit of val is set in check (the operands in the opposite order).
    static constexpr bool accessoryMechanicCheck(int32_t val, int32_t check) { return (check & val) == val; }
    static constexpr bool flagContains(int32_t val, int32_t flag) { return (val & flag) != 0; }
    static constexpr int32_t flagSet(int32_t val, int32_t flag) { return val | flag; }
    static constexpr int32_t flagClear(int32_t val, int32_t flag) { return val & ~flag; }
    static constexpr void globalFlagSet(int32_t& val, int32_t flag) { val |= flag; }
    static constexpr void globalFlagClear(int32_t& val, int32_t flag) { val &= ~flag; }
    // True when restrictions is 0 or has the bit of site (site & 31).
    static constexpr bool isSiteAvailable(int32_t site, int32_t restrictions) {
        return restrictions == 0 || (restrictions & LayerBit(site)) != 0;
    }

    // The cached wait object for exactly that many seconds (the same object for every caller).
    static const engine::Seconds& WaitForSeconds(float seconds);
    static const engine::RealSeconds& WaitForSecondsRealTime(float seconds);

    // True when the asset registry classifies the lane-object type as a collectable.
    static bool IsCollectable(int32_t laneObjectType);
};
