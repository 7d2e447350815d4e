/*
 * Runs the flights as coroutines on the shared scheduler; a valid moveTowards handle is what
 * counts as flying and turns further requests away. Each flight waits a frame, then moves its
 * object one step per frame, holding only a weak reference between steps so that it does not keep
 * its mover alive. Two flags tie flights and clean-up together: inStep_ tells whether the clean-up
 * is called from the running step or from elsewhere, and cleaned lets it run once per flight. A
 * flight that arrives at a fixed point may start a second one towards the player.
 */
#include "runner/MoveTowardsTarget.h"

#include <cstdio>
#include <string>

#include "assets/ResLoadBase.h"
#include "characters/skills/PowerUps.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "runner/RunnerText.h"

namespace {

// Null without a loader, so callers bring their own fallback: default runner settings, or a pull
// margin of 10.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

const char* StateName(MainCharacterController::CharacterState state) {
    switch (state) {
        case MainCharacterController::CharacterState::Alive: return "Alive";
        case MainCharacterController::CharacterState::Dead: return "Dead";
        case MainCharacterController::CharacterState::Paused: return "Paused";
    }
    return "Alive";
}

// The level's own hub comes first; the component on the player's transform stands in for it.
// Callers test for null, which means neither was found.
MainCharacterController* PlayerHub() {
    if (const LevelController* level = LevelController::instance())
        if (MainCharacterController* hub = level->MainCharacterController.get()) return hub;
    if (engine::Transform* player = Gval::PlayerTransform.get()) return player->GetComponent<MainCharacterController>();
    return nullptr;
}

}  // namespace

// Inside a step the flight is the code now running, so it is left to reach its own co_return.
MoveTowardsTarget::~MoveTowardsTarget() {
    // A flight still scheduled would step a mover that is gone.
    if (moveTowards.IsValid() && !inStep_) engine::RoutineScheduler::Shared().Kill(moveTowards);
}

std::string MoveTowardsTarget::ToString() const {
    return std::string("MoveTowardsTarget (moving ") + (isMovingTowardsTarget() ? "True" : "False") + ", cleaned " +
           std::to_string(cleaned) + ")";
}

// ---- requests ----

void MoveTowardsTarget::PerformMoveTowardsTarget(engine::Transform* target, float speed, float jumpHeightModifier) {
    (void)jumpHeightModifier;
    if (isMovingTowardsTarget()) return;
    engine::Transform* moved = myTransform.get();
    // With the player at z 105 and the coin at z 103 the player is already past, so no flight
    // starts and the object stays where it is.
    if (target == nullptr || moved == nullptr || target->position().z > moved->position().z) {
        HandleDestroyComponent();
        return;
    }
    // Must be 0 before the flight starts: the clean-up returns early on 1, which would leave the
    // colliders off and the handle set.
    cleaned = 0;
    moveTowards = engine::RoutineScheduler::Shared().Run(MoveTowards(engine::Ptr<engine::Transform>(target), speed));
}

void MoveTowardsTarget::PerformMoveTowardsTarget(const engine::Vector3& targetPos, float speed, float jumpHeightModifier) {
    if (isMovingTowardsTarget()) return;
    cleaned = 0;
    moveTowards = engine::RoutineScheduler::Shared().Run(MoveTowardsAccel(targetPos, speed, jumpHeightModifier));
}

void MoveTowardsTarget::PerformMoveTowardsInParabola(const engine::Vector3& targetPos, float speed, float arcHeight,
                                                     LaneObject* myLaneObject) {
    if (isMovingTowardsTarget()) return;
    cleaned = 0;
    // The lane object is known here, so its colliders go off with the request; the two pulls look
    // theirs up a frame later, in TakeLaneObject.
    MyLaneObject = myLaneObject;
    SetColliders(false);
    moveTowards = engine::RoutineScheduler::Shared().Run(ParabolaMovement(targetPos, speed, arcHeight));
}

// ---- the flights ----

void MoveTowardsTarget::TakeLaneObject() {
    engine::Transform* moved = myTransform.get();
    LaneObject* lane = moved != nullptr ? moved->GetComponent<LaneObject>() : nullptr;
    if (lane == nullptr) return;
    MyLaneObject = lane;
    SetColliders(false);
}

