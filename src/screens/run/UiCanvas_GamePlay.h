#pragma once
// The in-run HUD.
#include <cstdint>

#include "assets/ResLoadImages.h"
#include "engine/math/Color.h"
#include "screens/run/ScreenStandIn.h"

class PowerUpIndicator;

// TODO(stub): the screen itself; until it is built the panel registers itself as the run's HUD when it
// shows and keeps the full-screen flash colour (shown while its alpha is above 0) and the last values
// the runner gave its bars and counters.
class UiCanvas_GamePlay : public ScreenStandIn {
public:
    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

    // Registers this screen as the energy meters' HUD.
    void show() override;

    // One indicator per active power-up under the indicator holder (an indicator showing the same icon
    // goes first), made from "Prefabs/Menu/Templates/PowerUpIndicator" and set up with the icon.
    // TODO(stub): the indicator holder and the template's load come with the screen; none is made yet.
    PowerUpIndicator* AddPowerUpIndicator(ResLoadImages::Images icon) {
        (void)icon;
        return nullptr;
    }

    void SetFlashColor(const engine::Color& color) { flashColor = color; }

    // One meter's bar (type: the meter index).
    void UpdateBarFill(int8_t energyType, float customCurrent, float customMax) {
        lastBarType = energyType;
        lastBarCurrent = customCurrent;
        lastBarMax = customMax;
        ++barFills;
    }
    // The free-run distance counter (32-bit) and checkpoint bar (64-bit).
    void UpdateFreeRunTarget(int32_t currentDistance) { freeRunDistance = currentDistance; }
    void UpdateFreeRunTarget(int64_t currentDistance) { freeRunCheckpointDistance = currentDistance; }
    // The remaining seconds of a timed mission.
    void UpdateRefillTimeLeftText(int32_t timeLeft) { refillTimeLeft = timeLeft; }

    // The stunt area's current timing.
    // TODO(stub): the stunt view itself comes with the in-run screen; only the last timing is kept.
    void UpdateStuntView(float timing) {
        lastStuntTiming = timing;
        ++stuntViewUpdates;
    }

    engine::Color flashColor{0.0f, 0.0f, 0.0f, 0.0f};
    float lastStuntTiming = 0.0f;
    int32_t stuntViewUpdates = 0;
    int8_t lastBarType = -1;
    float lastBarCurrent = 0.0f;
    float lastBarMax = 0.0f;
    int32_t barFills = 0;
    int32_t freeRunDistance = -1;
    int64_t freeRunCheckpointDistance = -1;
    int32_t refillTimeLeft = -1;
};
