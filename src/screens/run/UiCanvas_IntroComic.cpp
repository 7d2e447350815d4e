/*
 * Turns each call into one step of the comic, with the show and every tap sharing the counter
 * panelClicked.
 */
#include "screens/run/UiCanvas_IntroComic.h"

#include <string>

#include "screens/run/RunScreenLines.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelsBase;

void UiCanvas_IntroComic::PanelClicked() {
    const auto count = static_cast<int32_t>(ComicImages.size());
    if (panelClicked < count) {
        if (engine::GameObject* picture = ComicImages[static_cast<size_t>(panelClicked)].get()) picture->SetActive(true);
        WriteRunScreenLine("comic picture " + std::to_string(panelClicked + 1) + "/" + std::to_string(count));
    } else if (GUIPanelsBase* panels = GUIPanelsBase::instance()) {
        panels->CloseGUIPanel(GUIPANEL::UiCanvas_IntroComic);
    }
    // Counts the closing step too; with 3 pictures, values 0 to 2 reveal and 3 closes.
    ++panelClicked;
}
