/*
 * Runs the full-screen fade and the pulsing busy overlay, which keep separate state and are both
 * advanced from Update. A fade request stores its target colour and a rate per channel; each
 * update then moves the image's colour towards the target until a shared finishing step snaps it
 * there and may hide the canvas. The busy overlay notes when it was shown, so a long wait can be
 * logged as an error once per showing. The derived class can swallow fades back to transparent and
 * adds level state to that error text.
 */
#include "core/LoadingScreen.h"

#include <cmath>
#include <numbers>

#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"

namespace Brisko::Base {

void LoadingScreenBase::Awake() {
    instance_ = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

// Clears the pointer only if it is still this object. If a second screen has awoken since, it has
// taken over instance_, and destroying the older one must not unregister it.
void LoadingScreenBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void LoadingScreenBase::Update() {
    UpdateTransparentLoadingScreen();
    UpdateDarkenLerp();
}

// ---- darken image ----

void LoadingScreenBase::LerpScreenDarkenTransparentToBlack(float seconds, bool hideWhenDone) {
    LerpScreenDarken(hideWhenDone, seconds, engine::Color::clear(), engine::Color::black());
}

void LoadingScreenBase::LerpScreenDarkenBlackToTransparent(float seconds, bool hideWhenDone) {
    LerpScreenDarken(hideWhenDone, seconds, engine::Color::black(), engine::Color::clear());
}

void LoadingScreenBase::LerpScreenDarken(bool hideWhenDone, float seconds, const engine::Color& from,
                                         const engine::Color& to) {
    darkenLerpColorFrom = from;
    darkenLerpColorTo = to;
    darkenHideWhenDone = hideWhenDone;
    // The start colour is applied only when no fade runs and the canvas is hidden. Otherwise the
    // new fade goes on from the colour now on the image, which avoids a jump but can end early:
    // from alpha 0.5, a 0 to 1 fade over 2 seconds needs only 1 second.
    if (!darkenLerpEnabled && !LoadingScreenVisible()) {
        SetDarkenColor(from);
        SetCanvasActive(true);
    }
    // A fade of no duration would never move: it takes its target at once (the scene activation that
    // waits for the fade would otherwise wait for ever).
    if (!(seconds > 0.0f)) {
        darkenLerpValuePerSecond = engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        FinishDarkenLerp();
        return;
    }
    // The divisor is above zero here, because the negated test also catches negative and NaN
    // durations. Rates are absolute, as MoveTowards finds the direction itself: alpha 1 to 0 over
    // 0.5 seconds gives 2 per second, so a 0.02 second frame moves it by 0.04.
    darkenLerpValuePerSecond = engine::Vector4(std::fabs(to.r - from.r) / seconds, std::fabs(to.g - from.g) / seconds,
                                               std::fabs(to.b - from.b) / seconds, std::fabs(to.a - from.a) / seconds);
    darkenLerpEnabled = true;
}

void LoadingScreenBase::UpdateDarkenLerp() {
    if (!darkenLerpEnabled) return;
    const float dt = MainBase::unscaledDeltaTime;
    const engine::Color to = darkenLerpColorTo;
    // The image itself holds the progress of the fade, so a colour set on it from elsewhere
    // becomes the new point to continue from.
    engine::Color c = DarkenColor();
    // A channel that the fade does not change (rate 0) but that is off its target would hold the fade
    // for ever; it takes its target at once.
    auto step = [dt](float current, float target, float rate) {
        return rate > 0.0f ? engine::Mathf::MoveTowards(current, target, dt * rate) : target;
    };
    c.r = step(c.r, to.r, darkenLerpValuePerSecond.x);
    c.g = step(c.g, to.g, darkenLerpValuePerSecond.y);
    c.b = step(c.b, to.b, darkenLerpValuePerSecond.z);
    c.a = step(c.a, to.a, darkenLerpValuePerSecond.w);
    const float dr = c.r - to.r, dg = c.g - to.g, db = c.b - to.b, da = c.a - to.a;
    // Compares the squared distance over all four channels, so no square root is needed. Close to
    // the target the fade ends in this same update and takes the exact colour.
    if (dr * dr + dg * dg + db * db + da * da < kFadeDoneSqrDistance) {
        FinishDarkenLerp();
        return;
    }
    SetDarkenColor(c);
}

// Common end of timed and zero-length fades. The canvas is hidden only if the latest fade request
// asked for it.
void LoadingScreenBase::FinishDarkenLerp() {
    SetDarkenColor(darkenLerpColorTo);
    darkenLerpEnabled = false;
    if (darkenHideWhenDone) SetCanvasActive(false);
}

void LoadingScreenBase::ShowScreenDarkenImmediate(bool show, const engine::Color& color) {
    SetDarkenColor(color);
    SetCanvasActive(show);
    // Cancels a running fade, which would otherwise overwrite this colour at the next update. Its
    // pending hide is dropped too.
    darkenLerpEnabled = false;
}

bool LoadingScreenBase::LoadingScreenVisible() const {
    engine::Canvas* canvas = LoadingCanvas.get();
    return canvas != nullptr && canvas->gameObject()->activeSelf();
}

void LoadingScreenBase::SetCanvasActive(bool active) {
    if (engine::Canvas* canvas = LoadingCanvas.get()) canvas->gameObject()->SetActive(active);
}

engine::Color LoadingScreenBase::DarkenColor() const {
    // Without an image there is nothing to fade: the fade is at its target.
    engine::Image* image = darkenLerpImage.get();
    return image != nullptr ? image->color() : darkenLerpColorTo;
}

void LoadingScreenBase::SetDarkenColor(const engine::Color& c) {
    if (engine::Image* image = darkenLerpImage.get()) image->color(c);
}

// ---- busy overlay ----

void LoadingScreenBase::SetTransparentLoadingScreenVisible(bool visible, LoadingScreenReason reason) {
    transparentLoadingScreenVisible = visible;
    if (engine::RectTransform* overlay = transparentLoadingScreen.get()) overlay->gameObject()->SetActive(visible);
    loadingScreenReason = reason;
    // Showing an overlay that is already visible restarts the wait from now.
    if (visible) {
        transparentLoadingScreenTimeActivated = engine::Time::unscaledTime();
        transparentLoadingScreenTimeLastDebug = transparentLoadingScreenTimeActivated;
        transparentLoadingScreenFrameActivated = Log::FrameCount.load();
    } else {
        // Only hiding re-arms the long-wait report, so showing again without a hide in between
        // does not log a second one.
        longLoadingScreenDebugged = 0;
    }
}

// Taking the angle modulo pi keeps the sine from going negative, so the scale swings between 1 and
// 1.15, twice a second: 0.25 s gives pi/2 and 1.15, 0.5 s gives 0 and 1. The work is done in
// double so that a large clock value keeps its fraction.
float LoadingScreenBase::TransparentLoadingScreenPulse(double realtimeSinceStartup) {
    const double angle = std::fmod(realtimeSinceStartup * 2.0 * std::numbers::pi, std::numbers::pi);
    return 1.0f + 0.15f * static_cast<float>(std::sin(angle));
}

void LoadingScreenBase::UpdateTransparentLoadingScreen() {
    if (!transparentLoadingScreenVisible) return;
    if (engine::RectTransform* overlay = transparentLoadingScreen.get()) {
        const float s = TransparentLoadingScreenPulse(engine::Time::realtimeSinceStartupAsDouble());
        overlay->localScale(engine::Vector3(s, s, 1.0f));
    }
    if (longLoadingScreenDebugged != 0) return;
    const int32_t frames = Log::FrameCount.load() - transparentLoadingScreenFrameActivated;
    const float seconds = engine::Time::unscaledTime() - transparentLoadingScreenTimeActivated;
    // Both limits must be passed. One very long frame does not count as a long wait, nor do many
    // quick frames within a short time.
    if (frames > kLongWaitFrames && seconds > kLongWaitSeconds) {
        longLoadingScreenDebugged = 1;
        // This string is shared through MainBase. It is cleared first because the debug method
        // only appends, and cleared afterwards so that the text does not stay behind for the next
        // user.
        std::string& sb = MainBase::StringBuilder;
        sb.clear();
        GetLongTransparentLoadingScreenDebug(sb);
        Log::WriteError(sb);
        sb.clear();
    }
}

void LoadingScreenBase::GetLongTransparentLoadingScreenDebug(std::string& sb) {
    sb += "Long loading screen ";
    sb += engine::EnumName(loadingScreenReason);
}

// Lets a caller act at most once a second. The stamp moves only when the answer is true, and
// showing the overlay sets it too: shown at 10.0, a call at 10.4 gets false, one at 11.2 gets
// true, and the next true comes from 12.2 on.
bool LoadingScreenBase::DebugLoadingScreen() {
    const float now = engine::Time::unscaledTime();
    if (now - transparentLoadingScreenTimeLastDebug < 1.0f) return false;
    transparentLoadingScreenTimeLastDebug = now;
    return true;
}

}  // namespace Brisko::Base

// ---- the game's loading screen ----

void LoadingScreen::Awake() {
    LoadingScreenBase::Awake();
    instance_ = this;
}

void LoadingScreen::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    LoadingScreenBase::OnDestroy();
}

