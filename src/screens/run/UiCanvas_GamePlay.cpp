/*
 * Drives the display during a run: show() picks the widgets for the play mode, and
 * SetupMissionBar() picks them further by mission type. Progress then arrives from outside through
 * UpdateBarFill(), the free-run distance and checkpoint methods, the letter update and the
 * opponent count. Free-run stretches form a cycle in which a checkpoint is spawned, then reached,
 * and only then is the next stretch set up. In missions Update() also runs a timer that announces
 * a speed-up and shows a banner by coroutine. The run statistics, user data and tuning are shared
 * objects that may be absent, so lookups fall back to defaults.
 */
#include "screens/run/UiCanvas_GamePlay.h"

#include <charconv>
#include <cmath>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "characters/PowerUpIndicator.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Gradient.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "services/EventManager.h"
#include "services/GameTool.h"
#include "ui/GUIPanels.h"
#include "ui/UIController.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::IntValues;

namespace {

constexpr const char* kIndicatorTemplate = "Prefabs/Menu/Templates/PowerUpIndicator";
constexpr const char* kQualifierTemplate = "Prefabs/Misc/MP_QualifierIndicator";
// Compared with a sum of frame times in Update(). At 0.02 a frame, a speed-up comes about every
// 2000 frames.
constexpr float kSpeedUpInterval = 40.0f;

// The icon of the current mission's goal, loaded at once; none for a goal without one.
engine::Sprite* CurrentMissionIcon(const RuntimeStatistics& stats) {
    // A missing loader, missing asset, index outside the list or goal without an icon all give
    // null, which SetupMissionBar() answers with the sprite already on its collect icon.
    const ResLoad* loader = ResLoad::instance();
    if (loader == nullptr || !loader->missionsAsset || !loader->missionsInfoAsset) return nullptr;
    const std::vector<Mission>& missions = loader->missionsAsset->Missions;
    const int32_t index = stats.CurrentMissionIndex();
    if (index < 0 || index >= static_cast<int32_t>(missions.size())) return nullptr;
    const ResLoadImages::Images icon = loader->missionsInfoAsset->GetMissionIcon(missions[static_cast<size_t>(index)].MissionGoal);
    return icon != ResLoadImages::Images::None ? ResLoad::GetImage(icon) : nullptr;
}

// Null until Main exists, so callers test the result before use.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Without tuning data the answer is false, so mission energy counts as enabled.
bool MissionEnergyDisabled() {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::MissionEnergyDisabled);
}

// Gives 0 when the data or the statistics are absent; the mission texts then show a target of 0.
int32_t MissionTarget() {
    DataHandler* data = DataHandler::instance();
    RuntimeStatistics* stats = Stats();
    return data != nullptr && stats != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : 0;
}

// Switches the whole game object that holds the component, children included, and not just the
// component. Null is ignored, so template pointers may be left unset.
void SetActive(engine::Component* c, bool active) {
    if (c != nullptr) c->gameObject()->SetActive(active);
}

// Writes "<a><separator><b>" into the text through the shared builder.
void WritePair(engine::Text* text, int64_t a, const char* separator, int64_t b, const char* suffix = "") {
    // With a separator both numbers are written: 3, "/" and 5 give "3/5". With a null separator b
    // is dropped: 30 with the suffix "s" gives "30s". The builder is shared, so it is cleared
    // before and after use, and nothing else may be halfway through building a string in it.
    if (text == nullptr) return;
    std::string& sb = Brisko::Base::MainBase::StringBuilder;
    sb.clear();
    UiCanvas_GamePlay::AppendInt(sb, a);
    if (separator != nullptr) {
        sb += separator;
        UiCanvas_GamePlay::AppendInt(sb, b);
    }
    sb += suffix;
    text->text(sb);
    sb.clear();
}

}  // namespace

void UiCanvas_GamePlay::AppendInt(std::string& out, int64_t value) {
    // The longest 64-bit value, the lowest negative one, takes 20 characters, so 24 bytes always
    // suffice and the result of to_chars needs no error check. The digits are appended, so text
    // already in out is kept.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof(buf), value);
    out.append(buf, r.ptr);
}

// ---- panel hooks ----

