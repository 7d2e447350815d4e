// The game's part of the scene changes: the run start from the menu line-up, the start-site pick, the
// objects carried into the level, the menu-return instructions and what is cleared on the way back.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "assets/RuntimeTextureAtlaser.h"
#include "runner/MainCharacterController.h"
#include "characters/MenuCharController.h"
#include "core/AudioEnums.h"
#include "core/AudioSystem.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/LightValueLerpBase.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/TutorialSystem.h"
#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "level/CurveController.h"
#include "level/LevelController.h"
#include "level/ThemeInfoAsset.h"
#include "runner/cameras/CameraController.h"
#include "characters/MainMenuCamera.h"
#include "screens/run/UiCanvas_Home.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "ui/UIController.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;

namespace {

// The mission of that index in the list in force, or nullptr.
const Mission* MissionAt(int32_t index) {
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return nullptr;
    return &missions->Missions[static_cast<size_t>(index)];
}

// The mission type of the selected mission's goal (None without missions).
Enums::MissionType SelectedMissionType() {
    DataHandler* data = DataHandler::instance();
    const Mission* mission = data != nullptr ? MissionAt(data->SelectedMissionIndex()) : nullptr;
    const ResLoad* loader = ResLoad::instance();
    const MissionsInfoAsset* infos = loader != nullptr ? loader->missionsInfoAsset.get() : nullptr;
    return mission != nullptr && infos != nullptr ? infos->GetMissionType(mission->MissionGoal) : Enums::MissionType::None;
}

// The journal opens on the next mission: the number of completed missions, at most the last mission.
void SelectCompletedMissionCount() {
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    if (data == nullptr || loader == nullptr || !loader->missionsAsset) return;
    // For an empty list last is -1, and the outer max turns that into 0. With 12 missions, 5
    // completed select index 5, the sixth mission, and 12 completed stay at index 11.
    const auto last = static_cast<int32_t>(loader->missionsAsset->Missions.size()) - 1;
    data->SelectedMissionIndex(std::max(0, std::min(data->GetCompletedMissionsCount(), last)));
}

const GeneralConfigsAsset* Tuning() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

bool IsRace() {
    const Main* main = Main::instance();
    return main != nullptr && main->RuntimeStatisticsValues != nullptr &&
           main->RuntimeStatisticsValues->PlayMode == Enums::PLAYMODE::multiplayer;
}

// args holds untyped values, so their order and types have to match what the panel expects. The
// panel may still be loading when this returns, which is why MenuLoading_Done can wait for it.
void ShowPanel(GUIPANEL panel, std::vector<std::any> args) {
    if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance()) {
        panels->ShowGuiPanelAsync(panel, std::move(args), nullptr, {});
    }
}

// Moves a teleport slot's root and the shadow of the character on it under the menu base, keeping world
// positions, and lets the slot's animators run on unscaled time.
void ParkSlotUnderBase(engine::Animator* slot, engine::Transform* pibBase) {
    // An empty slot is skipped. Without a base the parents stay as they are, but the animators are
    // still switched, so they go on moving at time scale 0.
    if (slot == nullptr) return;
    engine::Transform* root = slot->transform();
    if (pibBase != nullptr) root->SetParent(pibBase, true);
    if (auto* character = root->GetComponentInChildren<MainCharacterController>(); character != nullptr && character->Shadow) {
        if (pibBase != nullptr) character->Shadow->transform()->SetParent(pibBase, true);
    }
    for (engine::Animator* animator : root->gameObject()->GetComponentsInChildren<engine::Animator>(true)) {
        animator->updateMode(engine::AnimatorUpdateMode::UnscaledTime);
    }
}

void KeepPlayerAcrossScenes(engine::Transform* player) {
    engine::Object::DontDestroyOnLoad(player->gameObject());
    if (auto* character = player->GetComponent<MainCharacterController>(); character != nullptr && character->Shadow) {
        // The shadow is detached first, so that it does not go with a parent that the scene change
        // destroys. DestroyCharacter and DisableSceneObjects therefore handle it separately from
        // the player.
        character->Shadow->transform()->SetParent(nullptr, true);
        engine::Object::DontDestroyOnLoad(character->Shadow.get());
    }
}

}  // namespace

