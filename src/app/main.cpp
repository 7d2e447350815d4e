// Entry point of the game executable: the engine host with the project's settings.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/ResLoad.h"
#include "app/GameRegistration.h"
#include "core/LoadingBase.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "data/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "core/Gval.h"
#include "core/Main.h"
#include "core/ProcessHeap.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"
#include "runner/AutopilotController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/PathSliceBuilder.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "screens/run/RunScreenLines.h"
#include "services/SDKManager.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputID.h"
#include "ui/InputListener.h"
#include "ui/UIController.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// The run to start once the main menu is up (--start-run MODE), raised once like the menu's start button.
std::string g_startRun;
bool g_startRunPending = false;
uint32_t g_levelSeed = 0;
// The scene to load on top of the main menu once it is up (--scene NAME).
std::string g_scene;
bool g_scenePending = false;
// The obstacle kinds the running run has met, by lane-object type.
std::array<bool, static_cast<size_t>(Enums::LaneObjectType::COUNT)> g_obstacleKindsMet{};

void SetUpProject(const engine::HostOptions& options) {
    if (!options.dataDir.empty()) platform::Application::SetPersistentDataPath(options.dataDir);
    // One data folder, one game: a second process on the same folder stops before it reads or writes
    // anything there (the boot scene would open the database as soon as it loads).
    const std::string dataFolder = platform::Application::persistentDataPath();
    if (platform::LockFolderForProcess(dataFolder) == platform::FolderLock::Held) {
        std::fprintf(stderr, "another tibbo is using %s\n", dataFolder.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(2);
    }
    RegisterGameComponents();
    // Ctrl-C and SIGTERM end the run like a quit, so the game's quit handling still runs.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    engine::Engine::AddPhaseHook(engine::FramePhase::Input, [] {
        if (g_interrupted) engine::Application::Quit(0);
    });

    // Progress on standard output: each boot stage and each change of the game state.
    Brisko::Base::LoadingBase::stageDone().Add([](Brisko::Base::LoadingBase::LoadProgress stage) {
        std::printf("boot stage %s\n", std::string(engine::EnumName(stage)).c_str());
        std::fflush(stdout);
    });
    Brisko::Base::MainBase::gameStateChanged().Add([](Brisko::Base::GAMESTATE state) {
        std::printf("game state %s frame %lld\n", std::string(engine::EnumName(state)).c_str(),
                    static_cast<long long>(engine::Time::frameCount()));
        std::fflush(stdout);
    });
    // Each language load, and each panel that opens or leaves the stack.
    SettingsBase::languageChanged().Add([](const std::string& name) {
        std::printf("language %s\n", name.c_str());
        std::fflush(stdout);
    });
    Brisko::Base::GUIPanelsBase::panelChanged().Add([](Brisko::Base::GUIPANEL panel, int32_t id, bool opened) {
        std::printf("panel %s %s id %d\n", opened ? "open" : "closed", engine::EnumToString(panel).c_str(), id);
        std::fflush(stdout);
    });

    // The resource bar after each layout: the panel it was laid out for and its coin and energy counters.
    UIController::laidOut().Add([](UIController& bar, Brisko::Base::GUIPANEL panel) {
        const engine::Text* coins = bar.CoinCountText.get();
        const engine::Text* energy = bar.EnergyCountText.get();
        std::printf("resource bar %s coins %s energy %s\n", engine::EnumToString(panel).c_str(),
                    coins != nullptr ? coins->text().c_str() : "-", energy != nullptr ? energy->text().c_str() : "-");
        std::fflush(stdout);
    });

    // One line per command the player's character is given ("runner HandleSwipeInput Left -0.86 0.00").
    MainCharacterController::PrintCommands = true;
    // One line per movement-state change of the player ("runner Jumping lane 0 z 12") and per lane change
    // it starts ("runner lane 0 -> -1").
    BasicRunnerController::PrintMoves = true;
    // "power <n>" at each change of the player's punch charges.
    EnergyController::PrintPower = true;
    // "path scan started" when the road scan ahead of the player begins.
    PathSliceBuilder::PrintScanStart = true;

    // Once the player's character has its rig: "player character Tibbo".
    CharacterController::rigBuilt = [](const CharacterController& character) {
        if (character.characterType != Enums::CharacterType::Player) return;
        std::printf("player character %s\n", engine::EnumToString(character.currentCharacter).c_str());
        std::fflush(stdout);
    };

    // Each change of the active view: "camera BasicRunner_Cam_1".
    CameraController::cameraChanged = [](const engine::VirtualCamera& camera) {
        std::printf("camera %s\n", camera.gameObject()->name().c_str());
        std::fflush(stdout);
    };

    // A story-mission run as it leaves the menu: "mission run 1 Run_Distance target 500 energy 4/5"; a
    // mission refused for want of energy: "out of energy".
    Brisko::Base::MainBase::gameStateChanged().Add([](Brisko::Base::GAMESTATE state) {
        static Brisko::Base::GAMESTATE previous = Brisko::Base::GAMESTATE::DatabaseLoad;
        const bool leavingMenu = previous == Brisko::Base::GAMESTATE::MainMenu && state == Brisko::Base::GAMESTATE::LoadingScreen;
        previous = state;
        if (!leavingMenu) return;
        const Main* main = Main::instance();
        DataHandler* data = DataHandler::instance();
        const ResLoad* loader = ResLoad::instance();
        const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
        if (stats == nullptr || data == nullptr || loader == nullptr || !loader->missionsAsset ||
            stats->PlayMode != Enums::PLAYMODE::mission)
            return;
        const int32_t index = stats->CurrentMissionIndex();
        const auto& missions = loader->missionsAsset->Missions;
        if (index < 0 || index >= static_cast<int32_t>(missions.size())) return;
        std::printf("mission run %d %s target %d energy %d/%d\n", index + 1,
                    engine::EnumToString(missions[static_cast<size_t>(index)].MissionGoal).c_str(),
                    data->GetMissionTargetValue(index), data->GetEnergyAmount(), data->MaxEnergy());
        std::fflush(stdout);
    });
    DataHandler::energyRefused = [] {
        std::printf("out of energy\n");
        std::fflush(stdout);
    };

    // Once a run is live: its site, seed and first road.
    LevelController::initialized().Add([](LevelController& level) {
        const Main* main = Main::instance();
        std::printf("level initialized site %s seed %u blocks %zu road %g\n", std::string(engine::EnumName(level.CurrentSite())).c_str(),
                    main != nullptr ? main->LevelGenerationSeed : 0u, level.ActiveBlocks.size(),
                    static_cast<double>(level.LastActiveBlockPosZ()));
        std::fflush(stdout);
    });

    // An input script's "run+N" frames count from the frame the first run went live in.
    LevelController::initialized().Add([](LevelController&) { engine::ScriptedInput::RunStarted(engine::Time::frameCount()); });

    // Once a run is booked: "run ended death distance 412 coins 37 cause [Barrier,1,22]".
    LevelController::runEndedLine().Add([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    // The pause, continue and game-over screens' lines: "resume in 3", "continue offer 1", "game over …";
    // the settings' and the intro comic's: "settings music on …", "comic picture 1/6".
    RunScreenLine().Add([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    // The SDK facade's lines: "sdk event MainUI_show", "sdk reward 1", "sdk ad requests 3" ...
    SDKManager::lines().Add([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    // Each activated block: its object's name and its span along the road.
    LevelController::blockActivated().Add([](BlockPromise& promise) {
        const Block* block = promise.Block.get();
        const float start = promise.Position.z;
        const float end = start + (promise.Template != nullptr ? static_cast<float>(promise.Template->BlockLength) * Gval::LanePieceLength : 0.0f);
        std::printf("level block %s z %g %g\n", block != nullptr ? block->gameObject()->name().c_str() : "none",
                    static_cast<double>(start), static_cast<double>(end));
        // The first block of a run that carries an obstacle kind: "level obstacle Obstacle_LH2".
        if (promise.Template != nullptr) {
            for (const BlockInfo::LaneObject& record : promise.Template->LaneObjects) {
                for (const Enums::LaneObjectType type : {record.ObjectType, record.ChildObjectType}) {
                    const auto index = static_cast<size_t>(type);
                    if (index >= g_obstacleKindsMet.size() || g_obstacleKindsMet[index]) continue;
                    const std::string_view name = engine::EnumName(type);
                    if (!name.starts_with("Obstacle_")) continue;
                    g_obstacleKindsMet[index] = true;
                    std::printf("level obstacle %.*s\n", static_cast<int>(name.size()), name.data());
                }
            }
        }
        std::fflush(stdout);
    });
    // Each run counts its obstacle kinds afresh.
    Brisko::Base::MainBase::gameStateChanged().Add([](Brisko::Base::GAMESTATE state) {
        if (state == Brisko::Base::GAMESTATE::LoadingScreen) g_obstacleKindsMet.fill(false);
    });

    // --level-seed N: every run is generated from that seed (a run's seed is set as it leaves the menu).
    if (const std::string* seed = options.GameOption("level-seed")) {
        if (!stringExtensions::TryParseWhole(*seed, g_levelSeed)) {
            std::fprintf(stderr, "tibbo: --level-seed needs a whole number from 0 to 4294967295, not '%s'\n", seed->c_str());
            engine::Application::Quit(2);
            return;
        }
        Brisko::Base::MainBase::gameStateChanged().Add([](Brisko::Base::GAMESTATE state) {
            if (state != Brisko::Base::GAMESTATE::LoadingScreen) return;
            if (Main* main = Main::instance()) main->LevelGenerationSeed = g_levelSeed;
        });
    }

    // --deck NAME[,NAME…]: a free run deals only the named level blocks.
    if (const std::string* deck = options.GameOption("deck")) {
        SiteTemplate::freeRunDeck.clear();
        size_t from = 0;
        while (from <= deck->size()) {
            const size_t comma = std::min(deck->find(',', from), deck->size());
            const std::string name = deck->substr(from, comma - from);
            Enums::BlockIdentifier id{};
            if (name.empty() || !engine::TryParseEnum(name, id)) {
                std::fprintf(stderr, "tibbo: --deck names no block '%s' (the names are those of src/level/BlockIdentifier.h)\n",
                             name.c_str());
                engine::Application::Quit(2);
                return;
            }
            SiteTemplate::freeRunDeck.push_back(id);
            from = comma + 1;
        }
    }

    if (const std::string* scene = options.GameOption("scene")) {
        g_scene = *scene;
        g_scenePending = true;
        engine::SceneManager::sceneLoaded().Add([](engine::Scene* loaded, engine::LoadSceneMode mode) {
            if (mode != engine::LoadSceneMode::Additive || loaded == nullptr) return;
            std::printf("scene %s loaded\n", loaded->name().c_str());
            std::fflush(stdout);
        });
        engine::Engine::AddPhaseHook(engine::FramePhase::Input, [] {
            if (!g_scenePending || !Brisko::Base::MainBase::MainMenuReady()) return;
            g_scenePending = false;
            if (!engine::SceneManager::SceneExists(g_scene)) {
                std::fprintf(stderr, "no scene '%s' in the bundles\n", g_scene.c_str());
                return;
            }
            engine::SceneManager::LoadScene(g_scene, engine::LoadSceneMode::Additive);
        });
    }
    // --autopilot: the player's runner drives itself from each run's start, through the hub's own
    // operation; "runner autopilot Medium" names its skill level.
    if (options.GameOption("autopilot") != nullptr) {
        LevelController::initialized().Add([](LevelController& level) {
            MainCharacterController* hub = level.MainCharacterController.get();
            if (hub == nullptr) return;
            if (hub->GetComponent<AutopilotController>() == nullptr) hub->StartAutopilot();
            AutopilotController* autopilot = hub->GetComponent<AutopilotController>();
            if (autopilot == nullptr) return;
            // The runner's death in an earlier run switched it off.
            autopilot->enabled(true);
            std::printf("runner autopilot %s\n", std::string(engine::EnumName(autopilot->skillLevel)).c_str());
            std::fflush(stdout);
        });
    }
    if (const std::string* mode = options.GameOption("start-run")) {
        g_startRun = *mode;
        g_startRunPending = true;
        engine::Engine::AddPhaseHook(engine::FramePhase::Input, [] {
            if (!g_startRunPending) return;
            if (!Brisko::Base::MainBase::MainMenuReady()) return;
            EventHandlerBase* hub = EventHandlerBase::instance();
            if (hub == nullptr) return;
            // A free run or a mission is started by pressing home's own button, once home is open.
            const Brisko::Input::ID homeButton = g_startRun == "1"   ? Brisko::Input::ID::Button_Menu_FreeRun
                                                 : g_startRun == "2" ? Brisko::Input::ID::Button_Menu_Mission
                                                                     : Brisko::Input::ID::None;
            if (homeButton != Brisko::Input::ID::None) {
                GUIPanels* panels = GUIPanels::instance();
                Brisko::Base::GUIPanelBase* home = panels != nullptr ? panels->GetInstance(Brisko::Base::GUIPANEL::UiCanvas_Home) : nullptr;
                if (home == nullptr) return;
                for (InputListener* button : home->gameObject()->GetComponentsInChildren<InputListener>(true)) {
                    if (button->arg2 != homeButton) continue;
                    g_startRunPending = false;
                    hub->DefaultBehaviour(button->arg2, button->arg1, button->transform());
                    return;
                }
                return;
            }
            g_startRunPending = false;
            hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, g_startRun, nullptr);
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is allocated in bulk: freed block meshes stay in the process for the next block.
    ProcessHeap::KeepFreedMemory();
    const std::vector<engine::HostGameOption> gameOptions = {
        {"start-run", "MODE", "once the main menu is up, start a run in that play mode (1 free run, 2 mission: home's buttons; 3 race)"},
        {"level-seed", "N", "generate every run's level from seed N (0: a new seed from the clock each run)"},
        {"deck", "NAME[,NAME...]", "a free run deals only these level blocks (their identifiers), so a new block is met at once"},
        {"autopilot", "", "the player's runner drives itself in every run"},
        {"scene", "NAME", "once the main menu is up, load that scene of the bundles over it (the model demo: Demo_Models)"},
    };
    return engine::Host::Main(argc, argv, SetUpProject, gameOptions);
}
