#pragma once
// The runner's movement controllers: one per movement mode of a character.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "level/CurveController.h"
#include "runner/MovingObject.h"

// TODO(stub): the movement modes; only the lane, the curve settings and the animator ids the level's
// start-up uses are here.
class MovementController : public MovingObject {
public:
    static inline const int32_t RunId = engine::Animator::StringToHash("Run");
    static inline const int32_t SuperHeroLandId = engine::Animator::StringToHash("SuperHeroLand");
    static inline const int32_t SuperHeroID = engine::Animator::StringToHash("SuperHero");
    static inline const int32_t OnGroundId = engine::Animator::StringToHash("OnGround");

    int32_t CurrentLane = 0;

    // The curve settings of the curved world while this mode runs.
    virtual const CurveController::CurveSettings* GetCurveSettings() const { return &curveSettings_; }
    // Puts the runner on a lane over the duration (0: at once).
    // TODO(stub): the lane change itself; only the lane is taken.
    virtual void WarpToLane(int32_t targetLane, float transitionDuration) {
        (void)transitionDuration;
        CurrentLane = targetLane;
    }

private:
    CurveController::CurveSettings curveSettings_;
};