// ---- run start ----

engine::Routine Main::LevelLoading_Start() {
    if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance()) {
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, false, false);
        panels->CloseAllGUIPanels(GUIPANEL::None, false);
        if (auto* game = dynamic_cast<GUIPanels*>(panels)) game->DestroyBackground();
    }

    RuntimeStatistics& stats = *RuntimeStatisticsValues;
    // Teleporting is the default. A mission with predefined blocks fixes both site and start type,
    // so the draw below is skipped. Otherwise a site is drawn, and if it is Zodirozo_Zoredev the
    // type changes to the camera rotation as well.
    stats.levelStartType = Enums::LevelStartType::TeleportToTargetSite;
    Enums::SiteFlags allowed = Enums::SiteFlags::Any;
    if (stats.PlayMode == Enums::PLAYMODE::multiplayer) {
        allowed = Enums::SiteFlags::Multiplayer_Site_1;
    } else if (stats.PlayMode == Enums::PLAYMODE::mission) {
        const Mission* mission = MissionAt(stats.CurrentMissionIndex());
        // A mission whose restriction is None may start at any site, the same as when no mission
        // is found.
        allowed = mission != nullptr && mission->SiteRestrictions != Enums::SiteFlags::None ? mission->SiteRestrictions
                                                                                             : Enums::SiteFlags::Any;
        if (mission != nullptr && !mission->PredefinedBlocks.empty()) {
            stats.levelStartType = Enums::LevelStartType::RotateCameraAndRunToTargetSite;
            stats.levelStartingSite = Enums::Site::Zodirozo_Zoredev;
        }
    }

    if (stats.levelStartType == Enums::LevelStartType::TeleportToTargetSite) {
        stats.levelStartingSite = GetRandomStartingSite(allowed);
        if (stats.levelStartingSite == Enums::Site::Zodirozo_Zoredev) {
            stats.levelStartType = Enums::LevelStartType::RotateCameraAndRunToTargetSite;
        }
    }
    // The camera-rotation start drives the lighting blend itself (it follows the menu base's animation).
    if (stats.levelStartType == Enums::LevelStartType::RotateCameraAndRunToTargetSite) {
        if (LightValueLerpBase* lighting = LightValueLerpBase::instance()) lighting->enabled(false);
    }
    // The routine gets a Ptr and not a bare this, because the main object can go while it waits.
    // With true, the level loads after the animations.
    return LevelLoading_StartRoutine(engine::Ptr<Main>(this), true);
}

// A race takes the site already set in multiplayerSite, or draws among the sites with the
// multiplayer mode, and does not look at allowedSites. Other runs draw among the allowed, unlocked
// sites that have the basic run mode.
Enums::Site Main::GetRandomStartingSite(Enums::SiteFlags allowedSites) {
    const RuntimeStatistics& stats = *RuntimeStatisticsValues;
    const bool race = stats.PlayMode == Enums::PLAYMODE::multiplayer;
    if (race && stats.multiplayerSite != Enums::Site::None) return stats.multiplayerSite;

    const ResLoad* loader = ResLoad::instance();
    const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
    DataHandler* data = DataHandler::instance();
    std::vector<Enums::Site> candidates;
    candidates.reserve(12);
    for (int32_t s = 1; s <= 12; ++s) {
        const auto site = static_cast<Enums::Site>(s);
        const ThemeInfoAsset::SiteInfo* info = themes != nullptr ? themes->GetSiteInfo(site) : nullptr;
        const Enums::SiteGameModeFlags modes = info != nullptr ? info->SiteGameModes : Enums::SiteGameModeFlags::None;
        bool candidate = false;
        if (race) {
            candidate = Enums::HasGameMode(modes, Enums::SiteGameModeFlags::Multiplayer);
        } else {
            // None in allowedSites lifts the restriction. Without player data no site counts as
            // unlocked. Raridedu_SpiderLair is left out even when it is unlocked.
            candidate = (allowedSites == Enums::SiteFlags::None || Enums::HasSiteFlag(allowedSites, site)) &&
                        data != nullptr && data->IsSiteUnlocked(site) && site != Enums::Site::Raridedu_SpiderLair &&
                        Enums::HasGameMode(modes, Enums::SiteGameModeFlags::BasicRun);
        }
        if (candidate) candidates.push_back(site);
    }
    // With no candidate the start site is Zodirozo_Zoredev, and LevelLoading_Start then picks the
    // camera rotation for it.
    if (candidates.empty()) return Enums::Site::Zodirozo_Zoredev;
    const auto last = static_cast<int32_t>(candidates.size()) - 1;
    return candidates[static_cast<size_t>(RandomGenerator.genrand_intRange(0, last))];
}

