#pragma once
// The game-facing facade of the publisher SDK.
#include <cstdint>

// TODO(stub): the publisher SDK's ads, login, payment and events. The transparent native ad only
// remembers where it was asked to show.
class SDKManager {
public:
    static SDKManager& Instance() {
        static SDKManager manager;
        return manager;
    }

    // Hides any transparent native ad, then shows one at that screen position (fractions of the screen).
    void ShowNativeLucency(float posx, float posy) {
        nativeLucencyX = posx;
        nativeLucencyY = posy;
        ++nativeLucencyShown;
    }
    void HidenNativeLucency() {}

    float nativeLucencyX = 0.0f;
    float nativeLucencyY = 0.0f;
    int32_t nativeLucencyShown = 0;
};
