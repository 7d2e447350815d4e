/*
 * Declares the HUD panel, the bands that grade a stunt and the notice records that pass through
 * its queue. StuntStarted launches a routine that turns a timing into a band, a score and a
 * notice. ShowRewardQueueItem appends a notice and starts NoticeRoutine if the queue is idle; that
 * routine then shows the waiting notices one after another. The two routines share the stunt
 * notice: one fills it in and waits on scoreShown, the other sets that flag once the score text
 * stands. Flights and fades run as separate routines. Without stunt bands a stunt yields no
 * notice.
 */
#pragma once
// The in-run HUD: the display of the run's mission, free-run or race progress, the power-up indicators,
// the full-screen flash, the mission speed-up, and (UiCanvas_GamePlayNotices.cpp) the stunt slider with its
// scoring, the queue of timed notices, flights of objects to HUD elements and fade-outs. Main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoadImages.h"
#include "core/Enums.h"
#include "data/ConfigEnums.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GUIPanelBase.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"

class PowerUpIndicator;
class EffectPlayer;
class AsyncLoad;
namespace engine {
class Sprite;
}  // namespace engine

namespace Enums {
// A flight's clip: n (1 or more) is clip n - 1 of the HUD's flight clips; Random draws one.
enum class FlightAnimationCurves : int32_t { Random = 0, CollectableFlyStraight = 1, NearMissAppearAndFloat = 2, COUNT = 3 };
}  // namespace Enums

class UiCanvas_GamePlay : public GUIPanel {
public:
    // One band of the stunt timing scale (the template holds them by ascending value).
    struct StuntThreshold {
        // Lower edge of the band on the 0 to 1 timing scale, itself part of the band. The upper
        // edge is not stored: it is the next entry's value, or 1 for the last entry, so moving one
        // value resizes two bands.
        float value = 0.0f;
        // Multipliers at the lower and upper edge; GetStuntMultiplier blends linearly between
        // them. Neighbouring bands need not meet, so a score may jump where one band ends and the
        // next begins.
        float scoreMultStart = 0.0f;
        float scoreMultEnd = 0.0f;
        int32_t textId = 0;
        std::string text;
        engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
        // Effect numbers that are cast to ResLoad::EffectPrefabs when played; 0 means no effect.
        // The trail starts with the stunt, the performed effect when its notice appears.
        uint8_t trailEffectType = 0;
        uint8_t performedEffectType = 0;
        template <class F>
        static void Fields(F& f) {
            // Pairs a name with a member for the visitor f. A value added to the band has to be
            // listed here too, or the visitor will not see it.
            f("value", &StuntThreshold::value)("scoreMultStart", &StuntThreshold::scoreMultStart)(
                "scoreMultEnd", &StuntThreshold::scoreMultEnd)("textId", &StuntThreshold::textId)(
                "text", &StuntThreshold::text)("textColor", &StuntThreshold::textColor)(
                "trailEffectType", &StuntThreshold::trailEffectType)("performedEffectType", &StuntThreshold::performedEffectType);
        }
    };