// Skips add up over several calls; zero and negative values are ignored, so the count cannot be
// lowered from here.
void LoadingScreen::AddLerpScreenDarkenToTransparentSkips(int32_t timesToSkip) {
    if (timesToSkip > 0) skipLerpScreenDarkenToTransparentCount += timesToSkip;
}

// A skipped call uses up one skip and starts nothing: image and canvas stay as they are, and
// hideWhenDone has no effect. After adding 2 skips, the third call is the first to fade.
void LoadingScreen::LerpScreenDarkenBlackToTransparent(float seconds, bool hideWhenDone) {
    if (skipLerpScreenDarkenToTransparentCount > 0) {
        skipLerpScreenDarkenToTransparentCount -= 1;
        return;
    }
    LoadingScreenBase::LerpScreenDarkenBlackToTransparent(seconds, hideWhenDone);
}

// Extends the base text, so the base call must come first. Without a level both values read 0,
// which gives an ending of " ChangeSite 0 heightChange 0".
void LoadingScreen::GetLongTransparentLoadingScreenDebug(std::string& sb) {
    LoadingScreenBase::GetLongTransparentLoadingScreenDebug(sb);
    const LevelController* level = LevelController::instance();
    sb += " ChangeSite ";
    sb += std::to_string(level != nullptr ? level->ChangeSiteOngoingCount : 0);
    sb += " heightChange ";
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    sb += hub != nullptr && hub->IsLaneHeightChangeOngoing() ? "1" : "0";
}
