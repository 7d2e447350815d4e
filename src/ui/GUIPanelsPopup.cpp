// The popup entry point of the panel manager.
#include "core/Debuger.h"
#include "core/Log.h"
#include "engine/serialize/EnumNames.h"
#include "ui/GUIPanels.h"

// Builds a popup panel's arguments and starts its asynchronous creation. What ShowGuiPanelAsync
// returns is passed on to the caller.
int32_t GUIPanels::ShowGUIPopupAsync(Enums::PopupType popupType, const std::string& headerText,
                                     const std::string& secondHeaderText, const std::string& lowestText,
                                     LinkedLoads linkedLoads, bool disableExtraObject, engine::Material* neededMat) {
    // Either marker value ends the call with 0 before lastPopup is touched, so the previous
    // request stays remembered.
    if (popupType == Enums::PopupType::None || popupType == Enums::PopupType::COUNT) {
        Log::WriteError("ShowGUIPopup invalid popupType " + std::to_string(static_cast<int32_t>(popupType)) + " " +
                        engine::EnumToString(popupType));
        return 0;
    }
    Debuger::Log("异步生成面板：" + engine::EnumToString(popupType));
    // Stored before linkedLoads is moved away in the last call; disableExtraObject and neededMat
    // are not remembered.
    lastPopup = PopupRequest{popupType, headerText, secondHeaderText, lowestText, linkedLoads};
    PanelArgs args = {popupType, headerText, secondHeaderText, lowestText, disableExtraObject, neededMat};
    return ShowGuiPanelAsync(Brisko::Base::GUIPANEL::UiCanvas_Popup, std::move(args), nullptr, std::move(linkedLoads));
}
