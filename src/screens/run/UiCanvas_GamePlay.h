#pragma once
// The in-run HUD.
#include "engine/math/Color.h"
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself; until it is built the panel registers itself as the run's HUD when it
// shows and keeps the full-screen flash colour (shown while its alpha is above 0).
class UiCanvas_GamePlay : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

    // Registers this screen as the energy meters' HUD.
    void show() override;

    void SetFlashColor(const engine::Color& color) { flashColor = color; }
    engine::Color flashColor{0.0f, 0.0f, 0.0f, 0.0f};
};
