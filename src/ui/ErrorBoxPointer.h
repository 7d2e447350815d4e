#pragma once
// The error box's own pointer handling for boxes shown before the touch collector exists (a bundle
// failure comes before the "init" scene that holds it): a touch (the mouse in a window, a tap of an
// input script) that goes down and comes up on the box's button clicks it. Once the collector exists it
// routes touches to the box like to any UI (the box's canvas has a raycaster), and this stands aside.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/ui/controls/Button.h"

class ErrorBoxPointer : public engine::Behaviour {
public:
    engine::Ptr<engine::Button> button;

    template <class F>
    static void Fields(F& f) {
        f("button", &ErrorBoxPointer::button);
    }

    void OnDisable() override { pressed_.clear(); }
    void Update() override;

private:
    // The fingers that went down on the button and have not come up yet.
    std::vector<int32_t> pressed_;
};