void UiCanvas_GamePlay::Start() {
    // The timer and its switch are static in GameTool and outlive this screen. Resetting them here
    // stops a new run from inheriting time counted in an earlier one.
    rewardQueueListIndex = -1;
    GameTool::timer = 0.0f;
    GameTool::CanTimer = true;
}

void UiCanvas_GamePlay::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    (void)args;
    (void)linkedLoads;
    // Stays null if there is no panel or it has no Image; SetFlashColor() then does nothing.
    FlashImage = FlashPanel ? FlashPanel->GetComponent<engine::Image>() : nullptr;
}

void UiCanvas_GamePlay::show() {
    LevelController* level = LevelController::instance();
    // Gives the energy controller its way back to this canvas, ahead of the first meter update
    // below.
    if (level != nullptr && level->energyController) level->energyController->gameplayCanvas = this;
    // The two zeros are not values to show: UpdateBarFill() reads them as a request for the live
    // value and the standard maximum.
    UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Power), 0.0f, 0.0f);
    SetActive(MissionRunBar.get(), false);
    SetActive(MissionRefillTimedBar.get(), false);
    SetActive(MissionRadialFillHolder.get(), false);
    SetActive(MissionCollectBarHolder.get(), false);
    SetActive(MissionLettersHolder.get(), false);

    RuntimeStatistics* stats = Stats();
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    switch (mode) {
        case Enums::PLAYMODE::mission:
            // stats can be dereferenced here without a test, because mode is None whenever stats
            // is null.
            SetupMissionBar(stats->MissionType(), CurrentMissionIcon(*stats));
            break;
        case Enums::PLAYMODE::free_run:
            // With mission energy disabled, a free run shows a plain distance counter. Otherwise
            // it shows a bar for the stretch up to the next energy checkpoint, provided the tuning
            // lists any stretches.
            if (MissionEnergyDisabled()) {
                if (FreeRunTargetText) FreeRunTargetText->text("0");
                SetActive(FreeRunTargetHolder.get(), true);
            } else if (tuning != nullptr && !tuning->FreeRunDistanceTargets.empty()) {
                if (engine::Image* bar = FreeRunEnergyTargetBarImage.get()) {
                    // The fill is a material property, so the bar gets a material of its own;
                    // otherwise setting it would alter everything that shares the template's
                    // material. The test keeps one copy across repeated calls of show().
                    if (!ownFreeRunBarMaterial) {
                        ownFreeRunBarMaterial = ResLoadBase::InstantiateMaterial(bar->material());
                        if (ownFreeRunBarMaterial) bar->material(ownFreeRunBarMaterial.get());
                    }
                }
                // Both distances return to the start before the first stretch is set up, because
                // SetupNextFreeRunTarget() adds to the first of them.
                PreviousTargetFreeRunTarget = 0;
                FreeRunDistanceRan = 0;
                SetupNextFreeRunTarget();
                // If energy is already full, SetupNextFreeRunTarget() has filled the bar and shown
                // the maxed text. Emptying the bar here would undo that, so only the checkpoint
                // counter is hidden.
                if (energyMaxed) {
                    SetActive(FreeRunTargetsReachedText.get(), false);
                } else {
                    SetFill(FreeRunEnergyTargetBarImage.get(), 0.0f);
                }
                SetActive(FreeRunEnergyTargetBarImage.get(), true);
                if (FreeRunTargetsReachedText) FreeRunTargetsReachedText->text("x0");
                SetActive(FreeRunTargetHolder_Energy.get(), true);
            }
            break;
        case Enums::PLAYMODE::multiplayer: {
            const int32_t count = tuning != nullptr ? tuning->multiplayerSettings.qualifierOpponentCount : 0;
            // Counts opponents only. The player is added when the text is written, so 3 opponents
            // give "4/4".
            totalMultiplierOpponentCount = count;
            WritePair(MultiplayerOpponentsText.get(), count + 1, "/", count + 1);
            SetActive(MultiplayerTargetHolder.get(), true);
            break;
        }
        default:
            break;
    }
    // Every mode but multiplayer, the default case included, opens the mission target panel.
    if (mode != Enums::PLAYMODE::multiplayer) {
        if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionTargetInfo);
    }
}

