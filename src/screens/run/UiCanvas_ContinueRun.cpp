#include "screens/run/UiCanvas_ContinueRun.h"

#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

MainCharacterController* Player() {
    LevelController* level = LevelController::instance();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}

}  // namespace

void UiCanvas_ContinueRun::ContinueRunClicked() {
    // The debug line of the screen's buttons, kept while the rest of the screen stands in.
    StandInLine("UiCanvas_ContinueRun.ContinueRunClicked");
    if (answered) return;
    answered = true;
    if (MainCharacterController* hub = Player()) hub->ContinueRun();
    // TODO(stub): the HUD is shown again once the run screens hide it.
    Close(false, false);
    RuntimeStatisticsBase::Add(RUNTIMESTAT::KeepRunningUsed, 1);
}

void UiCanvas_ContinueRun::HandleCloseNotContinued() {
    if (answered) return;
    answered = true;
    MainCharacterController* hub = Player();
    if (hub == nullptr) return;
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer) {
        hub->EndMultiplayerRun();
    } else {
        hub->EndRun();
    }
}

void UiCanvas_ContinueRun::Update() {
    if (framesOpen < 0 || answered) return;
    if (++framesOpen < 2) return;
    // TODO(stub): the screen's own timer and buttons; the stand-in lets the offer run out.
    HandleCloseNotContinued();
    Close(false, false);
}
