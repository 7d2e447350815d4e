// The resource bar: layout per panel, the coin counter with its bounce, the flip to stunt points and back,
// the stunt-point scroll, the energy counter with its refill countdown and the in-run power icon.
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DataUtils.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/core/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Object.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GUIPANEL;

namespace {

constexpr const char* kCoinsUpdated = "更新金币";
constexpr std::string_view kPeso = "\xE2\x82\xB1";  // U+20B1

// Tween ids of the bar (bounce and shine), unique per bar.
int32_t g_nextTweenId = 48100;

void SetShown(engine::RectTransform* rect, bool shown) {
    if (rect != nullptr) rect->gameObject()->SetActive(shown);
}

const GeneralConfigsAsset* Tuning() { return DataHandler::Tuning(); }

// Without a tuning asset the flag reads as off, so energy and the power icon stay enabled.
bool TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS flag) {
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}

DataHandler* Data() { return DataHandler::instance(); }

// Gives 0 while there are no run statistics.
int32_t StuntScore() {
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    if (main == nullptr || main->RuntimeStatisticsBaseValues == nullptr) return 0;
    return main->RuntimeStatisticsBaseValues->GetValue(Brisko::Base::RUNTIMESTAT::StuntScoreGained);
}

}  // namespace

engine::Event<UIController&, GUIPANEL>& UIController::laidOut() {
    static engine::Event<UIController&, GUIPANEL> event;
    return event;
}

// ---- creation ----

void UIController::Awake() {
    // A second bar is reported and then takes over as the instance. OnDestroy clears the pointer
    // just for its current holder, so the end of the older bar leaves the newer one registered.
    if (instance_ != nullptr) Log::WriteError("multiple instances of MenuController");
    instance_ = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    if (UICanvas* canvas = UIResourceCanvas.get(); canvas != nullptr && canvas->CanvasPanel)
        Tools::HandleSafeAreaForPanel(canvas->CanvasPanel.get(), true);
    if (engine::RectTransform* power = PowerIcon.get()) powerIconAnimator = power->GetComponentInChildren<engine::Animator>();
    // StartMissionTimer does nothing until this scheduler exists.
    scheduler_ = gameObject()->AddComponent<engine::AttachedRoutineScheduler>();
    engine::Tweens::Init(40, 40);
    // The ids differ per bar, so killing a bounce or shine by id leaves another bar's tweens
    // alone.
    coinBounceTweenID = g_nextTweenId++;
    topLeftCornerShineTweenID = g_nextTweenId++;
}

void UIController::Start() {
    if (engine::Text* text = ConnectedToServerText.get()) text->gameObject()->SetActive(false);
}

void UIController::OnDestroy() {
    engine::Tweens::Kill(coinBounceTweenID);
    engine::Tweens::Kill(topLeftCornerShineTweenID);
    if (instance_ == this) instance_ = nullptr;
}

// Counts down to the return to coins that UpdateStuntPointsText arms. Zero or below means off; the
// flip it starts sets the timer to -1, so it fires once.
void UIController::Update() {
    if (automaticResourceFlipTimer <= 0.0f) return;
    automaticResourceFlipTimer -= engine::Time::deltaTime();
    if (automaticResourceFlipTimer <= 0.0f) Tween_FlipTopLeftResource(TopLeftResource::Coins);
}

// ---- visibility ----

void UIController::UpdateUI(UIUpdateType updateType, GUIPANEL panel, const std::string& arg) {
    if (updateType == UIUpdateType::GUIPanelActivation) {
        if (panel != GUIPANEL::None) GUIPanelUpdate(panel);
    } else if (updateType == UIUpdateType::ShowDifferentResources) {
        if (arg == "default") SetEnergyVisible(true);
        else if (arg == "characters") SetEnergyVisible(false);
    }
}