void UiCanvas_GamePlay::closing() {
    // Stops both routines before the screen goes, then clears the handles so that a later call
    // does not act on finished ones.
    engine::RoutineScheduler::Shared().Kill(closeStuntViewHandle);
    engine::RoutineScheduler::Shared().Kill(rewardQueueCoroutineHandle);
    closeStuntViewHandle = {};
    rewardQueueCoroutineHandle = {};
}

void UiCanvas_GamePlay::destroyed() {
    // An id of 0 means that no pulse has been started. The tween works on a transform of this
    // screen, so it is ended before that goes.
    if (mpPositionTweenID != 0) engine::Tweens::Kill(mpPositionTweenID);
    // These copies were made by this screen for its bars, and it has to destroy them itself. A bar
    // that was never set up leaves its pointer empty and is skipped.
    for (engine::Ptr<engine::Material>* m : {&ownFreeRunBarMaterial, &ownRefillBarMaterial, &ownCollectBarMaterial}) {
        if (*m) engine::Object::Destroy(m->get());
    }
}

void UiCanvas_GamePlay::Update() {
    RuntimeStatistics* stats = Stats();
    // Time is counted only in mission mode and while CanTimer is set. Clearing that flag pauses
    // the timer without losing the time gathered.
    if (stats == nullptr || stats->PlayMode != Enums::PLAYMODE::mission || !GameTool::CanTimer) return;
    GameTool::timer += Brisko::Base::MainBase::deltaTime;
    if (GameTool::timer >= kSpeedUpInterval) {
        // Restarts from zero and drops any overshoot, so a long frame can trigger at most one
        // speed-up.
        GameTool::timer = 0.0f;
        UpSpeed();
    }
}

// ---- meters ----

void UiCanvas_GamePlay::SetFill(engine::Image* image, float amount) {
    // The property id is looked up once, on the first call, and reused. The write goes to the
    // image's material, so an image without its own copy would change the fill of every image
    // sharing that material.
    static const int32_t fillId = engine::Shader::PropertyToID("_fillAmount");
    if (image != nullptr && image->material() != nullptr) image->material()->SetFloat(fillId, amount);
}

// The one entry point for the meters, which turns an energy type and an optional current and
// maximum into a bar fill, an indicator position or a text. A value of 0 means not given, so a
// caller cannot force a zero: with an energy controller present, a current of 0 is replaced by the
// live value.
void UiCanvas_GamePlay::UpdateBarFill(int8_t energyType, float customCurrent, float customMax) {
    if (!isActiveAndEnabled()) {
        Log::WriteError("Unable to UpdateBarFill, gameplay canvas null or disabled");
        return;
    }
    const auto type = static_cast<Enums::EnergyType>(energyType);
    LevelController* level = LevelController::instance();
    EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    // The meter's display record gives its fill range (0 .. 1 without the energy controller).
    const EnergyController::Energy display = energy != nullptr ? energy->GetEnergy(type) : EnergyController::Energy{};
    if (customCurrent == 0.0f && energy != nullptr) customCurrent = energy->GetRuntimeEnergy(type).curValueFloat;
    // Count displays need a real maximum from the caller. If 0 is passed, this fill limit takes
    // its place and also appears as the target in the text.
    if (customMax == 0.0f) customMax = display.energyFillAmountMax;
    // A maximum of 0 or less shows an empty meter instead of dividing by it.
    const float part = customMax > 0.0f ? customCurrent / customMax : 0.0f;
    // The part is the plain ratio, so a current of 3 and a maximum of 12 give 0.25. The display
    // record then fits it to the meter's own fill range.
    const float fraction = display.GetCurrentValueAdjusted(part);
    switch (type) {
        case Enums::EnergyType::Power:
            // Power is shown as a whole number by the UI controller and ignores the fraction;
            // without an energy controller it shows 0.
            if (UIController* ui = UIController::instance()) {
                ui->UpdatePowerCountText(energy != nullptr ? energy->GetRuntimeEnergy(type).curValueInt : 0);
            }
            break;
        case Enums::EnergyType::Mission_Run:
            if (MissionRunIndicator && MissionRunBar) {
                // The run meter moves a marker and fills nothing: a fraction of 0.25 on a bar 400
                // wide puts it at x = 100.
                MissionRunIndicator->anchoredPosition({fraction * MissionRunBar->rect().width, 0.0f});
            }
            break;
        case Enums::EnergyType::Mission_Refill_Timed:
            SetFill(MissionRefillTimedBar.get(), fraction);
            break;
        case Enums::EnergyType::Mission_Collect:
            // Collect missions show counts, not a fill. The casts cut off fractions, so 7.9 of 10
            // reads "7/10".
            UpdateTargetText(static_cast<int32_t>(customCurrent), static_cast<int32_t>(customMax));
            break;
        // These two types have nothing to draw in this method. They are listed so that they do not
        // reach the error log in the default case.
        case Enums::EnergyType::Mission_Refill_Timed_Radial:
        case Enums::EnergyType::Mission_Collect_Letters:
            break;
        case Enums::EnergyType::Mission_Get_StuntPoints:
            UpdateStuntPointsText(static_cast<int32_t>(customCurrent), static_cast<int32_t>(customMax));
            break;
        default: {
            std::string line = "Unhandled case ";
            AppendInt(line, energyType);
            Log::WriteError(line);
            break;
        }
    }
}