// Plays the way out of the menu over several frames. The coroutine holds its parameters by value,
// and self is tested after the waits, before anything of the main object is used.
engine::Routine Main::LevelLoading_StartRoutine(engine::Ptr<Main> self, bool loadLevelAfterAnims) {
    // 1. The menu's line-up stops swapping characters.
    engine::Ptr<MainMenuCamera> menuCamera(MainMenuCamera::instance());
    engine::Ptr<MenuCharController> lineUp = menuCamera ? menuCamera->MenuCharacterController : nullptr;
    if (lineUp) {
        lineUp->CancelSwap();
        lineUp->CancelEntranceAnims();
        // The line-up has to outlive the menu scene until its animations are through; the end of
        // this routine destroys it.
        engine::Object::DontDestroyOnLoad(lineUp->transform()->root()->gameObject());
    }
    if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
        panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_Home)) {
        UiCanvas_Home::EnableCharacterButtons(false);
    }

    // 2. Wait for the line-up's load and, unless it comes later, the level.
    while (lineUp && lineUp->menuPrefabLoadHandle.IsValid()) co_await engine::NextFrame{};
    // With loadLevelAfterAnims the level comes only after the animations, so waiting for it here
    // would never end.
    if (!loadLevelAfterAnims && LevelController::instance() == nullptr) {
        while (LevelController::instance() == nullptr) co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // The frame above is waited for in every case, so this one test also covers the loops before
    // it.
    if (!self) co_return;

    // 3. Play the start animations for the level's start type.
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->inputPressDelay = 0.0f;
    // This refers into the main object and is valid only as long as self is, so each wait below
    // needs a new test of self before stats is used.
    RuntimeStatistics& stats = *self->RuntimeStatisticsValues;
    engine::Transform* pibBase = menuCamera ? menuCamera->PibBase.get() : nullptr;
    const std::vector<engine::Ptr<engine::Animator>> slots =
        lineUp ? lineUp->characterTeleportSlots : std::vector<engine::Ptr<engine::Animator>>{};
    switch (stats.levelStartType) {
        case Enums::LevelStartType::TeleportToTargetSite: {
            engine::Animator* first = slots.empty() ? nullptr : slots[0].get();
            if (first != nullptr) {
                first->SetTrigger("Play");
                // lineUp needs no test here: first can only come from its slots, and nothing has
                // waited since they were read.
                lineUp->PlayMenuEffect(MenuEffectType::Effect_Teleport_Out, first->transform()->position());
            }
            if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Character_Teleport_Out, false);
            if (engine::Transform* player = Gval::PlayerTransform.get(); player != nullptr && first != nullptr) {
                // Hung under slot 0, the player follows that slot's animation; it is detached
                // again once the wait is over.
                player->SetParent(first->transform(), true);
            }
            // From -0.2 to 0.2 makes about 0.4 s, or some 24 frames at 60 a second. The clamped
            // unscaled time is added up, so the wait also ends at time scale 0.
            float timer = -0.2f;
            while (timer < 0.2f) {
                co_await engine::NextFrame{};
                timer += unscaledDeltaTime;
            }
            if (!self) co_return;
            for (size_t i = 1; i < slots.size(); ++i) ParkSlotUnderBase(slots[i].get(), pibBase);
            // Read again after the wait, because the player may have been destroyed in the
            // meantime.
            if (engine::Transform* player = Gval::PlayerTransform.get()) {
                player->SetParent(nullptr, true);
                KeepPlayerAcrossScenes(player);
            }
            Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
            // Other runs fade to black on the loading screen. A race opens its lobby with the
            // number of opponents, which is 0 without the tuning asset.
            if (screen != nullptr && stats.PlayMode != Enums::PLAYMODE::multiplayer) {
                screen->LerpScreenDarkenTransparentToBlack(Brisko::Base::MainBase::MenuFadeDuration(), false);
            } else {
                const GeneralConfigsAsset* tuning = Tuning();
                const int32_t opponents = tuning != nullptr ? tuning->multiplayerSettings.qualifierOpponentCount : 0;
                ShowPanel(GUIPANEL::UiCanvas_MultiplayerLobby, {std::any(opponents)});
            }
            break;
        }
        case Enums::LevelStartType::RotateCameraAndRunToTargetSite:
            for (size_t i = 1; i < slots.size(); ++i) ParkSlotUnderBase(slots[i].get(), pibBase);
            if (engine::Transform* player = Gval::PlayerTransform.get()) {
                // Detach first, then reset: without a parent the local values are world values, so
                // the player ends up at the world origin, unturned and at scale 1. The other way
                // round, the detach would keep the placement it had under its parent.
                player->SetParent(nullptr, true);
                player->localPosition(engine::Vector3::zero());
                player->localRotation(engine::Quaternion::identity());
                player->localScale(engine::Vector3::one());
                KeepPlayerAcrossScenes(player);
            }
            break;
        default:
            Log::WriteError("Unhandled levelStartType " + std::string(engine::EnumName(stats.levelStartType)));
            break;
    }

    // 4. A level loaded after the animations takes the base along; the line-up goes.
    if (loadLevelAfterAnims) {
        co_await engine::RealSeconds{0.2f};
        if (!self) co_return;
        self->MovePibBaseToLoadingScreenObjects();
    }
    // Step 1 exempted the line-up from scene unloading, so it has to be destroyed by hand.
    if (lineUp) engine::Object::Destroy(lineUp->gameObject());
}