    // A notice of the queue; the subclasses fix the type.
    struct RewardQueueItem {
        // NoticeRoutine picks the subclass with a static_cast on itemType, so a type must be
        // paired with the matching subclass. Fixing it in the constructors keeps the two in step.
        explicit RewardQueueItem(Enums::RewardQueueItemType type) : itemType(type) {}
        virtual ~RewardQueueItem() = default;
        Enums::RewardQueueItemType itemType;
        // ShowRewardQueueItem overwrites both times from the tuning, so values set by a caller
        // beforehand are lost. Seconds of game time, 0 to 10.
        float displayTime = 0.0f;
        // The time a notice stands before a waiting successor may cut it short. With nothing
        // waiting it has no effect.
        float minDisplayTime = 0.0f;
    };
    struct RewardQueueItem_OldItem : RewardQueueItem {
        RewardQueueItem_OldItem() : RewardQueueItem(Enums::RewardQueueItemType::OldRewardQueueItem) {}
        std::string text;
        // None makes a notice of text alone: nothing is loaded and the icon is switched off.
        ResLoadImages::Images image = ResLoadImages::Images::None;
        // Compared with exactly 1 when shown, so another nonzero value leaves the mark or the glow
        // off.
        uint8_t showOkMark = 0;
        uint8_t showGlow = 0;
    };
    struct RewardQueueItem_NearMiss : RewardQueueItem {
        RewardQueueItem_NearMiss() : RewardQueueItem(Enums::RewardQueueItemType::NearMissPoints) {}
        std::string nameText;
        engine::Color nameTextColor{1.0f, 1.0f, 1.0f, 1.0f};
        // Already formatted digits; unlike a stunt score, it is shown at once without a count-up.
        std::string scoreText;
        // The flying clone of the stunt view, written by CopyAndFly and faded out and destroyed at
        // the end of the notice.
        engine::Ptr<engine::Transform> copyInstance;
    };
    struct RewardQueueItem_Stunt : RewardQueueItem {
        // Both types share this record and the same branch of NoticeRoutine; a failed stunt keeps
        // score 0 and no name id.
        explicit RewardQueueItem_Stunt(bool failed = false)
            : RewardQueueItem(failed ? Enums::RewardQueueItemType::StuntFailed : Enums::RewardQueueItemType::StuntPoints) {}
        std::string nameText;
        // loc_none leaves the name text as it is instead of setting a localized one.
        Loc::ID nameId = Loc::ID::loc_none;
        engine::Color nameTextColor{1.0f, 1.0f, 1.0f, 1.0f};
        int32_t score = 0;
        // The score this stunt would bring at timing 1.0. It scales the length of the count-up, so
        // a weak stunt counts for a shorter time than a perfect one.
        int32_t maxScore = 0;
        uint8_t performedEffectType = 0;
        // Started by NoticeRoutine but stopped by StuntViewRoutine, which sees the end of the
        // runner's move. It lives on the shared notice so that both can reach it.
        engine::Ptr<EffectPlayer> performedEffect;
        // The signal from NoticeRoutine to StuntViewRoutine that the final score is written; the
        // slider closes about a second after it.
        bool scoreShown = false;
        // True for a timing from 0 to 1, both ends included.
        bool validTiming = false;
        engine::Ptr<engine::Transform> copyInstance;
        // Seconds between the appearance of the notice and its score. NoticeRoutine sets it to 0
        // when a failed stunt shows no score.
        float waitBeforeScore = 0.0f;
    };
    struct RewardQueueItem_Stars : RewardQueueItem {
        RewardQueueItem_Stars() : RewardQueueItem(Enums::RewardQueueItemType::Stars) {}
        // Handed on with args when the star screen is opened; the queue does not wait on these
        // loads itself.
        std::vector<std::shared_ptr<AsyncLoad>> linkedLoads;
        std::vector<std::any> args;
    };
    struct RewardQueueItem_MPQualified : RewardQueueItem {
        // Both texts are taken by value and moved in, so a caller can pass temporaries without
        // another copy.
        RewardQueueItem_MPQualified(std::string t, std::string second)
            : RewardQueueItem(Enums::RewardQueueItemType::Multiplayer_Qualified), text(std::move(t)), secondText(std::move(second)) {}
        std::string text;
        std::string secondText;
    };
    struct RewardQueueItem_MPLapDone : RewardQueueItem {
        RewardQueueItem_MPLapDone(std::string t, std::string second)
            : RewardQueueItem(Enums::RewardQueueItemType::Multiplayer_LapDone), text(std::move(t)), secondText(std::move(second)) {}
        std::string text;
        std::string secondText;
    };