void UiCanvas_GamePlay::SetupMissionBar(Enums::MissionType missionType, engine::Sprite* icon) {
    MyMissionType = missionType;
    // After this, icon is null only if the collect icon has no sprite either. The timed refill
    // icon uses the same fallback.
    if (icon == nullptr && MissionCollectTargetIcon) icon = MissionCollectTargetIcon->sprite();
    // Shared by the mission types that use the collect bar. It captures by reference and so sees
    // the fallback chosen above.
    auto setIcon = [&] {
        if (icon != nullptr && MissionCollectTargetIcon) {
            MissionCollectTargetIcon->sprite(icon);
            SetActive(MissionCollectTargetIcon.get(), true);
        }
    };
    const int32_t target = MissionTarget();
    switch (missionType) {
        case Enums::MissionType::None:
            SetActive(MissionCollectBarHolder.get(), true);
            setIcon();
            if (MissionCollectTargetText) MissionCollectTargetText->text("0");
            break;
        case Enums::MissionType::Run:
            SetActive(MissionRunBar.get(), true);
            UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Run), 0.0f, 0.0f);
            break;
        case Enums::MissionType::Refill_Timed:
            SetActive(MissionRadialFillHolder.get(), true);
            SetActive(MissionRefillTimedBar.get(), true);
            // Own material for the same reason as the free-run bar; it must be in place before the
            // first fill is written below.
            if (engine::Image* bar = MissionRefillTimedBar.get(); bar != nullptr && !ownRefillBarMaterial) {
                ownRefillBarMaterial = ResLoadBase::InstantiateMaterial(bar->material());
                if (ownRefillBarMaterial) bar->material(ownRefillBarMaterial.get());
            }
            if (icon != nullptr && MissionRefillTimedBarIcon) {
                MissionRefillTimedBarIcon->sprite(icon);
                SetActive(MissionRefillTimedBarIcon.get(), true);
            }
            UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Refill_Timed), 0.0f, 0.0f);
            // For this mission type the target is a time, so the countdown text starts at the full
            // value, such as "30s" for a target of 30.
            UpdateRefillTimeLeftText(target);
            break;
        case Enums::MissionType::Collect:
            // The holder is switched on first because UpdateTargetText() writes only to a text
            // that is active in the hierarchy. In the other order the starting "0/target" would be
            // lost.
            SetActive(MissionCollectBarHolder.get(), true);
            setIcon();
            UpdateTargetText(0, target);
            break;
        case Enums::MissionType::Collect_Letters:
            SetupLetters();
            break;
        case Enums::MissionType::Grind: {
            SetActive(MissionCollectBarHolder.get(), true);
            if (engine::Image* bar = MissionCollectBarImage.get(); bar != nullptr && !ownCollectBarMaterial) {
                ownCollectBarMaterial = ResLoadBase::InstantiateMaterial(bar->material());
                if (ownCollectBarMaterial) bar->material(ownCollectBarMaterial.get());
            }
            SetFill(MissionCollectBarImage.get(), 0.0f);
            setIcon();
            RuntimeStatistics* stats = Stats();
            // Grind progress is kept between runs, so the display starts from the saved value: 40
            // saved of 100 shows "40/100" at once.
            const int32_t current = stats != nullptr ? stats->GrindMissionSavedTargetValue() : 0;
            UpdateTargetText(current, target);
            UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Collect), static_cast<float>(current),
                          static_cast<float>(target));
            break;
        }
        case Enums::MissionType::Get_StuntPoints:
            SetActive(MissionStuntPointsHolder.get(), true);
            UpdateStuntPointsText(0, target);
            break;
        default:
            break;
    }
}