// Sets up the bar for the panels listed here; another panel leaves the layout, previousPanel and
// the listeners untouched. Order matters within a case, as a later call may correct what a general
// switch has just shown.
void UIController::GUIPanelUpdate(GUIPANEL panel) {
    bool listed = true;
    switch (panel) {
        case GUIPANEL::UiCanvas_Home:
            EnableDisableResources(true);
            SetGameplayItemsVisibility(false);
            SetEnergyVisible(true);
            UpdateCoinsText(true);
            UpdateEnergyText();
            break;
        case GUIPANEL::UiCanvas_GamePlay: {
            EnableDisableResources(true);
            const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
            const auto* stats = main != nullptr ? dynamic_cast<const RuntimeStatistics*>(main->RuntimeStatisticsBaseValues.get())
                                                : nullptr;
            // Has to follow EnableDisableResources(true), which shows the coin holder again. If
            // the statistics are absent or of another type, the coins stay visible.
            if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer) EnableCoins(false);
            SetGameplayItemsVisibility(true);
            SetEnergyVisible(false);
            UpdateCoinsText(true);
            break;
        }
        case GUIPANEL::UiCanvas_MissionCompleted:
        case GUIPANEL::UiCanvas_Leaderboards:
        case GUIPANEL::UiCanvas_FreeRunLeaderboard:
        case GUIPANEL::UiCanvas_MultiplayerLobby:
            EnableDisableResources(false);
            SetGameplayItemsVisibility(false);
            break;
        case GUIPANEL::UiCanvas_MissionArea:
            EnableDisableResources(true);
            SetGameplayItemsVisibility(false);
            SetEnergyVisible(true);
            SetShown(SettingsButton.get(), false);
            break;
        case GUIPANEL::UiCanvas_MissionRewards:
            EnableDisableResources(false);
            SetEnergyVisible(false);
            break;
        case GUIPANEL::UiCanvas_AvailableChests:
            EnableDisableResources(true);
            SetEnergyVisible(true);
            UpdateCoinsText(true);
            UpdateEnergyText();
            break;
        case GUIPANEL::UiCanvas_CharacterSelect:
            EnableDisableResources(true);
            SetEnergyVisible(true);
            break;
        default: listed = false; break;
    }
    if (!listed) return;
    if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance()) panels->previousPanel = panel;
    // Comes last, so that listeners find the finished layout.
    laidOut().Invoke(*this, panel);
}

void UIController::EnableDisableResources(bool enable) {
    SetShown(CoinsHolder.get(), enable);
    if (UICanvas* canvas = UIResourceCanvas.get()) canvas->gameObject()->SetActive(enable);
}

void UIController::EnableCoins(bool enable) { SetShown(CoinsHolder.get(), enable); }

void UIController::EnableCustomizeTokens(bool enable) {
    // The text is written before the holder appears, so an outdated count does not show up.
    UpdateCustomizeTokensText();
    SetShown(CustomizeTokensHolder.get(), enable);
}

void UIController::EnableDisableTopBarBackground(bool enable, bool enableCloseButton) {
    SetShown(TopBarBackground.get(), enable);
    SetShown(CloseButton.get(), enableCloseButton);
}

void UIController::SetEnergyVisible(bool visible) {
    // With energy disabled the holder stays as it is and the timer is neither started nor stopped.
    if (EnergyDisabled()) return;
    SetShown(EnergyHolder.get(), visible);
    if (visible) {
        // The holder is switched on first, because MissionTimer ends when it finds it inactive.
        StartMissionTimer();
    } else {
        StopMissionTimer();
    }
}

void UIController::SetGameplayItemsVisibility(bool visible) {
    // Instakill hides the power icon whatever the panel asks for; the pause button still follows
    // the argument.
    if (TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill)) {
        SetShown(PowerIcon.get(), false);
    } else {
        SetShown(PowerIcon.get(), visible);
        // Runs after the icon is switched, because the animator is reset just when the icon is
        // active in the hierarchy.
        StopPowerDecreaseAnim();
    }
    SetShown(PauseButton.get(), visible);
}

