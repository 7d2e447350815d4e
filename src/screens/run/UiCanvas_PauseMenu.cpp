#include "screens/run/UiCanvas_PauseMenu.h"

#include "core/Main.h"

void UiCanvas_PauseMenu::closeButton_Clicked() {
    Close(false, false);
    Main::SetTimescale(1.0f, true);
}