void MoveTowardsTarget::SetColliders(bool enabled) {
    LaneObject* lane = MyLaneObject.get();
    if (lane == nullptr) return;
    lane->EnableColliders(enabled);
}

// The order matters: collecting measures from the object's new position and needs MyLaneObject,
// which the clean-up lets go. The colliders thus come back on only once the object is in its final
// place.
void MoveTowardsTarget::Finish(const engine::Vector3& target) {
    if (engine::Transform* moved = myTransform.get()) moved->position(target);
    TryCollectingLaneObject();
    HandleDestroyComponent();
}

void MoveTowardsTarget::ArriveOrHandOver(const engine::Vector3& target) {
    const LaneObject* lane = MyLaneObject.get();
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (Brisko::Skills::MagnetSkill::MagnetActive && lane != nullptr && lane->ObjectType == Enums::LaneObjectType::Collectable_Coin &&
        player != nullptr) {
        // The handle must be empty or the request below would be ignored as a second flight. The
        // old flight ends by itself, as its caller returns right after this call.
        moveTowards.Clear();
        expectToBeKilled = 1;
        const MainCharacterController* hub = PlayerHub();
        const GeneralConfigsAsset* tuning = Tuning();
        // The margin on top of the runner's base speed lets the coin gain on it: at base speed 12
        // and the fallback margin, the coin flies at 22 and closes 10 units a second.
        const float speed = (hub != nullptr ? hub->GetBaseMovementSpeed() : 0.0f) +
                            (tuning != nullptr ? tuning->MagnetPullSpeedMoreThanPlayerSpeed : 10.0f);
        PerformMoveTowardsTarget(Gval::PlayerTransform.get(), speed, 1.0f);
        return;
    }
    Finish(target);
}