// ---- the coin counter ----

void UIController::WriteNumber(engine::Text* text, int32_t value, std::string_view prefix) {
    if (text == nullptr) return;
    char buffer[24];
    // The prefix takes at most 8 of the 24 characters; the longest int32_t, -2147483648, needs 11
    // of the other 16. For prefix "x" and value 5, n is 1, one digit follows and the text is "x5".
    const size_t n = std::min(prefix.size(), size_t{8});
    std::copy_n(prefix.data(), n, buffer);
    const int32_t written = DataUtils::intToStringCharArr(value, buffer, static_cast<int32_t>(n));
    text->text(std::string_view(buffer, n + static_cast<size_t>(written)));
}

void UIController::UpdateCoinsText(bool animateIcon) {
    Debuger::Log(kCoinsUpdated);
    // At such times the text belongs to the stunt points or to a turning flip, and coins would
    // overwrite it. FlipSwap writes the amount when coins return.
    if (currentTopLeftResource != TopLeftResource::Coins || flipOnGoing_) return;
    DataHandler* data = Data();
    const int32_t coins = data != nullptr ? data->CurrentCoinAmount() : 0;
    // An unchanged amount causes neither a new text nor a bounce.
    if (coins == currentUICoinValue) return;
    currentUICoinValue = coins;
    WriteNumber(CoinCountText.get(), coins);
    if (!animateIcon) return;
    engine::GameObject* icon = topLeftCornerIndicator.get();
    if (icon == nullptr) return;
    // A bounce cut off midway leaves the icon stretched, so the scale goes back to one before the
    // next bounce starts from it.
    engine::Tweens::Kill(coinBounceTweenID);
    icon->transform()->localScale(engine::Vector3::one());
    coinBounceTween = engine::Tweens::Scale(icon->transform(), engine::Vector3(0.8f, 1.2f, 1.0f), 1.0f)
                          .SetEase(coinReceivedCurve)
                          .SetId(coinBounceTweenID);
}

void UIController::UpdateMenuItems() {
    UpdateCoinsText(true);
    UpdateEnergyText();
    Debuger::Log(kCoinsUpdated);
}

void UIController::UpdateEverything() {
    UpdateCoinsText(true);
    Debuger::Log(kCoinsUpdated);
}

// ---- the flip between coins and stunt points ----

void UIController::Tween_FlipTopLeftResource(TopLeftResource targetResource) {
    // The amount is read when the flip is requested; FlipSwap later writes the stored number and
    // does not read it again.
    switch (targetResource) {
        case TopLeftResource::Stunts: Tween_FlipTopLeftResource(targetResource, StuntScore()); break;
        case TopLeftResource::Coins: {
            DataHandler* data = Data();
            Tween_FlipTopLeftResource(targetResource, data != nullptr ? data->CurrentCoinAmount() : 0);
            break;
        }
        default: Log::WriteError("Unhandled topLeftResource"); break;
    }
}

