#pragma once
// The game's boot object: the framework's boot plus the menu music at its end, the wait for the asset
// registry's first load and the splash logo, which pauses at a frame until the first two stages are done
// and shows a localized logo for languages other than English.
#include <cstdint>
#include <memory>
#include <string>

#include "core/LoadingBase.h"
#include "engine/assets/Resources.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Image.h"

class Loading : public Brisko::Base::LoadingBase {
public:
    static Loading* instance() { return instance_; }

    engine::Ptr<engine::Image> splashScreenImage;
    engine::Ptr<engine::Image> localizedLogoImage;
    // The logo clip's frame at which the animation waits for the first two stages.
    float animationPauseFrame = 145.0f;
    // 0: not paused yet, 1: paused, 2: released (no further pause).
    int32_t animationPaused = 0;
    // The language whose logo was asked for; empty until known.
    std::string loadLogoLanguage;
    bool loadLogoLanguageKnown = false;
    std::shared_ptr<engine::ResourceRequest> logoLoadRequest;

    template <class F>
    static void Fields(F& f) {
        LoadingBase::Fields(f);
        f("splashScreenImage", &Loading::splashScreenImage)("localizedLogoImage", &Loading::localizedLogoImage)(
            "animationPauseFrame", &Loading::animationPauseFrame);
    }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool InitSceneAllDone() override;
    engine::Routine LoadingDone() override;

    // The logo's pause and its localized image, late in each frame while the logo animation plays.
    void CheckLocalizedLogo();

private:
    static inline Loading* instance_ = nullptr;
};
