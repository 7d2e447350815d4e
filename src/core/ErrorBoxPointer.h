#pragma once
// The error box's own pointer handling: a touch (the mouse in a window, a tap of an input script) that
// goes down and comes up on the box's button clicks it. The box can be up before the input handler
// exists (a bundle failure comes before the init scene) and it holds the time scale at 0, so it reads
// the touches itself.
// TODO(stub): once the input handler routes touches to UI clicks, the button's clicks come from there
// after the init scene; this stays for the boxes before it.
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