void UIController::Tween_FlipTopLeftResource(TopLeftResource targetResource, int32_t targetAmountAfterFlip) {
    if (targetResource != TopLeftResource::Coins && targetResource != TopLeftResource::Stunts) {
        Log::WriteError("Unhandled topLeftResource");
        return;
    }
    // The bounce scales the same icon that the flip turns and mirrors, so the two must not run
    // together.
    engine::Tweens::Kill(coinBounceTweenID);
    // A flip request cancels the pending automatic return.
    automaticResourceFlipTimer = -1.0f;
    resourceTargetAmountAfterFlip = targetAmountAfterFlip;
    if (currentTopLeftResource == targetResource || flipOnGoing_) return;
    engine::GameObject* icon = topLeftCornerIndicator.get();
    // Holds off further flips, coin refreshes and stunt rolls until the second half ends. A way
    // out of the flip that left it set would freeze the counter.
    flipOnGoing_ = true;
    if (icon == nullptr) {
        FlipSwap();
        flipOnGoing_ = false;
        return;
    }
    engine::Ptr<UIController> self(this);
    // First half: at 90 degrees the icon is edge-on and the sprite can change unseen. The
    // callbacks hold an engine::Ptr and check it, because the bar may be gone when a tween ends.
    engine::Tweens::LocalRotate(icon->transform(), engine::Vector3(0.0f, 90.0f, 0.0f), 0.5f, engine::RotateMode::FastBeyond360)
        .OnComplete([self] {
            UIController* bar = self.get();
            if (bar == nullptr) return;
            bar->FlipSwap();
            engine::GameObject* face = bar->topLeftCornerIndicator.get();
            if (face == nullptr) {
                bar->flipOnGoing_ = false;
                return;
            }
            // Second half, from 90 to 180 degrees. FlipSwap has mirrored the icon with x scale -1
            // and the half turn mirrors it back, so the new sprite reads the right way round. The
            // final reset to scale one and no rotation therefore looks the same.
            engine::Tweens::LocalRotate(face->transform(), engine::Vector3(0.0f, 180.0f, 0.0f), 0.5f,
                                        engine::RotateMode::FastBeyond360)
                .OnComplete([self] {
                    UIController* done = self.get();
                    if (done == nullptr) return;
                    done->flipOnGoing_ = false;
                    if (engine::GameObject* end = done->topLeftCornerIndicator.get()) {
                        end->transform()->localScale(engine::Vector3::one());
                        end->transform()->localRotation(engine::Quaternion::identity());
                    }
                });
        });
}

// Toggles the resource without looking at the target. That works because a flip starts just when
// the current resource differs from the target, and a flip knows two resources.
void UIController::FlipSwap() {
    engine::Image* image = topLeftCornerIndicatorImage.get();
    if (currentTopLeftResource == TopLeftResource::Coins) {
        if (image != nullptr) image->sprite(StuntSprite.get());
        currentTopLeftResource = TopLeftResource::Stunts;
    } else {
        if (image != nullptr) image->sprite(CoinSprite.get());
        currentTopLeftResource = TopLeftResource::Coins;
    }
    if (engine::GameObject* icon = topLeftCornerIndicator.get()) {
        icon->transform()->localScale(engine::Vector3(-1.0f, 1.0f, 1.0f));
        icon->transform()->localRotation(engine::Quaternion::Euler(engine::Vector3(0.0f, 90.0f, 0.0f)));
    }
    WriteNumber(CoinCountText.get(), resourceTargetAmountAfterFlip);
    // The coin counter is written again by the next refresh once coins are back on display.
    if (currentTopLeftResource == TopLeftResource::Coins) currentUICoinValue = resourceTargetAmountAfterFlip;
    Debuger::Log(kCoinsUpdated);
}

// ---- stunt points ----