    // ---- template references ----
    engine::Ptr<engine::Transform> PowerUpIndicatorsHolder;
    engine::Ptr<engine::RectTransform> FlashPanel;
    engine::Ptr<engine::Image> FlashImage;  // taken from FlashPanel at init
    engine::Ptr<engine::RectTransform> MissionRunBar;
    engine::Ptr<engine::RectTransform> MissionRunIndicator;
    engine::Ptr<engine::Image> MissionRefillTimedBar;
    engine::Ptr<engine::Image> MissionRefillTimedBarIcon;
    engine::Ptr<engine::RectTransform> MissionRadialFillHolder;
    engine::Ptr<engine::Image> MissionRadialFillImage;
    engine::Ptr<engine::Text> MissionRefillTimeLeftText;
    engine::Ptr<engine::RectTransform> MissionCollectBarHolder;
    engine::Ptr<engine::Image> MissionCollectBarImage;
    engine::Ptr<engine::Image> MissionCollectTargetIcon;
    engine::Ptr<engine::Text> MissionCollectTargetText;
    engine::Ptr<engine::RectTransform> MissionLettersHolder;
    engine::Ptr<engine::RectTransform> LetterBoxTemplate;
    engine::Ptr<engine::RectTransform> LetterBoxesLayout;
    engine::Ptr<engine::RectTransform> MissionStuntPointsHolder;
    engine::Ptr<engine::Text> MissionStuntPointsTargetText;
    engine::Ptr<engine::RectTransform> FreeRunTargetHolder;
    engine::Ptr<engine::Text> FreeRunTargetText;
    engine::Ptr<engine::RectTransform> FreeRunTargetHolder_Energy;
    engine::Ptr<engine::Image> FreeRunEnergyTargetBarImage;
    engine::Ptr<engine::Text> EnergyMaxedText;
    engine::Ptr<engine::Text> FreeRunTargetsReachedText;
    engine::Ptr<engine::RectTransform> MultiplayerTargetHolder;
    engine::Ptr<engine::Text> MultiplayerOpponentsText;
    engine::Ptr<engine::GameObject> MPOpponentsImageGO;
    engine::AnimationCurve MPPositionChangedCurve;
    // The stunt view and the notices.
    engine::Ptr<engine::RectTransform> stuntView;
    engine::Ptr<engine::Text> stuntJudgmentText;
    engine::Ptr<engine::Text> stuntScoreText;
    engine::Ptr<engine::Text> stuntNameText;
    engine::Ptr<engine::RectTransform> stuntTextHolder;
    engine::Ptr<engine::RectTransform> stuntSlider;
    engine::Ptr<engine::RectTransform> stuntSliderHandle;
    engine::Ptr<engine::RectTransform> RewardQueueTemplate;
    engine::Ptr<engine::Image> RewardQueueGlow;
    engine::Ptr<engine::Image> RewardQueueIcon;
    engine::Ptr<engine::Image> RewardQueueCheckmark;
    engine::Ptr<engine::Text> RewardQueueText;
    engine::Ptr<engine::Animation> RewardQueueAnimation;
    // A clip's position matters: the flight enum's value minus one is its index, so reordering the
    // clips changes which flight plays.
    std::vector<engine::Ptr<engine::AnimationClip>> FlightAnimationCurves;
    // Must stay sorted by ascending value: GetStuntIndex walks up and stops at the first band that
    // lies above the timing.
    std::vector<StuntThreshold> stuntThresholds;
    // The race-message instances (none while nothing is shown).
    engine::Ptr<engine::GameObject> MP_QualifiedIndicator;
    engine::Ptr<engine::GameObject> MP_LapIndicator;

    // ---- state ----
    Enums::MissionType MyMissionType = Enums::MissionType::None;
    std::string missionLetters;
    int32_t lettersCount = 0;
    std::vector<engine::Ptr<engine::Text>> CollectLettersTexts;
    int64_t PreviousTargetFreeRunTarget = 0;
    int64_t FreeRunDistanceRan = 0;
    int64_t FreeRunTarget = 0;
    int32_t FreeRunTargetsReached = 0;
    int32_t freeRunDistance = 0;
    bool energyMaxed = true;
    int32_t totalMultiplierOpponentCount = 0;
    int32_t opponentsLeft = 0;
    int32_t mpPositionTweenID = 0;
    bool qualifiedLook = false;  // the race counter's gradient is on
    // Once set, UpdateStuntView returns at once and the handle stays at the stunt's final timing.
    bool stuntViewFinalized = false;
    // The routine of the latest stunt; a stunt routine empties this handle when it finishes while
    // the panel still exists.
    engine::RoutineHandle closeStuntViewHandle;
    // Notices stay here after they were shown and are cleared together when the queue runs out.
    // The index, not the front of the list, tells which one is current.
    std::vector<std::shared_ptr<RewardQueueItem>> rewardQueueList;
    // -1 means that no notice routine is running, and this is what lets ShowRewardQueueItem start
    // one. List, index and handle are reset together.
    int32_t rewardQueueListIndex = -1;
    engine::RoutineHandle rewardQueueCoroutineHandle;

