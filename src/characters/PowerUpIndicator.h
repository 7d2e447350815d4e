#pragma once
// The HUD element of an active power-up ("Prefabs/Menu/Templates/PowerUpIndicator"): a radial fill that
// shows the time left and the power-up's icon. The HUD makes one per active power-up and sets it up; the
// power-up keeps FillImage and drives its fill while it runs. Main thread only.
#include "assets/ResLoadImages.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Image.h"

class PowerUpIndicator : public engine::Behaviour {
public:
    engine::Ptr<engine::Image> FillImage;
    engine::Ptr<engine::Image> PowerUpIcon;
    ResLoadImages::Images iconValue = ResLoadImages::Images::None;

    template <class F>
    static void Fields(F& f) {
        f("FillImage", &PowerUpIndicator::FillImage)("PowerUpIcon", &PowerUpIndicator::PowerUpIcon)(
            "iconValue", &PowerUpIndicator::iconValue);
    }

    // Gives the fill its own material (so every indicator's fill is its own), hides the indicator and
    // queues the icon's sprite load on the asset registry's job queue, which sets the sprite and shows
    // the indicator again.
    void SetupIndicator(ResLoadImages::Images icon);
    // The fill's own material goes with the indicator.
    void OnDestroy() override;

private:
    engine::Ptr<engine::Material> ownFillMaterial;
};