void UIController::UpdateStuntPointsText() {
    if (currentTopLeftResource != TopLeftResource::Stunts || flipOnGoing_) return;
    // ScrollStuntPoints stores its total when it starts, so currentUIStuntPointsValue already
    // holds the end of the old roll. If 100 was rolling to 150, the text jumps to 150 and the new
    // roll goes on from there.
    if (stuntPointsRollHandle.IsRunning()) {
        engine::StopCoroutine(*this, stuntPointsRollHandle);
        WriteNumber(CoinCountText.get(), currentUIStuntPointsValue);
        Debuger::Log(kCoinsUpdated);
    }
    stuntPointsRollHandle = engine::StartCoroutine(*this, ScrollStuntPoints(engine::Ptr<UIController>(this)));
    if (engine::GameObject* shine = topLeftCornerShine.get()) {
        engine::Transform* t = shine->transform();
        engine::Tweens::Kill(topLeftCornerShineTweenID);
        // The shine grows for 0.5 s and the delayed shrink runs from 2.0 to 2.5 s, so it is gone
        // before the 3 s turn ends.
        topLeftCornerShineTween = engine::Tweens::Scale(t, engine::Vector3::one(), 0.5f).SetId(topLeftCornerShineTweenID);
        engine::Tweens::LocalRotate(t, engine::Vector3(0.0f, 0.0f, 360.0f), 3.0f, engine::RotateMode::LocalAxisAdd);
        engine::Tweens::Scale(t, engine::Vector3::zero(), 0.5f).SetDelay(2.0f);
    }
    const GeneralConfigsAsset* tuning = Tuning();
    // Backs up the flip at the end of the roll. With a scroll of 1.5 s the routine flips back
    // after about 2.5 s and so clears this timer, which would fire at 3.5 s.
    automaticResourceFlipTimer = (tuning != nullptr ? tuning->gameplayUiSettings.stuntScoreScrollDuration : 0.0f) + 2.0f;
}

engine::Routine UIController::ScrollStuntPoints(engine::Ptr<UIController> self) {
    const GeneralConfigsAsset* tuning = Tuning();
    const float d = tuning != nullptr ? tuning->gameplayUiSettings.stuntScoreScrollDuration : 0.0f;
    const bool fixed = tuning != nullptr && tuning->gameplayUiSettings.fixedStuntScoreDuration;
    const int32_t previous = self->currentUIStuntPointsValue;
    const int32_t total = StuntScore();
    self->currentUIStuntPointsValue = total;
    const int32_t added = total - previous;
    float duration = d;
    // Unless the duration is fixed, it shrinks with the share of new points. With d = 2, previous
    // 300 and total 400, added is 100 and the roll takes 100 / (400 / 2) = 0.5 s. A total of 0 is
    // caught before the division.
    if (!fixed) duration = total != 0 ? std::min(d, static_cast<float>(added) / (static_cast<float>(total) / d)) : 0.0f;
    if (duration > 0.0f && added >= 1) {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            // Fetched again after each wait, because the bar may have been destroyed meanwhile.
            UIController* bar = self.get();
            if (bar == nullptr) co_return;
            // Rounds up: 5 points on top of 300 show 303 at half time, from 302.5.
            int32_t shown = static_cast<int32_t>(
                std::ceil(static_cast<double>(previous) + added * std::min(1.0, static_cast<double>(elapsed / duration))));
            // A roll from 0 begins at ratio 0 and shows 1 there, which is within the total since
            // at least one point was added.
            if (shown == 0) shown = 1;
            WriteNumber(bar->CoinCountText.get(), shown);
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
        }
    }
    if (UIController* bar = self.get()) {
        // Needed for the exact total: the loop ends before ratio 1 and is skipped when nothing was
        // added.
        WriteNumber(bar->CoinCountText.get(), total);
        Debuger::Log(kCoinsUpdated);
    }
    // Leaves the total readable for a second before the coins return.
    co_await engine::Seconds{1.0f};
    if (UIController* bar = self.get()) bar->Tween_FlipTopLeftResource(TopLeftResource::Coins);
}

// ---- energy ----

bool UIController::EnergyDisabled() { return TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS::MissionEnergyDisabled); }

void UIController::UpdateEnergyText() {
    if (EnergyDisabled()) return;
    DataHandler* data = Data();
    const int32_t n = data != nullptr ? data->GetEnergyAmount() : 0;
    const int32_t max = data != nullptr ? data->MaxEnergy() : 0;
    if (engine::Text* text = EnergyCountText.get()) {
        // Two int32_t numbers of at most 11 characters and the slash need 23 of the 32.
        char buffer[32];
        // The last argument is the write position and the result is the number of characters
        // written. For 3 of 5, end is 1 after the first number, 2 after the slash and 3 after
        // "3/5".
        int32_t end = DataUtils::intToStringCharArr(n, buffer, 0);
        buffer[end++] = '/';
        end += DataUtils::intToStringCharArr(max, buffer, end);
        text->text(std::string_view(buffer, static_cast<size_t>(end)));
    }
    if (engine::Text* timer = EnergyTimerText.get()) {
        // Below the maximum the label is just switched on; its text comes from
        // UpdateEnergyTimerText.
        if (n < max) {
            timer->gameObject()->SetActive(true);
        } else {
            timer->gameObject()->SetActive(false);
            timer->text("");
        }
    }
}