    template <class F>
    static void Fields(F& f) {
        // The base panel's members are visited before this class's own.
        GUIPanel::Fields(f);
        using G = UiCanvas_GamePlay;
        // Of the template references above, FlashImage and the two race-message instances are left
        // out, because they are filled at run time. The fields of the state section are left out
        // as well.
        f("PowerUpIndicatorsHolder", &G::PowerUpIndicatorsHolder)("FlashPanel", &G::FlashPanel)(
            "MissionRunBar", &G::MissionRunBar)("MissionRunIndicator", &G::MissionRunIndicator)(
            "MissionRefillTimedBar", &G::MissionRefillTimedBar)("MissionRefillTimedBarIcon", &G::MissionRefillTimedBarIcon)(
            "MissionRadialFillHolder", &G::MissionRadialFillHolder)("MissionRadialFillImage", &G::MissionRadialFillImage)(
            "MissionRefillTimeLeftText", &G::MissionRefillTimeLeftText)("MissionCollectBarHolder", &G::MissionCollectBarHolder)(
            "MissionCollectBarImage", &G::MissionCollectBarImage)("MissionCollectTargetIcon", &G::MissionCollectTargetIcon)(
            "MissionCollectTargetText", &G::MissionCollectTargetText)("MissionLettersHolder", &G::MissionLettersHolder)(
            "LetterBoxTemplate", &G::LetterBoxTemplate)("LetterBoxesLayout", &G::LetterBoxesLayout)(
            "MissionStuntPointsHolder", &G::MissionStuntPointsHolder)("MissionStuntPointsTargetText", &G::MissionStuntPointsTargetText)(
            "FreeRunTargetHolder", &G::FreeRunTargetHolder)("FreeRunTargetText", &G::FreeRunTargetText)(
            "FreeRunTargetHolder_Energy", &G::FreeRunTargetHolder_Energy)("FreeRunEnergyTargetBarImage", &G::FreeRunEnergyTargetBarImage)(
            "EnergyMaxedText", &G::EnergyMaxedText)("FreeRunTargetsReachedText", &G::FreeRunTargetsReachedText)(
            "MultiplayerTargetHolder", &G::MultiplayerTargetHolder)("MultiplayerOpponentsText", &G::MultiplayerOpponentsText)(
            "MPOpponentsImageGO", &G::MPOpponentsImageGO)("MPPositionChangedCurve", &G::MPPositionChangedCurve)(
            "stuntView", &G::stuntView)("stuntJudgmentText", &G::stuntJudgmentText)("stuntScoreText", &G::stuntScoreText)(
            "stuntNameText", &G::stuntNameText)("stuntTextHolder", &G::stuntTextHolder)("stuntSlider", &G::stuntSlider)(
            "stuntSliderHandle", &G::stuntSliderHandle)("RewardQueueTemplate", &G::RewardQueueTemplate)(
            "RewardQueueGlow", &G::RewardQueueGlow)("RewardQueueIcon", &G::RewardQueueIcon)(
            "RewardQueueCheckmark", &G::RewardQueueCheckmark)("RewardQueueText", &G::RewardQueueText)(
            "RewardQueueAnimation", &G::RewardQueueAnimation)("FlightAnimationCurves", &G::FlightAnimationCurves)(
            "stuntThresholds", &G::stuntThresholds);
    }

    // ---- panel hooks ----
    void Start() override;
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    // Ignores the action; the cast keeps the unused parameter from raising a warning.
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override { (void)updateAction; }
    void closing() override;
    void destroyed() override;
    void animatorEventFinished() override {}
    void Update() override;

    // ---- run displays ----
    // One meter's display (energyType: the meter's index, Enums::EnergyType); 0 for a custom value takes
    // the meter's own.
    void UpdateBarFill(int8_t energyType, float customCurrent, float customMax);
    void SetupMissionBar(Enums::MissionType missionType, engine::Sprite* icon);
    void UpdateTargetText(int32_t currentCount, int32_t targetCount);
    void SetupLetters();
    void UpdateCollectedLetters(const std::string& collectedLetters);
    void UpdateStuntPointsText(int32_t currentCount, int32_t targetCount);
    void UpdateRefillTimeLeftText(int32_t timeLeft);
    void SetFlashColor(const engine::Color& color);
    // The plain distance counter (missions without energy) and the checkpoint bar.
    void UpdateFreeRunTarget(int32_t currentDistance);
    // The overload is chosen by the integer type of the argument alone, so changing a caller's
    // variable between int32_t and int64_t changes which display is updated.
    void UpdateFreeRunTarget(int64_t currentDistance);
    // Adds the two targets and subtracts the distance ran: with 500, 1000 and 1200 the result is
    // 300. It turns negative once the distance exceeds the sum; there is no clamp.
    int64_t FreeRunCheckpointDistance() const { return FreeRunTarget + PreviousTargetFreeRunTarget - FreeRunDistanceRan; }
    bool CheckEnergyMaxed();
    void SetupNextFreeRunTarget();
    void FreeRunCheckpointSpawned();
    void FreeRunCheckpointReached();
    // One indicator per active power-up under the indicator holder (an indicator of the same icon goes
    // first); none when the template does not load.
    engine::Transform* AddPowerUpIndicator(ResLoadImages::Images icon);
    void UpdateMultiplayerOpponentCount(int32_t opponentsLeft);
    void MultiplayerQualified();
    void UpSpeed();

