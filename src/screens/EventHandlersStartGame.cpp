// The start of a run from the main menu and the ways back: the start handler checks that the menu is
// ready, sets up the run's mode and counters, blocks queued UI input until the level start lifts it, and
// starts the level load.
#include <cstdint>
#include <limits>
#include <string>

#include "core/Debuger.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/EnumNames.h"
#include "level/LevelController.h"
#include "characters/MainMenuCamera.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValues;

void Button_StartGame(const std::string& arg, engine::Transform* /*source*/) {
    Debuger::Log("========开始游戏=========");
    Main* main = Main::instance();
    engine::Transform* player = Gval::PlayerTransform.get();
    // Without the player's character in the menu there is nothing to start, and nothing to say.
    if (main == nullptr || player == nullptr || !player->gameObject()->activeInHierarchy()) return;
    const GAMESTATE state = main->gameState();
    if (state != GAMESTATE::MainMenu) {
        Log::WriteError("Bad GameState to enter level " + std::to_string(static_cast<int32_t>(state)) + " " +
                        std::string(engine::EnumName(state)));
        return;
    }

    int32_t number = 0;
    if (!input_handlers::ParseNumber(arg, number)) {
        Log::WriteError("int parse failed " + arg);
        number = 0;
    }
    const auto playMode = static_cast<Enums::PLAYMODE>(static_cast<uint8_t>(number));
    RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    stats.ClearMissionStatistics();
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    if (store != nullptr && playMode == Enums::PLAYMODE::multiplayer) {
        if (stats.multiplayerQualifierIndex == 0) store->modifyInt(IntValues::TotalMultiplayerGamesStarted, 1);
        store->modifyInt(IntValues::TotalMultiplayerRoundsStarted, 1);
    } else if (store != nullptr && playMode == Enums::PLAYMODE::mission) {
        stats.SetupCurrentMission(data->SelectedMissionIndex());
        store->modifyInt(IntValues::CurrentMissionAttempts, 1);
    }
    main->StartingGameMode = Enums::GameMode::Default;
    stats.PlayMode = playMode == Enums::PLAYMODE::None ? Enums::PLAYMODE::free_run : playMode;
    if (MainMenuCamera* camera = MainMenuCamera::instance()) camera->ShowMenuCharacter(false, GAMESTATE::Game);
    Brisko::Base::RuntimeStatisticsBase::Add(Brisko::Base::RUNTIMESTAT::CountRuns, 1);
    // No queued input passes until the level-loading sequence writes a finite delay again.
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->inputPressDelay = std::numeric_limits<float>::infinity();
    // TODO(stub): keep the simulated leaderboard's score from before the run (Leaderboard_UserScore).
    main->loadLevel();
}

void Button_Menu(const std::string& arg, engine::Transform* /*source*/) {
    Main* main = Main::instance();
    if (main == nullptr) return;
    const GAMESTATE state = main->gameState();
    if (state == GAMESTATE::Game) {
        const LevelController* level = LevelController::instance();
        Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
        if (level != nullptr && level->RunEnding && panels != nullptr && panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu)) {
            panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu, false, false);
            return;
        }
    } else if (state == GAMESTATE::MainMenu) {
        main->DestroyLoadingScreenObjects();
        return;
    }
    main->loadMenu(arg, GAMESTATE::MainMenu);
}

void Button_BackToMenu(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (Main* main = Main::instance()) main->loadMenu("", GAMESTATE::MainMenu);
}

void Button_CloseApplication(const std::string& /*arg*/, engine::Transform* /*source*/) { Brisko::Base::MainBase::quit(); }

void Button_ErrorMsgButton_Clicked(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) main->ErrorMessageButtonClicked();
}