// Each frame adds the change in hop height, then a straight step towards wherever the target is
// now. The mover must be owned by a shared_ptr, otherwise the first lock fails and the flight ends
// unflown.
engine::Routine MoveTowardsTarget::MoveTowards(engine::Ptr<engine::Transform> target, float speed) {
    std::weak_ptr<MoveTowardsTarget> weak = weak_from_this();
    co_await engine::NextFrame{};
    std::shared_ptr<MoveTowardsTarget> self = weak.lock();
    if (!self) co_return;
    TakeLaneObject();
    const GeneralConfigsAsset* tuning = Tuning();
    // Copied, so the hop keeps the same shape for the whole flight.
    const RunnerSettings::BasicRunnerSettings basic =
        tuning != nullptr ? tuning->BasicRunnerSettings : RunnerSettings::BasicRunnerSettings{};
    // A jump height of 2 gives a hop of 3 units where the curve reads 1, and a jump distance of 8
    // makes it last 0.8 seconds, whatever the pull speed.
    const float hopHeight = basic.JumpHeight * 1.5f;
    const engine::AnimationCurve hopCurve = basic.JumpCurve;
    const float hopDuration = basic.JumpDistance / 10.0f;
    float progress = 0.0f;
    float elapsed = 0.0f;
    float previousHeight = 0.0f;
    if (!PauseStep(self)) co_return;
    for (;;) {
        co_await engine::NextFrame{};
        self = weak.lock();
        if (!self) co_return;
        inStep_ = true;
        engine::Transform* moved = myTransform.get();
        // Without a transform, Finish neither moves nor collects; what remains is the clean-up,
        // which turns the lane object's colliders back on.
        if (moved == nullptr) {
            PrintDestroyedError();
            Finish(target ? target->position() : engine::Vector3());
            inStep_ = false;
            co_return;
        }
        // An object switched off in mid-flight is cleaned up where it is, without being put on the
        // target or collected.
        if (!moved->gameObject()->activeInHierarchy()) {
            HandleDestroyComponent();
            inStep_ = false;
            co_return;
        }
        const float dt = Brisko::Base::MainBase::deltaTime;
        if (progress < 1.0f) {
            // Only the difference to the last height is added, because the position already holds
            // the earlier part. With a hop of 3 and curve values 0.5 then 0.8, the second frame
            // adds 2.4 - 1.5 = 0.9.
            const float h = hopHeight * hopCurve.Evaluate(progress);
            moved->position(moved->position() + engine::Vector3(0.0f, h - previousHeight, 0.0f));
            previousHeight = h;
            progress += hopDuration > 0.0f ? dt / hopDuration : 1.0f;
        }
        elapsed += dt;
        // A target that is gone makes the object its own goal: the distance is 0 and the flight
        // ends this frame.
        const engine::Vector3 goal = target ? target->position() : moved->position();
        if (elapsed >= MaxFlyDuration) {
            const LevelController* level = LevelController::instance();
            const MainCharacterController* hub = PlayerHub();
            const float now = engine::Time::time();
            // Without a level both ages count as the full limit, so they do not hold back the
            // error below.
            const float sinceSuperHero = level != nullptr ? now - level->timeLastInSuperHero : MaxFlyDuration;
            const float sinceTeleport = level != nullptr ? now - level->timeLastTeleport : MaxFlyDuration;
            const bool dead = hub != nullptr && hub->State() == MainCharacterController::CharacterState::Dead;
            const std::string reason = level != nullptr ? level->reasonOfDeath : std::string();
            // The flight ends at the time limit in any case; this decides only whether it is
            // logged. A teleport 4 seconds ago fell within the 10 seconds of flight and explains
            // the delay, as does a death with reason "Hole".
            if (sinceSuperHero >= MaxFlyDuration && sinceTeleport >= MaxFlyDuration && (!dead || reason != "Hole")) {
                Log::WriteError("MoveTowards did not reach end " + Tools::getFullPath(moved) + " target " +
                                (target ? Tools::getFullPath(target.get()) : std::string("null")) + " progress " +
                                runner_text::Float(progress) + " myPos " + runner_text::Vector(moved->position()) +
                                " targetPos " + runner_text::Vector(goal) + " speed " + runner_text::Float(speed) +
                                " sinceSuperHero " + runner_text::Float(sinceSuperHero) + " sinceTeleport " +
                                runner_text::Float(sinceTeleport) + " charState " +
                                (hub != nullptr ? StateName(hub->State()) : "None") + " reasonOfDeath " + reason);
            }
            Finish(goal);
            inStep_ = false;
            co_return;
        }
        moved->position(engine::Vector3::MoveTowards(moved->position(), goal, speed * dt));
        if ((moved->position() - goal).sqrMagnitude() <= minDistSquared) {
            Finish(goal);
            inStep_ = false;
            co_return;
        }
        if (!PauseStep(self)) co_return;
    }
}

