#pragma once
// The loading screen: a canvas that survives scene loads with two overlays.
//   - The darken image covers the whole screen and fades between colours: to opaque black before a
//     scene change, back to transparent after it. A fade moves each channel at its own rate
//     (|to - from| / seconds) with the clamped unscaled frame time, so it runs while the game is paused;
//     a fade asked for while one runs continues from the current colour without a jump. While a fade
//     runs, scene activation waits (darkenFadeRunning), so a fade always ends: one of 0 s (or less)
//     takes its target at once.
//   - The busy overlay (a small pulsing icon) is shown by the level and the runner while they wait; one
//     that stays up more than 200 frames and more than 5 s is reported once to the error log.
// LoadingScreenBase does the work; the game's LoadingScreen adds the count of fades back to transparent
// that are skipped, and the level's state in the long-wait report. One instance, main thread only.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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

inline engine::EnumTable<LoadingScreenReason> EnumNames(LoadingScreenReason) {
    using R = LoadingScreenReason;
    static constexpr engine::EnumEntry<R> kNames[] = {
        {"None", R::None},
        {"SuperHeroWaitBlocksToActivate", R::SuperHeroWaitBlocksToActivate},
        {"HeightChangePreChangeSite", R::HeightChangePreChangeSite},
        {"HeightChangeChangeSiteOngoing", R::HeightChangeChangeSiteOngoing},
        {"NotEnoughDistanceAvailable", R::NotEnoughDistanceAvailable},
        {"HeightChangeNotEnoughDistance", R::HeightChangeNotEnoughDistance},
        {"SuperHeroWaitJob", R::SuperHeroWaitJob},
        {"TeleportWaitBlocksToActivateBegin", R::TeleportWaitBlocksToActivateBegin},
        {"TeleportWaitBlocksToActivateEnd", R::TeleportWaitBlocksToActivateEnd},
        {"MultiplayerWaitForStartAnimations", R::MultiplayerWaitForStartAnimations},
    };
    return kNames;
}

class LoadingScreenBase : public engine::Behaviour {
public:
    // The busy overlay is reported once it has been up for more than both of these.
    static constexpr int32_t kLongWaitFrames = 200;
    static constexpr float kLongWaitSeconds = 5.0f;
    // A fade ends when the squared distance of the four channels to the target is below this.
    static constexpr float kFadeDoneSqrDistance = 0.001f;

    static LoadingScreenBase* instance() { return instance_; }

    // ---- set in the scene ----

    // The canvas; the loading screen counts as visible while its object is active.
    engine::Ptr<engine::Canvas> LoadingCanvas;
    // The full-screen darken image.
    engine::Ptr<engine::Image> darkenLerpImage;
    // The busy overlay (pulsing icon).
    engine::Ptr<engine::RectTransform> transparentLoadingScreen;

    // ---- state ----

    bool transparentLoadingScreenVisible = false;
    // Unscaled time and error-log frame number when the busy overlay was shown.
    float transparentLoadingScreenTimeActivated = 0.0f;
    int32_t transparentLoadingScreenFrameActivated = 0;
    // Unscaled time of the last once-per-second test (DebugLoadingScreen).
    float transparentLoadingScreenTimeLastDebug = 0.0f;
    // Non-zero once the long wait has been reported for this showing.
    int32_t longLoadingScreenDebugged = 0;
    LoadingScreenReason loadingScreenReason = LoadingScreenReason::None;

    bool darkenLerpEnabled = false;
    bool darkenHideWhenDone = false;
    engine::Color darkenLerpColorFrom = engine::Color::clear();
    engine::Color darkenLerpColorTo = engine::Color::clear();
    // Change per second of r, g, b and a.
    engine::Vector4 darkenLerpValuePerSecond;

    template <class F>
    static void Fields(F& f) {
        f("LoadingCanvas", &LoadingScreenBase::LoadingCanvas)("darkenLerpImage", &LoadingScreenBase::darkenLerpImage)(
            "transparentLoadingScreen", &LoadingScreenBase::transparentLoadingScreen);
    }

    // ---- engine hooks ----

    // Becomes the instance and survives scene loads.
    void Awake() override;
    void Start() override {}
    // The busy overlay's pulse and long-wait report, then the darken fade.
    void Update() override;
    void OnDestroy() override;

    // ---- operations ----

    // Fades the darken image from transparent black to opaque black.
    virtual void LerpScreenDarkenTransparentToBlack(float seconds, bool hideWhenDone);
    // Fades the darken image from opaque black to transparent black.
    virtual void LerpScreenDarkenBlackToTransparent(float seconds, bool hideWhenDone);
    // Sets the darken image to the colour (opaque black), shows or hides the canvas, stops a running fade.
    void ShowScreenDarkenImmediate(bool show, const engine::Color& color);
    void ShowScreenDarkenImmediate(bool show) { ShowScreenDarkenImmediate(show, engine::Color::black()); }
    // The canvas object is active.
    bool LoadingScreenVisible() const;
    // A darken fade is running (scene activation waits for it).
    bool darkenFadeRunning() const { return darkenLerpEnabled; }

    // Shows or hides the busy overlay, storing the reason; showing also stores the time and frame.
    void SetTransparentLoadingScreenVisible(bool visible, LoadingScreenReason reason);
    // Appends the long-wait text: "Long loading screen " and the reason's name.
    virtual void GetLongTransparentLoadingScreenDebug(std::string& sb);
    // True when at least 1 s of unscaled time has passed since the last time it answered true (or the
    // overlay was shown).
    bool DebugLoadingScreen();

    // The busy overlay's scale at a real time: 1 + 0.15 x sin((t x 2 pi) mod pi), from 1 to 1.15 and back
    // twice a second.
    static float TransparentLoadingScreenPulse(double realtimeSinceStartup);

protected:
    // The fade both operations start: the per-channel rates, then the canvas shown with `from` unless a
    // fade runs or the canvas is already visible (then it goes on from the current colour).
    void LerpScreenDarken(bool hideWhenDone, float seconds, const engine::Color& from, const engine::Color& to);

private:
    void UpdateTransparentLoadingScreen();
    void UpdateDarkenLerp();
    // Ends the fade on its target colour, hiding the canvas when asked.
    void FinishDarkenLerp();
    void SetCanvasActive(bool active);
    engine::Color DarkenColor() const;
    void SetDarkenColor(const engine::Color& c);

    static inline LoadingScreenBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

// The game's loading screen.
class LoadingScreen : public Brisko::Base::LoadingScreenBase {
public:
    static LoadingScreen* instance() { return instance_; }

    // Fades back to transparent still to be skipped.
    int32_t skipLerpScreenDarkenToTransparentCount = 0;

    void Awake() override;
    void OnDestroy() override;

    // Adds timesToSkip to the skip count when it is above 0.
    void AddLerpScreenDarkenToTransparentSkips(int32_t timesToSkip);

    // Uses up a pending skip instead of fading when there is one.
    void LerpScreenDarkenBlackToTransparent(float seconds, bool hideWhenDone) override;
    // The base text, then " ChangeSite " + the level's site changes in progress and " heightChange " +
    // 1 or 0 for a lane-height change in progress.
    void GetLongTransparentLoadingScreenDebug(std::string& sb) override;

private:
    static inline LoadingScreen* instance_ = nullptr;
};
