#pragma once
// The in-run HUD.
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

// TODO(stub): the HUD; only its full-screen flash colour (shown while its alpha is above 0) is here.
class UiCanvas_GamePlay : public engine::Behaviour {
public:
    void SetFlashColor(const engine::Color& color) { flashColor = color; }

    engine::Color flashColor{0.0f, 0.0f, 0.0f, 0.0f};
};