void UiCanvas_GamePlay::UpdateTargetText(int32_t currentCount, int32_t targetCount) {
    // Skips the work while the text is hidden. The value is not remembered, so a text shown later
    // needs a new call.
    if (MissionCollectTargetText && MissionCollectTargetText->gameObject()->activeInHierarchy()) {
        WritePair(MissionCollectTargetText.get(), currentCount, "/", targetCount);
    }
}

void UiCanvas_GamePlay::UpdateStuntPointsText(int32_t currentCount, int32_t targetCount) {
    WritePair(MissionStuntPointsTargetText.get(), currentCount, "/", targetCount);
}

void UiCanvas_GamePlay::UpdateRefillTimeLeftText(int32_t timeLeft) {
    // The null separator leaves out the second number, so only the time and its "s" are written.
    WritePair(MissionRefillTimeLeftText.get(), timeLeft, nullptr, 0, "s");
}

// ---- letters ----

void UiCanvas_GamePlay::SetupLetters() {
    // Cleared first, so if the mission data cannot be reached the word is empty and no boxes are
    // made.
    missionLetters.clear();
    const ResLoad* loader = ResLoad::instance();
    RuntimeStatistics* stats = Stats();
    if (loader != nullptr && loader->missionsAsset && stats != nullptr) {
        const auto& missions = loader->missionsAsset->Missions;
        const int32_t index = stats->CurrentMissionIndex();
        if (index >= 0 && index < static_cast<int32_t>(missions.size())) missionLetters = missions[static_cast<size_t>(index)].GetNextTargetString();
    }
    lettersCount = static_cast<int32_t>(missionLetters.size());
    // One entry per letter, all null at first. Entries stay null when the template or layout is
    // missing or a box has no text, and UpdateCollectedLetters() skips them.
    CollectLettersTexts.assign(missionLetters.size(), {});
    // Removed at once and not at the end of the frame, so old boxes never share the layout with
    // the new ones.
    if (LetterBoxesLayout) Tools::DestroyChildrenImmediate(LetterBoxesLayout.get());
    for (size_t i = 0; i < missionLetters.size() && LetterBoxTemplate && LetterBoxesLayout; ++i) {
        engine::GameObject* box = engine::Instantiate(LetterBoxTemplate->gameObject(), LetterBoxesLayout.get());
        // The letter's text is expected on the first child of the box, not on the box itself.
        engine::Transform* first = box->transform()->childCount() > 0 ? box->transform()->GetChild(0) : nullptr;
        engine::Text* text = first != nullptr ? first->GetComponent<engine::Text>() : nullptr;
        CollectLettersTexts[i] = text;
        if (text != nullptr) {
            // White at about a quarter opacity marks a letter still to be collected;
            // UpdateCollectedLetters() makes it opaque.
            text->color(engine::Color(1.0f, 1.0f, 1.0f, 66.0f / 255.0f));
            // Each box shows one byte of the string, so the target words must consist of
            // single-byte characters.
            text->text(std::string_view(&missionLetters[i], 1));
        }
        box->SetActive(true);
    }
    SetActive(MissionLettersHolder.get(), true);
}

