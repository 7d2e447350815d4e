/*
 * Declares the panel as one class: pointers into the template for three alternative result forms,
 * a small amount of run-time state, and the handlers for buttons, ads and popups. Fields() hands
 * the template pointers to a visitor under their names, and init() then derives FlashImage from
 * one of them. Ad results come back through AdWatched, ForcedAdClosed or CallBack, while the
 * private helpers are declared for paying, display and loading the menu. The two coroutines are
 * static and reach the panel through a Ptr, with their handles kept in the state section.
 */
#pragma once
// The result screen that ends a free run or a story mission, in its free-run, mission-completed or
// try-again form. It books the run's leaderboard score and run bonus, credits the collected coins a second
// time outside a mission with stars, lets the player multiply the coins (the publisher's video) and, in a
// free run, the energy, and leads to the next mission, a restart, the mission journal or the main menu.
// While it comes up a white flash fills the screen and the HUD closes behind it. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/AdTypes.h"
#include "core/Enums.h"
#include "core/GameState.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Analytics.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_GameOver : public GUIPanel {
public:
    using RectPtr = engine::Ptr<engine::RectTransform>;
    using TextPtr = engine::Ptr<engine::Text>;
    using ImagePtr = engine::Ptr<engine::Image>;

    // ---- set in the template: shared ----
    RectPtr FlashPanel;
    // Kept out of Fields(): it depends on FlashPanel, so it can be filled only after that pointer
    // is set and stays empty until init() has run.
    ImagePtr FlashImage;  // taken from FlashPanel at init
    RectPtr PanelActivatedRect;
    engine::Ptr<engine::Material> Grayscale;
    engine::Ptr<engine::Sprite> OrangeButtonSprite;
    ImagePtr TrophyRoadNotificationIcon;
    RectPtr ClickToContinueRect;
    engine::Ptr<engine::PlayableDirector> MissionCompleteDirector;
    // One header for each of the three forms. They stand apart from the form blocks below, so a
    // change to a form may need its header changed here and in Fields() too.
    TextPtr FreeRunHeaderText, MissionCompletedHeaderText, TryAgainHeaderText;
    // ---- free-run form ----
    RectPtr FreeRunRect, FreeRunLeaderboardLayout, FreeRunEnergyLayout, FreeRunEnergy_StuntScoreRect,
        FreeRunRect_RunBonusStuntRect, FreeRunRect_RunBonusCoinsRect;
    TextPtr FreeRunRect_DistanceTravelledText, FreeRunRect_FreeRunRankText, FreeRunRect_EnergyGainedText,
        FreeRunRect_StuntScoreGainedText, FreeRunRect_StuntRankText, FreeRunRect_CoinsGainedText,
        FreeRunRect_NextMissionButtonText, FreeRunRect_RunBonusStuntText, FreeRunRect_RunBonusCoinsText,
        FreeRunRect_DoubleCoinsButtonMultiplyText;
    // The energy button and its ad image exist in this form alone; the two mission forms offer
    // only the coin multiplier.
    ImagePtr FreeRunRect_DoubleCoinsButton, FreeRunRect_DoubleEnergyButton, FreeRunRect_DoubleCoinsButtonAdImage,
        FreeRunRect_DoubleEnergyButtonAdImage, FreeRunRect_RestartButton, FreeRunRect_NextMissionButton;
    // ---- mission-completed form ----
    RectPtr MissionCompletedRect, MissionCompleted_StarsRect, MissionCompleted_StuntScoreRect, MissionCompleted_TrophyRoadRect,
        MissionCompleted_YourRewardRect, MissionCompleted_RunBonusStuntRect, MissionCompleted_RunBonusCoinsRect;
    // The number of stars comes from the template, as both lists are vectors without a fixed size.
    // Check the size before indexing with a star count.
    std::vector<RectPtr> MissionCompleted_EmptyStars, MissionCompleted_Stars;
    TextPtr MissionCompleted_StuntScoreGainedText, MissionCompleted_StuntRankText, MissionCompleted_TrophyRoadGainedText,
        MissionCompleted_CoinsGainedText, MissionCompleted_RestartissionButtonText, MissionCompleted_NextMissionButtonText,
        MissionCompleted_RunBonusStuntText, MissionCompleted_RunBonusCoinsText, MissionCompleted_DoubleCoinsButtonMultiplyText;
    ImagePtr MissionCompleted_DoubleCoinsButton, MissionCompleted_DoubleCoinsButtonAdImage;
    // ---- try-again form ----
    RectPtr TryAgainRect, TryAgainRect_RunBonusStuntRect, TryAgainRect_RunBonusCoinsRect;
    // This form has a single mission button text, where the completed form has separate ones for
    // restart and next mission.
    TextPtr TryAgainRect_StuntScoreGainedText, TryAgainRect_StuntRankText, TryAgainRect_CoinsGainedText,
        TryAgainRect_MissionButtonText, TryAgainRect_RunBonusStuntText, TryAgainRect_RunBonusCoinsText,
        TryAgainRect_DoubleCoinsButtonMultiplyText;
    ImagePtr TryAgainRect_DoubleCoinsButton, TryAgainRect_DoubleCoinsButtonAdImage;

    // ---- state ----
    Enums::PLAYMODE playmode = Enums::PLAYMODE::None;
    // The initialisers in this section run once, when the object is made, and not on each show().
    // The amount is signed 32-bit, like the result of MultipliedCoinsAmount(), so a multiplied sum
    // has to stay within 2147483647.
    int32_t coinBonusToAdd = 0;
    // Separate handles, so the fade and the item sequence can each be stopped without touching the
    // other. A default-made handle stands for no routine.
    engine::RoutineHandle FadeOutHandle, ShowPanelItemsHandle;
    float adClickTimer = 0.0f;
    bool itemClicked = false;
    // The publisher video's coins were paid on this screen (CallBack pays once).
    bool videoCoinsPaid = false;

    // Has to run before anything touches FlashImage, and after the template pointers are filled.
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    // Update requests leave the result screen as it is; whatever changes on it is changed by its
    // own handlers and routines.
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override;
    // Nothing is released at this point, so work that must end with the panel belongs in
    // closing().
    void destroyed() override {}
    void animatorEventFinished() override {}
    // The ad-click guard.
    void Update() override;

    void RunClicked();
    // The string is passed by reference and is only sure to live during the call. A routine that
    // needs it later must take its own copy.
    void RestartRunClicked(const std::string& arg);
    void CloseClicked();
    void BackToMisssonPanel();
    void DoubleCoinsWithAd_Clicked();
    void DoubleEnergyWithAd_Clicked();
    void TrophyRoadButton_Clicked();
    void NextMissionClicked();
    // Reports by its result whether the restart went ahead, unlike RestartFreeRun(), so a caller
    // has to handle false.
    bool TryRestartMission();
    void RestartFreeRun();
    // Asks the own ad layer for the placement's video when ads are on; without ads the reward is given at once.
    void WatchVideoFor(Brisko::Base::AdPlacement placement);
    // The own ad layer's reward.
    void AdWatched(Brisko::Base::AdPlacement placement);
    // Carries the same placement type that ShowForcedAd() takes, so the continuation can be chosen
    // by the placement that was shown.
    void ForcedAdClosed(Brisko::Base::AdPlacement placement);
    // Pays the multiplied coins after the publisher's rewarded video.
    void CallBack(Analytics::CURRENCY_SOURCE currencySource);
    void RewardClaimedPopupClosed();
    void RewardClaimedNormalPopupClosed();

    // Lists the template-set members as pairs of name and member pointer, so one list serves any
    // visitor type F. A new template pointer needs an entry here as well as its declaration;
    // run-time state such as coinBonusToAdd is left out.
    template <class F>
    static void Fields(F& f) {
        // The base panel's fields are visited first, so the visitor sees them ahead of this
        // class's own.
        GUIPanel::Fields(f);
        using G = UiCanvas_GameOver;
        // The calls are chained: f(...) must return something that can be called again with the
        // next name and pointer. The visitor must also take differing member types, here rect,
        // material, sprite, director and text pointers.
        f("FlashPanel", &G::FlashPanel)("PanelActivatedRect", &G::PanelActivatedRect)("Grayscale", &G::Grayscale)(
            "OrangeButtonSprite", &G::OrangeButtonSprite)("TrophyRoadNotificationIcon", &G::TrophyRoadNotificationIcon)(
            "ClickToContinueRect", &G::ClickToContinueRect)("MissionCompleteDirector", &G::MissionCompleteDirector)(
            "FreeRunHeaderText", &G::FreeRunHeaderText)("MissionCompletedHeaderText", &G::MissionCompletedHeaderText)(
            "TryAgainHeaderText", &G::TryAgainHeaderText);
        f("FreeRunRect", &G::FreeRunRect)("FreeRunLeaderboardLayout", &G::FreeRunLeaderboardLayout)(
            "FreeRunEnergyLayout", &G::FreeRunEnergyLayout)("FreeRunEnergy_StuntScoreRect", &G::FreeRunEnergy_StuntScoreRect)(
            "FreeRunRect_RunBonusStuntRect", &G::FreeRunRect_RunBonusStuntRect)(
            "FreeRunRect_RunBonusCoinsRect", &G::FreeRunRect_RunBonusCoinsRect)(
            "FreeRunRect_DistanceTravelledText", &G::FreeRunRect_DistanceTravelledText)(
            "FreeRunRect_FreeRunRankText", &G::FreeRunRect_FreeRunRankText)(
            "FreeRunRect_EnergyGainedText", &G::FreeRunRect_EnergyGainedText)(
            "FreeRunRect_StuntScoreGainedText", &G::FreeRunRect_StuntScoreGainedText)(
            "FreeRunRect_StuntRankText", &G::FreeRunRect_StuntRankText)("FreeRunRect_CoinsGainedText", &G::FreeRunRect_CoinsGainedText)(
            "FreeRunRect_NextMissionButtonText", &G::FreeRunRect_NextMissionButtonText)(
            "FreeRunRect_RunBonusStuntText", &G::FreeRunRect_RunBonusStuntText)(
            "FreeRunRect_RunBonusCoinsText", &G::FreeRunRect_RunBonusCoinsText)(
            "FreeRunRect_DoubleCoinsButtonMultiplyText", &G::FreeRunRect_DoubleCoinsButtonMultiplyText)(
            "FreeRunRect_DoubleCoinsButton", &G::FreeRunRect_DoubleCoinsButton)(
            "FreeRunRect_DoubleEnergyButton", &G::FreeRunRect_DoubleEnergyButton)(
            "FreeRunRect_DoubleCoinsButtonAdImage", &G::FreeRunRect_DoubleCoinsButtonAdImage)(
            "FreeRunRect_DoubleEnergyButtonAdImage", &G::FreeRunRect_DoubleEnergyButtonAdImage)(
            "FreeRunRect_RestartButton", &G::FreeRunRect_RestartButton)("FreeRunRect_NextMissionButton", &G::FreeRunRect_NextMissionButton);
        // MissionCompleted_EmptyStars and MissionCompleted_Stars are vectors of pointers, so the
        // visitor must handle std::vector<RectPtr> members beside single pointers.
        f("MissionCompletedRect", &G::MissionCompletedRect)("MissionCompleted_StarsRect", &G::MissionCompleted_StarsRect)(
            "MissionCompleted_StuntScoreRect", &G::MissionCompleted_StuntScoreRect)(
            "MissionCompleted_TrophyRoadRect", &G::MissionCompleted_TrophyRoadRect)(
            "MissionCompleted_YourRewardRect", &G::MissionCompleted_YourRewardRect)(
            "MissionCompleted_RunBonusStuntRect", &G::MissionCompleted_RunBonusStuntRect)(
            "MissionCompleted_RunBonusCoinsRect", &G::MissionCompleted_RunBonusCoinsRect)(
            "MissionCompleted_EmptyStars", &G::MissionCompleted_EmptyStars)("MissionCompleted_Stars", &G::MissionCompleted_Stars)(
            "MissionCompleted_StuntScoreGainedText", &G::MissionCompleted_StuntScoreGainedText)(
            "MissionCompleted_StuntRankText", &G::MissionCompleted_StuntRankText)(
            "MissionCompleted_TrophyRoadGainedText", &G::MissionCompleted_TrophyRoadGainedText)(
            "MissionCompleted_CoinsGainedText", &G::MissionCompleted_CoinsGainedText)(
            "MissionCompleted_RestartissionButtonText", &G::MissionCompleted_RestartissionButtonText)(
            "MissionCompleted_NextMissionButtonText", &G::MissionCompleted_NextMissionButtonText)(
            "MissionCompleted_RunBonusStuntText", &G::MissionCompleted_RunBonusStuntText)(
            "MissionCompleted_RunBonusCoinsText", &G::MissionCompleted_RunBonusCoinsText)(
            "MissionCompleted_DoubleCoinsButtonMultiplyText", &G::MissionCompleted_DoubleCoinsButtonMultiplyText)(
            "MissionCompleted_DoubleCoinsButton", &G::MissionCompleted_DoubleCoinsButton)(
            "MissionCompleted_DoubleCoinsButtonAdImage", &G::MissionCompleted_DoubleCoinsButtonAdImage);
        // The strings match the member names letter for letter. Renaming a member alone keeps this
        // compiling, while changing a string changes the name the visitor receives.
        f("TryAgainRect", &G::TryAgainRect)("TryAgainRect_RunBonusStuntRect", &G::TryAgainRect_RunBonusStuntRect)(
            "TryAgainRect_RunBonusCoinsRect", &G::TryAgainRect_RunBonusCoinsRect)(
            "TryAgainRect_StuntScoreGainedText", &G::TryAgainRect_StuntScoreGainedText)(
            "TryAgainRect_StuntRankText", &G::TryAgainRect_StuntRankText)("TryAgainRect_CoinsGainedText", &G::TryAgainRect_CoinsGainedText)(
            "TryAgainRect_MissionButtonText", &G::TryAgainRect_MissionButtonText)(
            "TryAgainRect_RunBonusStuntText", &G::TryAgainRect_RunBonusStuntText)(
            "TryAgainRect_RunBonusCoinsText", &G::TryAgainRect_RunBonusCoinsText)(
            "TryAgainRect_DoubleCoinsButtonMultiplyText", &G::TryAgainRect_DoubleCoinsButtonMultiplyText)(
            "TryAgainRect_DoubleCoinsButton", &G::TryAgainRect_DoubleCoinsButton)(
            "TryAgainRect_DoubleCoinsButtonAdImage", &G::TryAgainRect_DoubleCoinsButtonAdImage);
    }

