/*
 * Plays a set of particle systems as one effect, keeps the object on a followed target and ends it
 * when its time is up or the target is lost. Awake raises Duration to the longest system, Play
 * fixes the target and TimeEnd, and Update then moves the object and decides whether to call Stop.
 * Stop clears the follow state and returns the object to its pool, or destroys it if it has none.
 */
#include "core/EffectPlayer.h"

#include <algorithm>

#include "core/MainBase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/time/Time.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"

namespace {

// The runner's current forward speed, through the level's main character (0 outside a run).
float RunnerSpeed() {
    const LevelController* level = LevelController::instance();
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    return hub != nullptr ? hub->GetMovementSpeed() : 0.0f;
}

}  // namespace

void EffectPlayer::Awake() {
    MyTransform = transform();
    for (const engine::Ptr<engine::ParticleSystem>& system : ParticleSystems) {
        if (const engine::ParticleSystem* ps = system.get()) Duration = std::max(Duration, ps->main().duration);
    }
    tempOffset = engine::Vector3();
}

void EffectPlayer::Play(engine::Transform* followTarget, LaneObject* laneObject, float duration, bool unscaledDeltaTime) {
    // A shorter request does not cut the effect: with Duration at 2 and 0.5 asked for, it stays 2.
    Duration = std::max(Duration, duration);
    SetFollowTarget(followTarget);
    if (followTarget != nullptr) transform()->localScale(followTarget->localScale());
    TargetLaneObject = laneObject;
    TimeEnd = engine::Time::time() + Duration;
    const float dt = unscaledDeltaTime ? Brisko::Base::MainBase::unscaledDeltaTime : Brisko::Base::MainBase::deltaTime;
    for (const engine::Ptr<engine::ParticleSystem>& system : ParticleSystems) {
        engine::ParticleSystem* ps = system.get();
        if (ps == nullptr) continue;
        ps->Clear(false);
        // Advances the system before it is shown: 3 frames at a dt of 0.02 start it 0.06 seconds
        // in.
        for (int32_t i = 0; i < PrePlayFrames; ++i) ps->Simulate(dt, false, false, true);
        if (unscaledDeltaTime) ps->main().useUnscaledTime = true;
        ps->Play(false);
    }
}

void EffectPlayer::SetFollowTarget(engine::Transform* followTarget) {
    // Null keeps the present target. An effect that never had one stays in place, since Update
    // moves it only while a target exists.
    if (followTarget == nullptr) return;
    FollowTarget = followTarget;
    FollowTargetAssigned = true;
}

void EffectPlayer::Update() {
    if (engine::Transform* target = FollowTarget.get()) {
        const float s = RunnerSpeed();
        const engine::Vector3 p = target->position();
        engine::Transform* own = MyTransform.get();
        if (own == nullptr) own = transform();
        if (followOnlyZ) {
            engine::Vector3 q = own->position();
            // With the target at z 100, offsets 2 and 0, speed 10 and a speed factor of 0.1, z
            // becomes 103; x and y are kept.
            q.z = p.z + PositionOffset.z + tempOffset.z + s * playerMoveSpeedOffset.z;
            own->position(q);
        } else {
            own->position(p + PositionOffset + tempOffset + playerMoveSpeedOffset * s);
        }
    } else if (FollowTargetAssigned) {
        // A target was assigned but no longer exists, which differs from never having had one.
        Stop();
        return;
    }
    if (Indefinite) {
        // TimeEnd is not consulted here; only a missing or inactive target ends the effect.
        const engine::Transform* target = FollowTarget.get();
        if (target == nullptr || !target->gameObject()->activeInHierarchy()) Stop();
    } else if (engine::Time::time() > TimeEnd) {
        Stop();
    }
}

void EffectPlayer::Stop() {
    // Cleared before the object goes back to the pool, so its next use does not start with this
    // target.
    FollowTarget.reset();
    FollowTargetAssigned = false;
    tempOffset = engine::Vector3();
    if (!MyPoolItem.IsValid()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // A pooled object whose reference has gone stale belongs to someone else now: left untouched.
    if (Brisko::Base::ObjectPool::ObjectPoolItem* item = MyPoolItem.Item()) item->ReturnToPool(true, false);
}
