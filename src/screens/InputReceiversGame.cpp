// The game's named calls: the receivers every button, drag and slider of the game's templates may name.
#include "core/MainBase.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "ui/EventHandler.h"
#include "ui/InputReceivers.h"

void InputReceivers::RegisterGameReceivers() {
    // The UI input hub on the main object: what every button calls by default.
    Register<EventHandlerBase>("EventHandler", "eventReceivedTarget", &EventHandlerBase::eventReceivedTarget);
    Register<EventHandlerBase>("EventHandler", "eventReceived", &EventHandlerBase::eventReceived);
    // The continue screen's coin button.
    Register<UiCanvas_ContinueRun>("UiCanvas_ContinueRun", "SaveMeClicked", &UiCanvas_ContinueRun::SaveMeClicked);
    // The error box's button.
    Register<Brisko::Base::MainBase>("Main", "ErrorMessageButtonClicked", &Brisko::Base::MainBase::ErrorMessageButtonClicked);
}
