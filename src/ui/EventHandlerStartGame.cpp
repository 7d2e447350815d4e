// The start of a run from the main menu: checks the menu is ready, sets up the run's mode and counters,
// blocks UI input until the level start lifts it, and starts the level load.
#include <limits>
#include <string>

#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "engine/object/GameObject.h"
#include "runner/MainMenuCamera.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"

using Brisko::Base::GAMESTATE;
using Brisko::UserDataHandling::IntValues;

void Button_StartGame(const std::string& arg, engine::Transform* /*source*/) {
    Main* main = Main::instance();
    if (main == nullptr) return;
    engine::Transform* player = Gval::PlayerTransform.get();
    const GAMESTATE state = main->gameState();
    if (player == nullptr || !player->gameObject()->activeInHierarchy() || state != GAMESTATE::MainMenu) {
        Log::WriteError("Bad GameState to enter level " + std::to_string(static_cast<int32_t>(state)) + " " +
                        std::string(engine::EnumName(state)));
        return;
    }

    int32_t mode = 0;
    if (!stringExtensions::TryParseWhole(arg, mode)) Log::WriteError("int parse failed " + arg);
    RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    stats.ClearMissionStatistics();
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    const auto playMode = mode == 0 ? Enums::PLAYMODE::free_run : static_cast<Enums::PLAYMODE>(mode);
    if (store != nullptr && playMode == Enums::PLAYMODE::multiplayer) {
        if (stats.multiplayerQualifierIndex == 0) {
            store->setInt(IntValues::TotalMultiplayerGamesStarted, store->getInt(IntValues::TotalMultiplayerGamesStarted) + 1);
        }
        store->setInt(IntValues::TotalMultiplayerRoundsStarted, store->getInt(IntValues::TotalMultiplayerRoundsStarted) + 1);
    } else if (store != nullptr && playMode == Enums::PLAYMODE::mission) {
        // TODO(stub): set up the selected story mission (SetupCurrentMission with the facade's selected
        // mission index) once the missions exist.
        store->setInt(IntValues::CurrentMissionAttempts, store->getInt(IntValues::CurrentMissionAttempts) + 1);
    }
    main->StartingGameMode = Enums::GameMode::Default;
    stats.PlayMode = playMode;
    if (MainMenuCamera* camera = MainMenuCamera::instance()) camera->ShowMenuCharacter(false, GAMESTATE::Game);
    Brisko::Base::RuntimeStatisticsBase::Add(Brisko::Base::RUNTIMESTAT::CountRuns, 1);
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->inputPressDelay = std::numeric_limits<float>::infinity();
    // TODO(stub): keep the leaderboard score from before the run (the simulated leaderboard).
    main->loadLevel();
}