    // ---- stunts and notices (UiCanvas_GamePlayNotices.cpp) ----
    void StuntStarted(float timing, Enums::StuntType stuntType, Loc::ID stuntName);
    // Moves the slider handle; values outside 0 to 1 stop at the ends of the slider.
    void UpdateStuntView(float timing);
    void UpdateStuntViewFinal(float timing);
    // Returns 0 both for the first band and for an empty list, so check that stuntThresholds has
    // entries before using the result as an index.
    int32_t GetStuntIndex(float timing) const;
    // The score multiplier of a timing: interpolated across its band (0 for an inverted band).
    float GetStuntMultiplier(float timing) const;
    // ceiling(multiplier x the selected character's score for the stunt at its level).
    int32_t GetStuntScore(float timing, Enums::StuntType stuntType) const;
    void UpdateStuntPointsValueAndUi(bool updateUI);
    void ShowNearMissScore(int32_t score);
    // The queue shares ownership, so the caller may keep its pointer and watch the notice, as
    // StuntViewRoutine does.
    void ShowRewardQueueItem(std::shared_ptr<RewardQueueItem> item);
    // Returns at once and leaves the motion to a routine. An object that belongs to a pool goes
    // back to it at the end, whatever destroyAtEnd says.
    void FlyObjectToPosition(engine::Transform* objectToFly, engine::RectTransform* targetRect, bool allowChangingParent,
                             bool viewportPosition, engine::Vector3 startPositionOffset, float startPositionOffsetDuration,
                             Enums::FlightAnimationCurves flightCurve, bool useDummyObject, bool destroyAtEnd);
    // Lowers the alpha of every active graphic under parent to 0 over duration seconds of game time.
    engine::RoutineHandle FadeOut(engine::Transform* parent, float duration, bool destroyAtEnd);

    // Writes value as decimal digits into out (no allocation beyond out's capacity).
    static void AppendInt(std::string& out, int64_t value);
    // The count-up text of a stunt score: shown's digits behind transparent zeros up to final's width.
    static void WriteScrollText(std::string& out, int32_t shown, int32_t finalDigits);

private:
    // The routines are static and take an engine::Ptr rather than this, because the panel can be
    // destroyed while they wait. Test self again after a co_await before touching a member.
    static engine::Routine NoticeRoutine(engine::Ptr<UiCanvas_GamePlay> self);
    static engine::Routine StuntViewRoutine(engine::Ptr<UiCanvas_GamePlay> self, float timing, Enums::StuntType stuntType,
                                            Loc::ID stuntName);
    static engine::Routine SpeedUpBanner(engine::Ptr<UiCanvas_GamePlay> self);
    static engine::Routine DestroyBannerLater(engine::Ptr<UiCanvas_GamePlay> self, float seconds);
    // Writes through copyOut, so the pointed-to Ptr must outlive the call. NoticeRoutine passes a
    // field of the notice it holds.
    static engine::Routine CopyAndFly(engine::Ptr<UiCanvas_GamePlay> self, engine::Ptr<engine::Transform>* copyOut);
    void SetFill(engine::Image* image, float amount);
    // Slot is a reference to the member that tracks the instance on screen; a message already in
    // it is destroyed before the new one takes its place.
    engine::GameObject* ShowRaceMessage(engine::Object* asset, engine::Ptr<engine::GameObject>& slot, const std::string& text,
                                        const std::string& secondText);

    engine::Ptr<engine::Material> ownFreeRunBarMaterial;
    engine::Ptr<engine::Material> ownRefillBarMaterial;
    engine::Ptr<engine::Material> ownCollectBarMaterial;
};