void Main::MovePibBaseToLoadingScreenObjects() {
    RuntimeStatistics& stats = *RuntimeStatisticsValues;
    DataHandler* data = DataHandler::instance();

    // 1. The run bonus of the selected character.
    const auto& bonuses = stats.MissionType() != Enums::MissionType::None ? CurrentMissionBonusCharacters : CurrentFreeRunBonusCharacters;
    const GeneralConfigsAsset* tuning = Tuning();
    if (bonuses && data != nullptr && tuning != nullptr) {
        const Enums::Character selected = data->SelectedCharacter();
        // The first entry for the selected character decides; without one, CurrentRunBonus keeps
        // the value it had.
        for (const auto& entry : bonuses->BonusCharacters) {
            if (entry.BonusCharacter != selected) continue;
            // RunBonusIndex is a position in runBonuses, so reordering or shortening that list
            // changes which bonus an entry refers to.
            const auto& bonus = tuning->runBonuses[entry.RunBonusIndex];
            stats.CurrentRunBonus.RunBounusType = bonus.RunBonusType;
            // An unlocked character gets the basic value, one that is still locked the improved
            // value.
            stats.CurrentRunBonus.RunBonusValue = data->IsCharacterUnlocked(selected) ? bonus.BasicValue : bonus.ImprovedValue;
            break;
        }
    }

    // 2. and 3. The base outlives the scene, carried to the loading screen.
    MainMenuCamera* menuCamera = MainMenuCamera::instance();
    engine::Transform* pibBase = menuCamera != nullptr ? menuCamera->PibBase.get() : nullptr;
    if (pibBase != nullptr) {
        // Detached before it is kept, so that it does not go with the menu scene. The entry in
        // LoadingScreenObjects is what lets DestroyLoadingScreenObjects remove it later.
        pibBase->SetParent(nullptr, true);
        StartingLevelGenZPos = menuCamera->PibBaseZDepth;
        engine::Object::DontDestroyOnLoad(pibBase->gameObject());
        LoadingScreenObjects.emplace_back(pibBase);
    }
    // Has to come last: for a teleport start, -5 replaces the depth taken from the menu base.
    if (stats.levelStartType == Enums::LevelStartType::TeleportToTargetSite) StartingLevelGenZPos = -5.0f;
}