void UiCanvas_GamePlay::UpdateCollectedLetters(const std::string& collectedLetters) {
    const size_t boxes = CollectLettersTexts.size();
    // The comparison goes position by position, so the word, the collected string and the boxes
    // must agree in length. On a mismatch the three sizes are logged and no box changes.
    if (collectedLetters.size() != missionLetters.size() || missionLetters.size() != boxes) {
        std::string line = "Letters mismatch ";
        AppendInt(line, static_cast<int64_t>(missionLetters.size()));
        line += ' ';
        AppendInt(line, static_cast<int64_t>(collectedLetters.size()));
        line += ' ';
        AppendInt(line, static_cast<int64_t>(boxes));
        Log::WriteError(line);
        return;
    }
    const engine::Color opaque(1.0f, 1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < boxes; ++i) {
        engine::Text* text = CollectLettersTexts[i].get();
        // A letter counts as collected when the same position holds the same character. For the
        // word "RUN", a collected string "R-N" lights the first and third boxes. Boxes lit before
        // are not dimmed again here.
        if (text == nullptr || collectedLetters[i] != missionLetters[i]) continue;
        const std::string_view letter(&missionLetters[i], 1);
        // Text and colour are written only when they differ, so repeated calls with the same
        // letters change nothing.
        if (text->text() != letter) text->text(letter);
        if (text->color() != opaque) text->color(opaque);
    }
}

// ---- flash ----

void UiCanvas_GamePlay::SetFlashColor(const engine::Color& color) {
    engine::Image* flash = FlashImage.get();
    if (flash == nullptr) return;
    // A fully transparent flash is switched off and not merely drawn invisibly; any alpha above 0
    // turns it on again.
    const bool on = color.a > 0.0f;
    if (flash->enabled() != on) flash->enabled(on);
    flash->color(color);
}

// ---- free run ----

void UiCanvas_GamePlay::UpdateFreeRunTarget(int32_t currentDistance) {
    // Rounds down to tens, so 137 shows as 130 and the text is rewritten only at each new ten. The
    // shown distance never goes down, because smaller or equal values return early.
    const int32_t d = currentDistance - currentDistance % 10;
    if (d <= freeRunDistance) return;
    freeRunDistance = d;
    WritePair(FreeRunTargetText.get(), d, nullptr, 0);
}

// Sets the maxed state and its display but never clears them; SetupNextFreeRunTarget() resets the
// flag when this returns false. Without user data energy counts as not full.
bool UiCanvas_GamePlay::CheckEnergyMaxed() {
    DataHandler* data = DataHandler::instance();
    if (data == nullptr || data->GetEnergyAmount() < data->MaxEnergy()) return false;
    energyMaxed = true;
    SetFill(FreeRunEnergyTargetBarImage.get(), 1.0f);
    SetActive(EnergyMaxedText.get(), true);
    return true;
}

void UiCanvas_GamePlay::SetupNextFreeRunTarget() {
    if (CheckEnergyMaxed()) {
        // The largest 32-bit value serves as a stretch that will not be completed. The start of
        // the stretch is left as it was.
        FreeRunTarget = 2147483647;
        Debuger::Log("hud checkpoint energy maxed");
        return;
    }
    energyMaxed = false;
    // FreeRunTarget is the length of a stretch, not a total distance, so the finished length is
    // added to the start. After a stretch of 500 from 0, a next one of 800 starts at 500 and ends
    // at 1300.
    PreviousTargetFreeRunTarget += FreeRunTarget;
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    // The saved number of checkpoints is the index into the list of stretches, so it carries over
    // between runs for as long as the saved value does.
    const int32_t i = store != nullptr ? store->getInt(IntValues::CurrentFreeRunCheckpointsReached) : 0;
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    if (tuning != nullptr && i >= 0 && i < static_cast<int32_t>(tuning->FreeRunDistanceTargets.size())) {
        FreeRunTarget = tuning->FreeRunDistanceTargets[static_cast<size_t>(i)];
    } else {
        // Used when the index lies past the end of the list or there is no tuning, so later
        // checkpoints are evenly spaced.
        FreeRunTarget = 10000;
    }
    std::string line = "hud checkpoint stretch ";
    AppendInt(line, FreeRunTarget);
    Debuger::Log(line);
}