private:
    // Static with a Ptr parameter: a coroutine copies its parameters into its frame, so it holds
    // the Ptr and no bare this. After each wait the Ptr has to be tested before the panel is used,
    // since the panel may have gone in the meantime.
    static engine::Routine FadeRoutine(engine::Ptr<UiCanvas_GameOver> self);
    static engine::Routine PanelItemsRoutine(engine::Ptr<UiCanvas_GameOver> self);
    // This query and ForcedAdEligible() are const, so asking them cannot change the panel's
    // ordinary members, and they can be called at any step of the screen.
    bool MissionWithStars() const;
    bool ForcedAdEligible() const;
    void ShowForcedAd(Brisko::Base::AdPlacement placement);
    void PauseFade();
    // Takes the target game state together with a string, so one helper can serve several ways out
    // of the screen.
    void LoadMenu(const std::string& arg, Brisko::Base::GAMESTATE state);
    void WriteFreeRunRank();
    // The double-coins button and texts of the form on screen, after a paid multiplication.
    void ShowCoinsMultiplied(int32_t multiplier);
    // Takes the reason for the energy gain, where ShowCoinsMultiplied() takes the factor: coins
    // can be multiplied by a varying number, while energy is doubled.
    void ShowEnergyDoubled(Analytics::ENERGY_GAIN_REASON reason);
    void PayMultipliedCoins(Analytics::CURRENCY_SOURCE source);
    // Const and separate from PayMultipliedCoins(), so the amount can be worked out without paying
    // it.
    int32_t MultipliedCoinsAmount() const;
};