void UIController::StartMissionTimer() {
    // A handle already set keeps a second call from adding another timer.
    if (EnergyDisabled() || missionTimerHandle || !scheduler_) return;
    missionTimerHandle = scheduler_->Run(MissionTimer(engine::Ptr<UIController>(this)));
}

void UIController::StopMissionTimer() {
    if (missionTimerHandle && scheduler_) scheduler_->Kill(missionTimerHandle);
    // StartMissionTimer refuses to run while the handle is set, so it has to be cleared here.
    missionTimerHandle.Clear();
}

// Refreshes the countdown once a second. After each wait it looks up the bar and the holder again
// and ends by itself if either is gone or the holder is switched off.
engine::Routine UIController::MissionTimer(engine::Ptr<UIController> self) {
    while (true) {
        UIController* bar = self.get();
        if (bar == nullptr) co_return;
        engine::RectTransform* holder = bar->EnergyHolder.get();
        if (holder == nullptr || !holder->gameObject()->activeSelf()) co_return;
        bar->CalcEnergyRestoreTime();
        bar->UpdateEnergyTimerText(bar->GetEnergyRestoreTime());
        co_await engine::RealSeconds{1.0f};
    }
}

// Subtracts the result of CheckMissionTimer from the recovery interval, or from 600 without
// tuning. With 600 and 45.5 the field keeps 554.5 and the method returns 554. A result above the
// interval gives a negative time.
int32_t UIController::CalcEnergyRestoreTime() {
    DataHandler* data = Data();
    const double s = data != nullptr ? data->CheckMissionTimer() : 0.0;
    const GeneralConfigsAsset* tuning = Tuning();
    energyRestoreTime = static_cast<double>(tuning != nullptr ? tuning->MissionEnergyRecoveryInterval : 600) - s;
    return GetEnergyRestoreTime();
}

int32_t UIController::GetEnergyRestoreTime() const {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, because converting a double outside the int32_t range is undefined
    // behaviour. The fraction is dropped towards zero, so -0.5 gives 0.
    return static_cast<int32_t>(std::clamp(std::trunc(energyRestoreTime), lo, hi));
}

void UIController::UpdateEnergyTimerText(int32_t secondsLeft) {
    if (EnergyDisabled()) return;
    engine::Text* timer = EnergyTimerText.get();
    if (timer == nullptr) return;
    DataHandler* data = Data();
    const bool below = data != nullptr && data->GetEnergyAmount() < data->MaxEnergy();
    // While energy is below the maximum the label keeps its text even at zero seconds; otherwise
    // it is emptied and hidden once the time is up.
    if (secondsLeft > 0 || below) {
        timer->text(Tools::ReturnTimeInMinutesSecondsFormat(secondsLeft));
    } else {
        timer->gameObject()->SetActive(false);
        timer->text("");
    }
}

// ---- tokens and the power icon ----

void UIController::UpdateCustomizeTokensText() {
    DataHandler* data = Data();
    WriteNumber(CustomizeTokensText.get(), data != nullptr ? data->CurrentCustomizeTokenAmount() : 0);
}

void UIController::UpdatePowerCountText(int32_t currentCount) {
    // A negative count is shown as "x0".
    WriteNumber(PowerCountText.get(), std::max(currentCount, 0), "x");
}