void UiCanvas_GamePlay::UpdateFreeRunTarget(int64_t currentDistance) {
    if (MissionEnergyDisabled() || energyMaxed) return;
    // Tests the distance of the previous update, so the update that crosses the end is still drawn
    // and the bar is then held. It moves again once FreeRunCheckpointReached() has set up the next
    // stretch.
    if (FreeRunDistanceRan - PreviousTargetFreeRunTarget >= FreeRunTarget) return;
    FreeRunDistanceRan = currentDistance;
    // Guards the division. With a start of 1000 and a stretch of 500, a distance of 1250 fills the
    // bar to 0.5.
    if (FreeRunTarget > 0) {
        SetFill(FreeRunEnergyTargetBarImage.get(),
                static_cast<float>(currentDistance - PreviousTargetFreeRunTarget) / static_cast<float>(FreeRunTarget));
    }
}

// The checkpoint is counted when it appears in the level, both for this run and in the saved data.
// By the time it is reached, SetupNextFreeRunTarget() therefore reads the index of the following
// stretch.
void UiCanvas_GamePlay::FreeRunCheckpointSpawned() {
    RuntimeStatistics* stats = Stats();
    if (stats != nullptr) {
        stats->FreeRunDistanceTargetsCompleted += 1;
        FreeRunTargetsReached = stats->FreeRunDistanceTargetsCompleted;
    }
    DataHandler* data = DataHandler::instance();
    if (UserData* store = data != nullptr ? data->userData() : nullptr) {
        store->setInt(IntValues::CurrentFreeRunCheckpointsReached, store->getInt(IntValues::CurrentFreeRunCheckpointsReached) + 1);
    }
}

void UiCanvas_GamePlay::FreeRunCheckpointReached() {
    // Clears the level's mark for the spawned checkpoint now that it has been passed.
    if (LevelController* level = LevelController::instance()) level->checkpointSpawned = 0;
    RuntimeStatistics* stats = Stats();
    int32_t amount = 1;
    if (stats != nullptr && stats->CurrentRunBonus.RunBounusType == Enums::RunBonusType::EnergyGain) {
        // The bonus value replaces the usual 1 and is not added to it: a bonus of 3 gives 3
        // energy.
        amount = static_cast<int32_t>(stats->CurrentRunBonus.RunBonusValue);
    }
    Brisko::Base::RuntimeStatisticsBase::Add(RUNTIMESTAT::CountEnergyCollected, amount);
    // Given before the next stretch is set up, since that step compares the energy amount with its
    // maximum and may switch the bar to maxed.
    if (DataHandler* data = DataHandler::instance()) data->EnergyGiven(amount, Analytics::ENERGY_GAIN_REASON::freerun_checkpoint, true);
    WritePair(FreeRunTargetsReachedText.get(), FreeRunTargetsReached, nullptr, 0);
    // WritePair() has no prefix, so the "x" is put in front of the number it has just written,
    // turning "2" into "x2".
    if (FreeRunTargetsReachedText) FreeRunTargetsReachedText->text("x" + FreeRunTargetsReachedText->text());
    SetupNextFreeRunTarget();
}

// ---- power-up indicators ----

