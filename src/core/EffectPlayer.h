#pragma once
// Plays one particle effect (an object with one or more particle systems) for a time, optionally following
// a target, and then hands the object back to its object pool (or destroys it when it never came from
// one). The level keeps a pool per effect kind and places, activates and plays its effects; other callers
// play with no target and a duration (the largest finite float plays until they stop it).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "assets/ObjectPool.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"

class LaneObject;

class EffectPlayer : public engine::Behaviour {
public:
    // ---- fields, in declaration order ----
    // How many frame steps each system is advanced before it starts.
    int32_t PrePlayFrames = 1;
    // Added to the place the effect is played at and to the followed target's position.
    engine::Vector3 PositionOffset;
    // Times the runner's current speed, added while following.
    engine::Vector3 playerMoveSpeedOffset;
    // Editor setting; not read at run time.
    bool FetchParticleSystems = false;
    std::vector<engine::Ptr<engine::ParticleSystem>> ParticleSystems;
    // The longest main duration of the systems, raised by Play, never lowered.
    float Duration = 0.0f;
    // Ends only when the follow target disappears or becomes inactive.
    bool Indefinite = false;
    // Scaled game time at which a timed effect ends.
    float TimeEnd = 0.0f;
    engine::Ptr<engine::Transform> FollowTarget;
    bool FollowTargetAssigned = false;
    engine::Ptr<LaneObject> TargetLaneObject;
    // The pool's reference of this instance (empty when it was made outside a pool).
    Brisko::Base::ObjectPool::ItemReference MyPoolItem;
    engine::Ptr<engine::Transform> MyTransform;
    // An extra offset the level sets for one play; zero after each stop.
    engine::Vector3 tempOffset;
    // Follow only the target's z.
    bool followOnlyZ = false;

    template <class F>
    static void Fields(F& f) {
        using E = EffectPlayer;
        f("PrePlayFrames", &E::PrePlayFrames)("PositionOffset", &E::PositionOffset)(
            "playerMoveSpeedOffset", &E::playerMoveSpeedOffset)("FetchParticleSystems", &E::FetchParticleSystems)(
            "ParticleSystems", &E::ParticleSystems)("Duration", &E::Duration)("Indefinite", &E::Indefinite)(
            "followOnlyZ", &E::followOnlyZ);
    }

    void Awake() override;
    void Update() override;

    void Play(engine::Transform* followTarget, LaneObject* laneObject, float duration, bool unscaledDeltaTime);
    void Stop();
    // A missing target changes nothing.
    void SetFollowTarget(engine::Transform* followTarget);
    float GetDuration() const { return Duration; }
};
