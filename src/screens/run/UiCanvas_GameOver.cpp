#include "screens/run/UiCanvas_GameOver.h"

#include "core/Main.h"

void UiCanvas_GameOver::Update() {
    if (framesOpen < 0) return;
    if (++framesOpen < 60) return;
    framesOpen = -1;
    if (Main* main = Main::instance()) main->loadMenu("", Brisko::Base::GAMESTATE::MainMenu);
}