engine::Transform* UiCanvas_GamePlay::AddPowerUpIndicator(ResLoadImages::Images icon) {
    engine::Transform* holder = PowerUpIndicatorsHolder.get();
    if (holder == nullptr) return nullptr;
    // Goes from last to first because each immediate removal shifts the children behind it. The
    // loop leaves no earlier indicator with the same icon, so collecting a power-up again does not
    // show it twice.
    for (int32_t i = holder->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = holder->GetChild(i);
        PowerUpIndicator* existing = child != nullptr ? child->GetComponent<PowerUpIndicator>() : nullptr;
        if (existing != nullptr && existing->iconValue == icon) engine::Object::DestroyImmediate(child->gameObject());
    }
    auto* original = dynamic_cast<engine::GameObject*>(ResLoadBase::LoadBundleAsset(kIndicatorTemplate, ".prefab", 0));
    if (original == nullptr) {
        // The loader has logged the missing template; the power-up runs without an indicator.
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(original, engine::Vector3(), engine::Quaternion::identity(), holder);
    PowerUpIndicator* indicator = made != nullptr ? made->GetComponent<PowerUpIndicator>() : nullptr;
    if (indicator == nullptr) {
        Log::WriteError("PowerUpIndicator template without its component");
        // The instance already hangs under the holder, so it is removed before giving up.
        if (made != nullptr) engine::Object::Destroy(made);
        return nullptr;
    }
    indicator->SetupIndicator(icon);
    Debuger::Log("hud power-up " + engine::EnumToString(icon));
    return made->transform();
}

// ---- race ----

void UiCanvas_GamePlay::UpdateMultiplayerOpponentCount(int32_t left) {
    if (left == opponentsLeft) return;
    LevelController* level = LevelController::instance();
    MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    // The standing freezes once the player is dead. This comes before opponentsLeft is stored, so
    // the ignored count is not taken for one already shown.
    if (active != nullptr && active->IsDead()) return;
    opponentsLeft = left;
    // The player is included on both sides: 2 opponents left of 3 reads "3/4".
    WritePair(MultiplayerOpponentsText.get(), left + 1, "/", totalMultiplierOpponentCount + 1);
    // The old pulse is ended before the scale is reset; left running, it would go on writing its
    // own scale over the new one.
    if (mpPositionTweenID != 0) engine::Tweens::Kill(mpPositionTweenID);
    mpPositionTweenID = 0;
    if (engine::GameObject* pulse = MPOpponentsImageGO.get()) {
        // Static, so the counter goes on across instances of the screen and each pulse gets a new
        // id, never 0 in practice, which stands for no pulse.
        static int32_t nextId = 0x4d50;  // ids of this screen's pulses
        pulse->transform()->localScale({1.0f, 1.0f, 1.0f});
        mpPositionTweenID = ++nextId;
        engine::Tweens::Scale(pulse->transform(), engine::Vector3(0.8f, 1.2f, 1.0f), 1.0f)
            .SetEase(MPPositionChangedCurve)
            .SetUpdate(true)
            .SetId(mpPositionTweenID);
    }
}

void UiCanvas_GamePlay::MultiplayerQualified() {
    qualifiedLook = true;
    if (MultiplayerOpponentsText) {
        // The gradient already sits on the text in a disabled state or is absent; it is only
        // switched on here, never added.
        if (auto* gradient = MultiplayerOpponentsText->GetComponent<engine::Gradient>()) gradient->enabled(true);
    }
}

// ---- speed-up ----

void UiCanvas_GamePlay::UpSpeed() {
    // The event goes out first and does not wait for the banner, whose template may still be
    // loading or fail to load.
    EventManager::Instance().DispatchClientEvent(ClientEventType::UpSpeed, {});
    engine::StartCoroutine(*this, SpeedUpBanner(engine::Ptr<UiCanvas_GamePlay>(this)));
}

// Static and holding a Ptr, because the load can take several frames and the screen may be gone
// when it ends.
engine::Routine UiCanvas_GamePlay::SpeedUpBanner(engine::Ptr<UiCanvas_GamePlay> self) {
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(kQualifierTemplate, ".prefab", 0, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    auto* original = load ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    // Tested after the wait and before any use of self. A failed load or an asset that is not a
    // game object also ends here, without a banner.
    if (!self || original == nullptr) co_return;
    // Only one banner is kept, so an earlier one still on screen is removed before its pointer is
    // overwritten.
    if (self->MP_QualifiedIndicator) engine::Object::Destroy(self->MP_QualifiedIndicator.get());
    Debuger::Log("========提升速度===========");
    engine::GameObject* banner = engine::Instantiate(original, self->stuntView ? self->stuntView.get() : self->transform());
    // Stored in the panel, since DestroyBannerLater() finds the banner through this member.
    self->MP_QualifiedIndicator = banner;
    if (auto* text = banner->GetComponentInChildren<engine::Text>()) text->text("提升速度");
    engine::StartCoroutine(*self, DestroyBannerLater(self, 2.0f));
}

engine::Routine UiCanvas_GamePlay::DestroyBannerLater(engine::Ptr<UiCanvas_GamePlay> self, float seconds) {
    co_await engine::Seconds{seconds};
    // Removes whichever banner the member holds after the wait, not a particular one. That works
    // because the 2 seconds are short against the 40 between speed-ups.
    if (self && self->MP_QualifiedIndicator) {
        engine::Object::Destroy(self->MP_QualifiedIndicator.get());
        self->MP_QualifiedIndicator = nullptr;
    }
}