engine::Routine MoveTowardsTarget::MoveTowardsAccel(engine::Vector3 targetPos, float speed, float jumpHeightModifier) {
    std::weak_ptr<MoveTowardsTarget> weak = weak_from_this();
    co_await engine::NextFrame{};
    std::shared_ptr<MoveTowardsTarget> self = weak.lock();
    if (!self) co_return;
    TakeLaneObject();
    // Written as a negation so that NaN is caught too; below, the speed is a divisor.
    if (!(speed > 0.0f)) {
        // A pull without speed would hang until the time limit: it lands at once.
        inStep_ = true;
        Finish(targetPos);
        inStep_ = false;
        co_return;
    }
    const GeneralConfigsAsset* tuning = Tuning();
    const RunnerSettings::BasicRunnerSettings basic =
        tuning != nullptr ? tuning->BasicRunnerSettings : RunnerSettings::BasicRunnerSettings{};
    const float hopHeight = basic.JumpHeight * 1.5f * jumpHeightModifier;
    const engine::AnimationCurve hopCurve = basic.JumpCurve;
    float progress = 0.0f;
    float elapsed = 0.0f;
    float previousHeight = 0.0f;
    const engine::Transform* start = myTransform.get();
    // The hop is spread over the time the way would take at the starting speed: 20 units at speed
    // 10 give 2 seconds. The pull accelerates, so the object can arrive before the hop is over.
    const float duration = start != nullptr ? engine::Vector3::Distance(start->position(), targetPos) / speed : 0.0f;
    if (!PauseStep(self)) co_return;
    for (;;) {
        co_await engine::NextFrame{};
        self = weak.lock();
        if (!self) co_return;
        inStep_ = true;
        engine::Transform* moved = myTransform.get();
        if (moved == nullptr) {
            PrintDestroyedError();
            Finish(targetPos);
            inStep_ = false;
            co_return;
        }
        if (!moved->gameObject()->activeInHierarchy()) {
            HandleDestroyComponent();
            inStep_ = false;
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        engine::Vector3 hop;
        if (progress < 1.0f) {
            const float h = hopHeight * hopCurve.Evaluate(progress);
            // After the first quarter the hop applies only while the object is not below the
            // target's height. previousHeight is updated even when the hop is skipped, so a later
            // frame adds one frame's change and not the missed sum.
            if (progress < 0.25f || !(moved->position().y < targetPos.y)) hop = engine::Vector3(0.0f, h - previousHeight, 0.0f);
            previousHeight = h;
            progress += duration > 0.0f ? dt / duration : 1.0f;
        }
        elapsed += dt;
        if (elapsed >= MaxFlyDuration) {
            Log::WriteError("MoveTowardsAccel did not reach end " + Tools::getFullPath(moved) + " progress " +
                            runner_text::Float(progress) + " myPos " + runner_text::Vector(moved->position()) +
                            " targetPos " + runner_text::Vector(targetPos) + " speed " + runner_text::Float(speed));
            Finish(targetPos);
            inStep_ = false;
            co_return;
        }
        moved->position(engine::Vector3::MoveTowards(moved->position(), targetPos, speed * dt) + hop);
        // From speed 10 with a frame of 0.02 seconds: (10 + 1.2) * 1.01 = 11.312 for the next
        // frame.
        speed = (speed + dt * 60.0f) * 1.01f;
        if ((moved->position() - targetPos).sqrMagnitude() > minDistSquared) {
            if (!PauseStep(self)) co_return;
            continue;
        }
        ArriveOrHandOver(targetPos);
        inStep_ = false;
        co_return;
    }
}

engine::Routine MoveTowardsTarget::ParabolaMovement(engine::Vector3 targetPos, float speed, float arcHeight) {
    std::weak_ptr<MoveTowardsTarget> weak = weak_from_this();
    co_await engine::NextFrame{};
    std::shared_ptr<MoveTowardsTarget> self = weak.lock();
    if (!self) co_return;
    if (!(speed > 0.0f)) {
        // A flight without speed would hang until the time limit: it lands at once.
        inStep_ = true;
        Finish(targetPos);
        inStep_ = false;
        co_return;
    }
    const engine::Transform* first = myTransform.get();
    // Without a transform the start equals the target and the duration is 0; the first step then
    // finds no transform and finishes.
    const engine::Vector3 start = first != nullptr ? first->position() : targetPos;
    const float duration = engine::Vector3::Distance(start, targetPos) / speed;
    float elapsed = 0.0f;
    if (!PauseStep(self)) co_return;
    for (;;) {
        co_await engine::NextFrame{};
        self = weak.lock();
        if (!self) co_return;
        inStep_ = true;
        engine::Transform* moved = myTransform.get();
        if (moved == nullptr) {
            PrintDestroyedError();
            Finish(targetPos);
            inStep_ = false;
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // Up to t = 1 the place is computed from the start point, not from the last position. With
        // a duration of 0.5, a frame that brings elapsed to 0.52 takes a straight step instead,
        // and the flight ends in that same frame.
        if (t <= 1.0f) {
            moved->position(GameUtil::Parabola(start, targetPos, arcHeight, t));
        } else {
            moved->position(engine::Vector3::MoveTowards(moved->position(), targetPos, speed * dt));
        }
        if (elapsed >= MaxFlyDuration) {
            Log::WriteError("ParabolaMovement did not reach end " + Tools::getFullPath(moved) + " progress " +
                            runner_text::Float(t) + " myPos " + runner_text::Vector(moved->position()) + " targetPos " +
                            runner_text::Vector(targetPos) + " speed " + runner_text::Float(speed) + " arcHeight " +
                            runner_text::Float(arcHeight));
            Finish(targetPos);
            inStep_ = false;
            co_return;
        }
        // An object that starts small grows ahead of its flight: scale 0.5 at t = 0.2, full size
        // from t = 0.7. One that starts at full size is left alone.
        if (moved->localScale().x < 1.0f) {
            const float s = std::min(1.0f, t + 0.3f);
            moved->localScale(engine::Vector3(s, s, s));
        }
        if ((moved->position() - targetPos).sqrMagnitude() <= minDistSquared || elapsed >= duration) {
            ArriveOrHandOver(targetPos);
            inStep_ = false;
            co_return;
        }
        if (!PauseStep(self)) co_return;
    }
}

// ---- clean-up and hand-over ----

bool MoveTowardsTarget::PauseStep(std::shared_ptr<MoveTowardsTarget>& self) {
    // Once this returns true, self is empty and the mover may be destroyed at any time, so the
    // flight goes straight to its wait and locks again before touching a member. After false it
    // must return at once.
    inStep_ = false;
    // A count of 1 means the routine's own reference is the last. Resetting it here would destroy
    // the mover inside its own member function; instead it goes when the coroutine ends.
    if (self.use_count() == 1) {
        // Nothing else keeps the mover: its flight ends with it (and must not kill itself on the way).
        moveTowards.Clear();
        return false;
    }
    self.reset();
    return true;
}

void MoveTowardsTarget::HandleDestroyComponent() {
    // Makes repeated calls harmless until the next request sets cleaned back to 0.
    if (cleaned == 1) return;
    // The caller may hold the last owner of this mover only through its lane object.
    std::shared_ptr<MoveTowardsTarget> keep = weak_from_this().lock();
    cleaned = 1;
    expectToBeKilled = 0;
    // A parabola stopped early, say at t = 0.2, would otherwise leave the object at half size.
    if (engine::Transform* moved = myTransform.get()) moved->localScale(engine::Vector3::one());
    if (moveTowards.IsValid()) {
        // Inside its own step the flight ends there; a flight from elsewhere is killed.
        if (!inStep_ && moveTowards.IsRunning() && !engine::RoutineScheduler::Shared().Kill(moveTowards)) {
            // While the menu loads, a failed kill is expected and not logged.
            const Main* main = Main::instance();
            if (main == nullptr || !main->menuIsLoading) Log::WriteError("MoveTowardsTarget: the flight could not be stopped");
        }
        // With the handle empty, the next request is accepted.
        moveTowards.Clear();
    }
    // Has to come before MyLaneObject is dropped, since SetColliders reaches the colliders through
    // it.
    SetColliders(true);
    // The lane object keeps this mover for its next flight.
    MyLaneObject = nullptr;
}

void MoveTowardsTarget::TryCollectingLaneObject() {
    LaneObject* lane = MyLaneObject.get();
    engine::Transform* moved = myTransform.get();
    if (lane == nullptr || moved == nullptr || !lane->enabled() || !lane->gameObject()->activeInHierarchy()) return;
    if (!Gval::IsCollectable(static_cast<int32_t>(lane->ObjectType))) return;
    engine::Transform* player = Gval::PlayerTransform.get();
    // An object that landed away from the player, as after a flight to a fixed point, stays where
    // it landed.
    if (player == nullptr || (player->position() - moved->position()).sqrMagnitude() >= minDistSquared) return;
    const LevelController* level = LevelController::instance();
    if (level != nullptr && level->RunEnding) return;
    // A disabled active controller is switched on before the object is put at the player's
    // position, so that it is running when the two meet.
    if (const MainCharacterController* hub = player->GetComponent<MainCharacterController>())
        if (MovementController* active = hub->ActiveController.get(); active != nullptr && !active->enabled()) active->enabled(true);
    lane->transform()->position(player->position());
}

void MoveTowardsTarget::PrintDestroyedError() { Log::WriteError("Component transform has been destroyed"); }
