#pragma once
// The level's backdrop behind the road.
#include "core/Enums.h"
#include "engine/object/Behaviour.h"

// TODO(stub): the skyline, its layers and the race backdrops; the backdrop counts as loaded at once.
class Background : public engine::Behaviour {
public:
    bool backgroundLoaded = true;
    float backgroundYPos = 0.0f;
    float backgroundZPos = 0.0f;

    template <class F>
    static void Fields(F& f) {
        f("backgroundYPos", &Background::backgroundYPos)("backgroundZPos", &Background::backgroundZPos);
    }

    void InitBackgrounds(Enums::Site site) { (void)site; }
};
