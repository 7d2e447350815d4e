#include "screens/run/UiCanvas_Home.h"

#include "services/Analytics.h"
#include "ui/EventHandler.h"

void UiCanvas_Home::ButtonStartFreeRunClicked() {
    // TODO(stub): with the tuning flag MissionEnergyDisabled the first press opens the free-run leaderboard
    // instead; the leaderboard comes with its screen.
    Analytics::Instance().gameStartedFrom = "main_menu";
    Close(false, false);
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", transform());
}
