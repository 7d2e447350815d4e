#include "screens/run/UiCanvas_Settings.h"

#include "ui/GUIPanels.h"

void UiCanvas_Settings::LanguageButtonClicked() {
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGUIPopupAsync(Enums::PopupType::LanguageSelect, "", "", "");
}