engine::Routine Main::LevelLoading_Done() {
    DataHandler* data = DataHandler::instance();
    if (AudioSystem* audio = AudioSystem::instance(); audio != nullptr && data != nullptr && data->isMusicEnabled() && !IsRace()) {
        audio->playBackgroundMusic(Brisko::Base::BackgroundMusic::In_Game_Theme_1, -1.0f, ".wav");
    }
    CurveController::SetEditorEditModeKeyword(false);
    if (LevelController* level = LevelController::instance(); level != nullptr && level->energyController) {
        level->energyController->InitMission(RuntimeStatisticsValues->MissionType());
    }
    if (!IsRace()) ShowPanel(GUIPANEL::UiCanvas_GamePlay, {});
    return {};
}

// ---- return to the menu ----

void Main::loadMenu(std::string arg, GAMESTATE overrideState) {
    // MainMenu leaves an earlier request in force, while the argument is replaced every time.
    // MenuLoading_Done reads both once the menu is there, so they are stored before the base class
    // starts the load.
    if (overrideState != GAMESTATE::MainMenu) OverrideGameStateOnMenuLoaded = overrideState;
    OverrideGameStateOnMenuLoadedArg = std::move(arg);
    if (LevelController* level = LevelController::instance(); level != nullptr && level->InitializeCoroutine.IsValid()) {
        // A level still being set up would go on working while it is being left. The routine is
        // stopped before the handle is cleared, because the handle is needed to find it.
        engine::StopCoroutine(*level, level->InitializeCoroutine);
        level->InitializeCoroutine.Clear();
    }
    MainBase::loadMenu();
}

// MenuLoading_Done turns the text into a number and opens the GUIPANEL with value 11, without the
// home screen.
void Main::loadMenuMissionCompleted() { loadMenu("11", GAMESTATE::MenuWithoutHome); }

void Main::DestroyCharacter() {
    if (engine::Transform* player = Gval::PlayerTransform.get()) {
        if (auto* character = player->GetComponent<MainCharacterController>(); character != nullptr && character->Shadow) {
            // KeepPlayerAcrossScenes takes the shadow out of the player's hierarchy, so destroying
            // the player alone would leave it behind.
            engine::Object::Destroy(character->Shadow.get());
        }
        engine::Object::Destroy(player->gameObject());
    }
    Gval::PlayerTransform.reset();
}

void Main::DestroyLoadingScreenObjects() {
    // The test comes before the decrement, so two objects give indices 1 and 0, and an empty list
    // ends at once without using a wrapped unsigned index. Objects already destroyed read as null
    // and are passed over.
    for (size_t i = LoadingScreenObjects.size(); i-- > 0;) {
        if (engine::Transform* carried = LoadingScreenObjects[i].get()) engine::Object::Destroy(carried->gameObject());
    }
    LoadingScreenObjects.clear();
}

