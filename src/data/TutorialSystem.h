#pragma once
// The tutorial system of the menu and the runs.
#include "engine/object/Behaviour.h"

// TODO(stub): the tutorials; only the instance and cancelling them are here.
class TutorialSystem : public engine::Behaviour {
public:
    static TutorialSystem* instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void CancelAllTutorials() {}

private:
    static inline TutorialSystem* instance_ = nullptr;
};
