#pragma once
// Moves its object along a movement pattern (MovementPattern.h), without physics: at constant speed, or in
// jumps from one point of the path to a later one. During a jump the child JumpObject is lifted along
// UpDirection by jumpCurve (over the jump, whose end is the curve's last key) × JumpHeight.
//
// Styles:
//   ConstantSpeed         the path is followed at MovementSpeed per second.
//   ConstantSpeedJumping  the object rests JumpInterval seconds, then jumps at JumpSpeed over the ground
//                         constant movement would have covered while waiting:
//                         JumpSpeed × JumpInterval × MovementSpeed / (JumpSpeed − MovementSpeed).
//   FreeJumping           rests JumpInterval seconds, then jumps JumpDistance further at JumpSpeed.
//   None                  the object stays where it is.
// A jump that cannot go anywhere (ConstantSpeedJumping with JumpSpeed equal to MovementSpeed, or a
// landing point that is the starting point) lands at once where it started, and the controller says so
// once.
//
// With `automatic` set it moves itself from its start, every frame while `automatic` stays set; otherwise
// the owner asks GetNextPosition and places it. Times are the engine's game time and frame time.
#include <cstdint>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"
#include "level/MovementPattern.h"

class MovementPatternController : public engine::Behaviour {
public:
    enum class MovementStyle : int32_t { None = 0, ConstantSpeed = 1, ConstantSpeedJumping = 2, FreeJumping = 3 };
    friend engine::EnumTable<MovementStyle> EnumNames(MovementStyle) {
        static constexpr engine::EnumEntry<MovementStyle> kNames[] = {
            {"None", MovementStyle::None},
            {"ConstantSpeed", MovementStyle::ConstantSpeed},
            {"ConstantSpeedJumping", MovementStyle::ConstantSpeedJumping},
            {"FreeJumping", MovementStyle::FreeJumping},
        };
        return kNames;
    }

    struct MovementSettings {
        engine::Ptr<::MovementPattern> MovementPattern;
        MovementPatternController::MovementStyle MovementStyle = MovementPatternController::MovementStyle::None;
        float MovementSpeed = 1.0f;
        float JumpSpeed = 2.0f;
        float JumpHeight = 10.0f;
        float JumpDistance = 1.0f;
        float JumpInterval = 1.0f;

        template <class F>
        static void Fields(F& f) {
            f("MovementPattern", &MovementSettings::MovementPattern)("MovementStyle", &MovementSettings::MovementStyle)(
                "MovementSpeed", &MovementSettings::MovementSpeed)("JumpSpeed", &MovementSettings::JumpSpeed)(
                "JumpHeight", &MovementSettings::JumpHeight)("JumpDistance", &MovementSettings::JumpDistance)(
                "JumpInterval", &MovementSettings::JumpInterval);
        }
    };

    engine::Ptr<engine::Transform> JumpObject;
    MovementSettings settings;
    // Game times of the last jump's start and of the last landing.
    float JumpTime = -3.0f;
    float LandingTime = -2.0f;
    // Set in the scene: the path's forward and sideways axes and the jump's up axis.
    engine::Vector3 ForwadDirection;
    engine::Vector3 RightDirection;
    engine::Vector3 UpDirection;
    engine::Vector3 StartingWorldPosition;
    engine::Vector3 CurrentWorldPosition;
    // Offsets on the path, from the path's start.
    engine::Vector3 CurrentPathPosition;
    engine::Vector3 JumpPathPosition;
    engine::Vector3 LandingPathPosition;
    // Distances along the path (nothing reads Progress).
    float CurrentProgress = 0.0f;
    float LandingProgress = 0.0f;
    float Progress = 0.0f;
    // The height of a jump over its course; its last key's time is the jump's end.
    engine::AnimationCurve jumpCurve;
    bool automatic = false;

    void Start() override;

    // The world position for this frame (and the path state moved on to it).
    engine::Vector3 GetNextPosition(float time, float deltaTime);
    // At rest, landed, and the interval since the landing is over.
    bool CanJump(float time) const;
    bool IsInAir(float time) const;
    void Jump(float time);
    // The path offset of the jump in progress for this frame (and the jump object's lift); lands the jump
    // once it has covered the whole way.
    engine::Vector3 CalculateJumpPosition(float time, float deltaTime);
    void ReactToCollision() { ChangeDirection(); }
    // Mirrors the jump's start and landing about the plane through the current path point across
    // RightDirection, then reverses RightDirection.
    void ChangeDirection();

    template <class F>
    static void Fields(F& f) {
        f("JumpObject", &MovementPatternController::JumpObject)("settings", &MovementPatternController::settings)(
            "JumpTime", &MovementPatternController::JumpTime)("LandingTime", &MovementPatternController::LandingTime)(
            "ForwadDirection", &MovementPatternController::ForwadDirection)(
            "RightDirection", &MovementPatternController::RightDirection)(
            "UpDirection", &MovementPatternController::UpDirection)(
            "StartingWorldPosition", &MovementPatternController::StartingWorldPosition)(
            "CurrentWorldPosition", &MovementPatternController::CurrentWorldPosition)(
            "CurrentPathPosition", &MovementPatternController::CurrentPathPosition)(
            "JumpPathPosition", &MovementPatternController::JumpPathPosition)(
            "LandingPathPosition", &MovementPatternController::LandingPathPosition)(
            "CurrentProgress", &MovementPatternController::CurrentProgress)(
            "LandingProgress", &MovementPatternController::LandingProgress)("Progress", &MovementPatternController::Progress)(
            "jumpCurve", &MovementPatternController::jumpCurve)("automatic", &MovementPatternController::automatic);
    }

private:
    engine::Vector3 PathPoint(float progress) const;
    // Says once that a jump of this controller could not go anywhere.
    void NoteJumpInPlace(const char* why);
    engine::Routine MoveAutomatically();

    bool jumpInPlaceLogged_ = false;
};

using MovementSettings = MovementPatternController::MovementSettings;