void UIController::PlayPowerDecreaseAnim() {
    engine::RectTransform* power = PowerIcon.get();
    if (power == nullptr || !power->gameObject()->activeInHierarchy()) return;
    if (engine::Animator* animator = powerIconAnimator.get()) animator->SetTrigger("Play");
}

void UIController::StopPowerDecreaseAnim() {
    engine::RectTransform* power = PowerIcon.get();
    if (power == nullptr) return;
    if (power->gameObject()->activeInHierarchy()) {
        if (engine::Animator* animator = powerIconAnimator.get()) {
            // Both triggers are cleared first, so that a Play still waiting does not start the
            // animation again after the reset.
            animator->ResetTrigger("Play");
            animator->ResetTrigger("Reset");
            animator->SetTrigger("Reset");
        }
    }
    // Relies on the text being the icon's second child. Alpha 0 makes it invisible, even if the
    // icon is inactive and the animator was left alone.
    if (power->childCount() > 1) {
        if (auto* text = power->GetChild(1)->GetComponent<engine::Text>()) text->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
}

// ---- reset ----

void UIController::ResetCurrencyView() {
    // The roll is stopped first, or its next frame would write points over the coin count and its
    // end would request a flip.
    if (stuntPointsRollHandle.IsRunning()) engine::StopCoroutine(*this, stuntPointsRollHandle);
    stuntPointsRollHandle.Clear();
    if (engine::Image* image = topLeftCornerIndicatorImage.get()) image->sprite(CoinSprite.get());
    if (engine::GameObject* icon = topLeftCornerIndicator.get()) {
        // A flip still turning would swap the counter back after the reset.
        engine::Tweens::KillTarget(icon->transform());
        icon->transform()->localScale(engine::Vector3::one());
        icon->transform()->localRotation(engine::Quaternion::identity());
    }
    if (engine::GameObject* shine = topLeftCornerShine.get()) shine->transform()->localScale(engine::Vector3::zero());
    currentTopLeftResource = TopLeftResource::Coins;
    currentUIStuntPointsValue = 0;
    // A flip stopped midway does not reach the callback that clears this flag, and UpdateCoinsText
    // returns early while it is set.
    flipOnGoing_ = false;
    automaticResourceFlipTimer = -1.0f;
    DataHandler* data = Data();
    // The cache and the text are set directly, without a bounce. UpdateCoinsText would skip an
    // amount equal to the cached one, although the text may still show stunt points.
    currentUICoinValue = data != nullptr ? data->CurrentCoinAmount() : 0;
    WriteNumber(CoinCountText.get(), currentUICoinValue);
    Debuger::Log(kCoinsUpdated);
}

// ---- other ----

void UIController::SetExtraText(std::string_view s, float displayTime) {
    (void)displayTime;
    engine::Text* text = ConnectedToServerText.get();
    if (text == nullptr) return;
    const Network::NetworkPacketHandler* net = Network::NetworkPacketHandler::instance();
    const bool connected = net != nullptr && net->canSendPackets();
    // Having no packet handler counts as not connected.
    text->text((connected ? std::string("Connected to server\n") : std::string("No server connection\n")) + std::string(s));
}

std::string UIController::FilterOrReplaceBadCharacters(const engine::Text* textComponent, std::string_view s) {
    (void)textComponent;
    std::string out;
    out.reserve(s.size());
    // Copies byte by byte except at the three-byte sign U+20B1, so that sign followed by 50
    // becomes "PHP50". Other UTF-8 characters pass unchanged. Near the end compare sees fewer than
    // three bytes and finds no match.
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, kPeso.size(), kPeso) == 0) {
            out += "PHP";
            i += kPeso.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

bool UIController::RichTextCanRender(const engine::Text* textComponent, std::string_view s) {
    (void)textComponent;
    // False for exactly those texts that FilterOrReplaceBadCharacters would change.
    return s.find(kPeso) == std::string_view::npos;
}
