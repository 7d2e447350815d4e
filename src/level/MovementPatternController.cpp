/*
 * Moves an object by changes of path offset rather than to absolute path points: GetNextPosition
 * works out the offset for the frame and adds its difference from CurrentPathPosition to wherever
 * the transform stands, so a shift made elsewhere is kept. Start launches a coroutine that does
 * this each frame when `automatic` is set; otherwise the owner calls it. In the jumping styles
 * JumpTime and LandingTime carry the state, a jump start later than the last landing meaning the
 * object is in the air. Jump fixes both ends of the leap, and CalculateJumpPosition steps between
 * them and records the landing.
 */
#include "level/MovementPatternController.h"

#include <string>

#include "core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/time/Time.h"

using engine::Vector3;

void MovementPatternController::Start() {
    StartingWorldPosition = transform()->position();
    LandingTime = engine::Time::time();
    if (automatic) engine::StartCoroutine(*this, MoveAutomatically());
}

engine::Routine MovementPatternController::MoveAutomatically() {
    // The handle is tested again after each resume, so the loop ends, rather than touching the
    // object, once the handle is empty.
    engine::Ptr<MovementPatternController> self(this);
    while (self && self->automatic) {
        self->transform()->position(self->GetNextPosition(engine::Time::time(), engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}

Vector3 MovementPatternController::PathPoint(float progress) const {
    return settings.MovementPattern->GetPointAlongPath(progress, ForwadDirection, RightDirection);
}

Vector3 MovementPatternController::GetNextPosition(float time, float deltaTime) {
    CurrentWorldPosition = transform()->position();
    if (!settings.MovementPattern) return CurrentWorldPosition;
    Vector3 next = CurrentPathPosition;
    switch (settings.MovementStyle) {
        case MovementStyle::ConstantSpeed:
            // The present offset is worked out afresh before progress moves on, so a reversal of
            // RightDirection since the last frame causes no sideways leap. At speed 2 and
            // deltaTime 0.5, progress 3 becomes 4 and the object moves by PathPoint(4) −
            // PathPoint(3).
            CurrentPathPosition = PathPoint(CurrentProgress);
            CurrentProgress += settings.MovementSpeed * deltaTime;
            next = PathPoint(CurrentProgress);
            break;
        case MovementStyle::ConstantSpeedJumping:
        case MovementStyle::FreeJumping:
            // Jump stamps JumpTime after LandingTime, so the flight's first step is taken in this
            // same call. A jump that lands at once sets both to the same time and falls into the
            // resting branch.
            if (CanJump(time)) Jump(time);
            if (IsInAir(time)) {
                next = CalculateJumpPosition(time, deltaTime);
            } else {
                // Resting sets both offsets to the same point, so the difference below is zero and
                // the object stays put.
                next = PathPoint(CurrentProgress);
                CurrentPathPosition = next;
            }
            break;
        case MovementStyle::None:
            break;
    }
    const Vector3 result = CurrentWorldPosition + (next - CurrentPathPosition);
    CurrentPathPosition = next;
    return result;
}

bool MovementPatternController::CanJump(float time) const {
    return JumpTime <= LandingTime && time >= LandingTime && time > LandingTime + settings.JumpInterval;
}

bool MovementPatternController::IsInAir(float time) const { return LandingTime < JumpTime || time < LandingTime; }

void MovementPatternController::Jump(float time) {
    JumpTime = time;
    JumpPathPosition = CurrentPathPosition;
    if (settings.MovementStyle == MovementStyle::FreeJumping) {
        LandingProgress = CurrentProgress + settings.JumpDistance;
    } else {
        const float closing = settings.JumpSpeed - settings.MovementSpeed;
        if (closing == 0.0f) {
            // The jump would have to cover an endless way: it lands at once, where it is.
            NoteJumpInPlace("its JumpSpeed equals its MovementSpeed");
            LandingProgress = CurrentProgress;
            LandingPathPosition = PathPoint(LandingProgress);
            LandingTime = time;
            return;
        }
        // The length D solves D / JumpSpeed + JumpInterval = D / MovementSpeed. With JumpSpeed 2,
        // MovementSpeed 1 and interval 1, D is 2: one second of rest and one of flight match two
        // seconds of steady movement.
        LandingProgress =
            CurrentProgress + settings.JumpSpeed * (settings.JumpInterval * settings.MovementSpeed / closing);
    }
    LandingPathPosition = PathPoint(LandingProgress);
    // Progress moves to the landing at take-off; the flight itself reads the two stored offsets,
    // not the progress.
    CurrentProgress = LandingProgress;
}

Vector3 MovementPatternController::CalculateJumpPosition(float time, float deltaTime) {
    const float a = Vector3::Distance(CurrentPathPosition, JumpPathPosition);
    const float b = Vector3::Distance(LandingPathPosition, JumpPathPosition);
    float f = 1.0f;
    if (b > 0.0f) {
        // The fraction comes from the way already covered, not from a clock: 1 of 4 units done at
        // JumpSpeed 2 and deltaTime 0.5 gives 0.25 + 0.25 = 0.5.
        f = a / b + (settings.JumpSpeed / b) * deltaTime;
    } else {
        NoteJumpInPlace("its landing point is where it started");
    }
    if (f >= 1.0f && JumpTime > LandingTime) LandingTime = time;
    if (engine::Transform* jumper = JumpObject.get()) {
        const auto keyCount = jumpCurve.length();
        const float end = keyCount > 0 ? jumpCurve[keyCount - 1].time : 0.0f;
        jumper->localPosition(UpDirection * (jumpCurve.Evaluate(f * end) * settings.JumpHeight));
    }
    return Vector3::Lerp(JumpPathPosition, LandingPathPosition, engine::Mathf::Clamp01(f));
}

void MovementPatternController::ChangeDirection() {
    const Vector3 n = RightDirection.normalized();
    for (Vector3* p : {&LandingPathPosition, &JumpPathPosition}) {
        Vector3 v = *p - CurrentPathPosition;
        // Reflection needs the unit normal: with n = (1, 0, 0), v = (3, 0, 5) becomes (−3, 0, 5).
        v -= n * (2.0f * Vector3::Dot(n, v));
        *p = CurrentPathPosition + v;
    }
    RightDirection = -RightDirection;
}

void MovementPatternController::NoteJumpInPlace(const char* why) {
    // A jump in place can recur after each JumpInterval, so the flag keeps the log to one entry.
    if (jumpInPlaceLogged_) return;
    jumpInPlaceLogged_ = true;
    Log::WriteError("MovementPatternController " + gameObject()->name() + ": a jump cannot go anywhere (" + why +
                    "); it lands at once where it started");
}
