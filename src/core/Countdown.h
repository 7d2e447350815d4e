#pragma once
// The race's start countdown on the gameplay screen.
#include "engine/object/Behaviour.h"

// TODO(stub): the countdown's numbers and their animation; it reports finished as soon as it begins.
class Countdown : public engine::Behaviour {
public:
    bool AnimationFinished = false;
    bool started = false;

    void BeginCountdownAnimation() {
        started = true;
        AnimationFinished = true;
    }
};