engine::Routine Main::MenuLoading_LoadingScreenActivated() {
    (void)MainBase::MenuLoading_LoadingScreenActivated();
    DestroyCharacter();
    DestroyLoadingScreenObjects();
    if (ResLoad* loader = ResLoad::instance()) {
        if (RuntimeTextureAtlaser* atlaser = loader->runtimeTextureAtlaser.get()) atlaser->DestroyAllAtlases();
    }
    if (UIController* bar = UIController::instance()) bar->ResetCurrencyView();
    if (Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
        screen != nullptr && screen->transparentLoadingScreenVisible) {
        screen->SetTransparentLoadingScreenVisible(false, screen->loadingScreenReason);
    }
    if (TutorialSystem* tutorials = TutorialSystem::instance()) tutorials->CancelAllTutorials();
    return {};
}

engine::Routine Main::_WaitPanelActive(GUIPANEL panel) {
    // Ends as well when the panel system is gone. There is no time limit, so a caller must know
    // that the panel is active or loading; MenuLoading_Done checks that first.
    for (;;) {
        Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
        if (panels == nullptr || panels->isPanelActive(panel)) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine Main::MenuLoading_Done() {
    DataHandler* data = DataHandler::instance();
    MainMenuCamera* menuCamera = MainMenuCamera::instance();

    // 1. The currency bar, the mission timer and the menu cameras.
    if (UIController* bar = UIController::instance()) bar->ResetCurrencyView();
    if (data != nullptr) data->CheckMissionTimer();
    if (CameraController* cameras = CameraController::instance()) {
        cameras->EnableMenuCameras();
        if (cameras->RunningCameraDolly) cameras->RunningCameraDolly->Reset();
    }
    if (AudioSystem* audio = AudioSystem::instance(); audio != nullptr && data != nullptr && data->isMusicEnabled()) {
        audio->playBackgroundMusic(Brisko::Base::BackgroundMusic::Menu, -1.0f, ".wav");
    }

    // 2. and 3. The selected character: one just unlocked, else back from a variant to an unlocked one.
    const GeneralConfigsAsset* tuning = Tuning();
    if (data != nullptr && tuning != nullptr && tuning->CheckFlag(0x80000) && UiCanvas_Home::characterUnlockedInPreviousMission != 0) {
        data->SelectedCharacter(static_cast<Enums::Character>(UiCanvas_Home::characterUnlockedInPreviousMission));
    }
    // Cleared whether it was used or not, so an unlock selects its character at most once.
    UiCanvas_Home::characterUnlockedInPreviousMission = 0;
    if (data != nullptr) {
        // A variant (a character that copies another's values) was only for its run: its source is
        // selected again, with no accessory.
        const Enums::Character selected = data->SelectedCharacter();
        const Enums::Character source = ResLoad::GetCharacterOriginalType(selected);
        if (source != selected) {
            data->SelectedCharacter(source);
            const ResLoad* loader = ResLoad::instance();
            const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
            const auto slot = characters != nullptr ? characters->GetCharacterAccessoryEquippedSaveValue(source)
                                                    : Brisko::UserDataHandling::IntValues::None;
            // Writing 0 takes the accessory off. The slot belongs to the source character, and
            // without the asset there is none to write.
            if (slot != Brisko::UserDataHandling::IntValues::None && data->userData() != nullptr) data->userData()->setInt(slot, 0);
        }
        // Tested after the step back from a variant, so it is the source character that has to be
        // unlocked; if it is not, Tibbo is selected.
        if (!data->IsCharacterUnlocked(data->SelectedCharacter())) data->SelectedCharacter(Enums::Character::Tibbo);
    }

    // 4. The screen the menu opens on, by the state asked for.
    GUIPANEL waitFor = GUIPANEL::None;
    const std::string arg = OverrideGameStateOnMenuLoadedArg;
    switch (OverrideGameStateOnMenuLoaded) {
        case GAMESTATE::RestartMission:
            if (menuCamera != nullptr) menuCamera->ShowMenuCharacter(true, GAMESTATE::RestartMission);
            ShowPanel(GUIPANEL::UiCanvas_CharacterSelect, {std::any(1), std::any(SelectedMissionType()), std::any(false)});
            waitFor = GUIPANEL::UiCanvas_CharacterSelect;
            break;
        case GAMESTATE::MenuWithoutHome:
            if (!arg.empty()) {
                int32_t panel = 0;
                // "39" is accepted; "0", "40" or text that is no whole number is logged and leads
                // to the home screen.
                if (stringExtensions::TryParseWhole(arg, panel) && panel >= 1 && panel <= 39) {
                    // The selection has to be set before the panel opens, because the journal
                    // starts from it.
                    if (panel == static_cast<int32_t>(GUIPANEL::UiCanvas_MissionJournal)) SelectCompletedMissionCount();
                    waitFor = static_cast<GUIPANEL>(panel);
                    ShowPanel(waitFor, {});
                } else {
                    Log::WriteError("Invalid override argument on menu loaded. Arg was: '" + arg + "'");
                    ShowPanel(GUIPANEL::UiCanvas_Home, UiCanvas_Home::GetArgs(GUIPANEL::None));
                }
            }
            if (menuCamera != nullptr) menuCamera->ShowMenuCharacter(true, GAMESTATE::MenuWithoutHome);
            break;
        case GAMESTATE::Game:
            // The menu state is set before the start button's action is run from code, with the
            // argument passed on. waitFor stays None, so no panel is waited for.
            SetGameState(GAMESTATE::MainMenu);
            if (menuCamera != nullptr) menuCamera->ShowMenuCharacter(true, GAMESTATE::Game);
            if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, arg, nullptr);
            engine::Debug::Log("====开始游戏======");
            break;
        default: {
            int32_t panel = 0;
            // An empty argument leaves panel at 0 without an error; an unreadable one is logged
            // and set back to 0.
            if (!arg.empty() && !stringExtensions::TryParseWhole(arg, panel)) {
                Log::WriteError("Invalid override argument on menu loaded. Arg was: " + arg);
                panel = 0;
            }
            waitFor = static_cast<GUIPANEL>(panel);
            // Home is shown and gets the requested panel through its arguments; the wait below is
            // for that panel.
            ShowPanel(GUIPANEL::UiCanvas_Home, UiCanvas_Home::GetArgs(waitFor));
            if (menuCamera != nullptr) menuCamera->ShowMenuCharacter(true, GAMESTATE::MainMenu);
            break;
        }
    }

    // 5. and 6. Wait for that screen, and clear the request.
    engine::Routine wait;
    Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    // Waiting for a panel that is neither active nor loading might never end, so in that case the
    // empty routine is returned.
    if (waitFor != GUIPANEL::None && panels != nullptr && panels->isPanelActiveOrLoading(waitFor)) {
        wait = _WaitPanelActive(waitFor);
    }
    // Without this the next return to the menu would repeat the request. The waiting routine has
    // its own copy of the panel value, so the clearing does not disturb it.
    OverrideGameStateOnMenuLoaded = GAMESTATE::MainMenu;
    OverrideGameStateOnMenuLoadedArg.clear();
    CurveController::Reset();
    return wait;
}

// ---- clearing what a run left ----

void Main::ClearRunValues() {
    MainBase::ClearRunValues();
    LevelGenerationSeed = 0;
    if (ResLoad* loader = ResLoad::instance()) loader->ClearLaneObjectCache();
}

void Main::RunValueClearer_Done() {
    GameUtil::SlowMotionHandle.Clear();
    if (AudioSystem* audio = AudioSystem::instance()) audio->ForgetRoutineHandles();
}

void Main::DisableSceneObjects() {
    MainBase::DisableSceneObjects();
    if (LevelController* level = LevelController::instance(); level != nullptr && level->MainCharacterController) {
        MainCharacterController* character = level->MainCharacterController.get();
        // Switched off on its own, since the shadow may no longer be below the character in the
        // hierarchy.
        if (character->Shadow) character->Shadow->SetActive(false);
        character->gameObject()->SetActive(false);
    }
    // Runs last, so no tween goes on changing objects that have just been switched off.
    engine::Tweens::KillAll();
}
