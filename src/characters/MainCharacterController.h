#pragma once
// The player's character hub: movement controllers, animator and its shadow object.
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"

// TODO(stub): the controllers, the runner and the animator; only the shadow object and the global player
// transform (taken at creation when none is set) are here.
class MainCharacterController : public engine::Behaviour {
public:
    engine::Ptr<engine::GameObject> Shadow;

    template <class F>
    static void Fields(F& f) {
        f("Shadow", &MainCharacterController::Shadow);
    }

    void Awake() override;
};
