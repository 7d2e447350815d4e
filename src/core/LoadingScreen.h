#pragma once
// The loading screen canvas: the darken fade and the small transparent busy overlay.
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// Why the busy overlay is shown.
enum class LoadingScreenReason : int32_t {
    None = 0,
    SuperHeroWaitBlocksToActivate = 1,
    HeightChangePreChangeSite = 2,
    HeightChangeChangeSiteOngoing = 3,
    NotEnoughDistanceAvailable = 4,
    HeightChangeNotEnoughDistance = 5,
    SuperHeroWaitJob = 6,
    TeleportWaitBlocksToActivateBegin = 7,
    TeleportWaitBlocksToActivateEnd = 8,
    MultiplayerWaitForStartAnimations = 9,
};

// TODO(stub): the darken fades, the overlay object and the long-wait report; only the overlay's state is
// here.
class LoadingScreenBase : public engine::Behaviour {
public:
    static LoadingScreenBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Shows or hides the busy overlay, storing the reason.
    void SetTransparentLoadingScreenVisible(bool visible, LoadingScreenReason reason);

    bool transparentLoadingScreenVisible = false;
    LoadingScreenReason loadingScreenReason = LoadingScreenReason::None;

private:
    static inline LoadingScreenBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

class LoadingScreen : public Brisko::Base::LoadingScreenBase {};
