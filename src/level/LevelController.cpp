#include "level/LevelController.h"

#include "core/AudioHandler.h"
#include "core/Gval.h"
#include "core/Main.h"

void LevelController::Awake() { instance_ = this; }

void LevelController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

std::string LevelController::GetCurrentBlockString() const {
    // TODO(stub): describe the block under the player.
    return "none";
}

void LevelController::Start() {
    Main* main = Main::instance();
    if (main == nullptr) return;
    if (main->LevelGenerationSeed == 0) main->LevelGenerationSeed = main->RandomGenerator.genrand_int32() | 1u;
    if (AudioHandler* anchor = AudioHandler::Instance) anchor->FollowTarget = Gval::PlayerTransform;
    main->SetGameState(Brisko::Base::GAMESTATE::Game);
}

void LevelController::Update() {
    if (standInFramesRun < 0) return;
    if (++standInFramesRun < standInRunFrames) return;
    standInFramesRun = -1;
    RunEnding = true;
    if (Main* main = Main::instance()) main->loadMenu("", Brisko::Base::GAMESTATE::MainMenu);
}
