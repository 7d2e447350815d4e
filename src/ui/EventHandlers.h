#pragma once
// The game's input handlers and the small helpers they share. The framework (ui) declares them and keeps the
// dispatch; the handlers and the table that registers them (EventHandler::SetHandlers,
// screens/EventHandlerTable.cpp) live with the screens they name. Each handler takes the input's text argument
// and the transform of the object that raised it (may be null). "Open" means the panel manager has an open
// panel of that type (one that is still loading or queued does not count); "the screen" is the topmost open
// panel of that type. A handler whose screen is not open does nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/GUIPanels.h"

namespace engine {
class Transform;
}

class UiCanvas_Popup;

namespace input_handlers {

// The screen of that type when it is open and of class T; nullptr otherwise.
template <class T>
T* OpenScreen(Brisko::Base::GUIPANEL panel) {
    Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    if (panels == nullptr || !panels->isPanelActive(panel)) return nullptr;
    return dynamic_cast<T*>(panels->GetInstance(panel));
}

// The topmost open popup panel, or nullptr.
UiCanvas_Popup* TopPopup();

// "One number": the whole text as a decimal integer with an optional sign; false when it is not one.
bool ParseNumber(std::string_view text, int32_t& out);

// "Two numbers": the text split at every comma, the first part the first number and the second part,
// when there is one, the second. A number that is absent stays -1; one that does not parse logs
// "int.TryParse failed" and is -1 too.
void ParseTwoNumbers(std::string_view text, int32_t& first, int32_t& second);

}  // namespace input_handlers

// ---- the start of a run and the way back (screens/EventHandlersStartGame.cpp) ----

// The play mode as text ("1" free run, "2" story mission, "3" race, "0" free run); only in the main menu
// with the player's character active; ends by starting the level load.
void Button_StartGame(const std::string& arg, engine::Transform* source);
// Closes the pause menu of a run that is ending, or (in the menu) drops the loading-screen objects, or
// returns to the menu with the argument as its instruction.
void Button_Menu(const std::string& arg, engine::Transform* source);
void Button_BackToMenu(const std::string& arg, engine::Transform* source);
void Button_CloseApplication(const std::string& arg, engine::Transform* source);
void Button_ErrorMsgButton_Clicked(const std::string& arg, engine::Transform* source);

// ---- panels by number and by button, the pause menu, the settings toggles (screens/EventHandlersPanels.cpp) ----

void Button_Settings(const std::string& arg, engine::Transform* source);
void Event_OpenPanel(const std::string& arg, engine::Transform* source);
void Event_ClosePanel(const std::string& arg, engine::Transform* source);
void Button_ClosePanel(const std::string& arg, engine::Transform* source);
void Button_Panel_CloseButton_Clicked(const std::string& arg, engine::Transform* source);
void Button_ShowPauseMenu(const std::string& arg, engine::Transform* source);
void Button_ToggleMusic(const std::string& arg, engine::Transform* source);
void Button_ToggleEffects(const std::string& arg, engine::Transform* source);
void Button_ToggleNotifications(const std::string& arg, engine::Transform* source);

// ---- popups and rewarded videos (screens/EventHandlersPopups.cpp) ----

void Button_Popup_OK(const std::string& arg, engine::Transform* source);
void Button_Popup_Normal(const std::string& arg, engine::Transform* source);
void Button_ClosePopupClicked(const std::string& arg, engine::Transform* source);
void Button_PopupWatchAd(const std::string& arg, engine::Transform* source);
void Button_SelectLanguage(const std::string& arg, engine::Transform* source);
void Button_ShowFreeMysteryChestPopup(const std::string& arg, engine::Transform* source);
void Button_Unlock_Cape(const std::string& arg, engine::Transform* source);
void Button_Menu_Multiplayer(const std::string& arg, engine::Transform* source);
void Button_ContinueRun_AdButton(const std::string& arg, engine::Transform* source);
void Button_ContinueRun_Close(const std::string& arg, engine::Transform* source);
void Button_ContinueRun(const std::string& arg, engine::Transform* source);
void Button_Restart_Multiplayer(const std::string& arg, engine::Transform* source);

// ---- missions, tutorials and the town repair (screens/EventHandlersTownRepair.cpp) ----

// Buys the missing amount of one town-repair resource (the argument: its GLOBALTYPE number) for the
// current repair level, paying ResourceBaseCost coins a unit; nothing on an argument that is no number.
void Button_BuyResources(const std::string& arg, engine::Transform* source);
void Button_TryToDoRepairs(const std::string& arg, engine::Transform* source);
void Event_FixMissionAsset(const std::string& arg, engine::Transform* source);
void Event_ChangeStampCardVisibility(const std::string& arg, engine::Transform* source);
void Button_CancelDailyMission(const std::string& arg, engine::Transform* source);
void Event_Mission_Collectable_Tutorial(const std::string& arg, engine::Transform* source);
void Event_Mission_Letter_Tutorial(const std::string& arg, engine::Transform* source);
void Event_Mission_StuntTutorial(const std::string& arg, engine::Transform* source);

// ---- characters and the other screens' buttons (screens/EventHandlersScreens.cpp) ----

void Button_UnlockCharacter(const std::string& arg, engine::Transform* source);
void Button_Character(const std::string& arg, engine::Transform* source);
void Button_GetForOneRun(const std::string& arg, engine::Transform* source);
void Event_MainMenuCharacterClicked(const std::string& arg, engine::Transform* source);
void Button_CharacterCustomizationChoiceButton(const std::string& arg, engine::Transform* source);
void Button_CharacterCustomizationUnlockButton(const std::string& arg, engine::Transform* source);
void Button_CharacterCustomizationSlotButton(const std::string& arg, engine::Transform* source);
void Button_CharacterCustomizationNextSlotButton(const std::string& arg, engine::Transform* source);
void Button_ShowNicknameSelection(const std::string& arg, engine::Transform* source);
void Button_AgeGate_Play(const std::string& arg, engine::Transform* source);
void Button_AgeGate_Accept(const std::string& arg, engine::Transform* source);
void Button_AgeGate_Deny(const std::string& arg, engine::Transform* source);
void Button_PrivacyPolicy(const std::string& arg, engine::Transform* source);
void Button_UserAgreement(const std::string& arg, engine::Transform* source);
void Button_MoreGame(const std::string& arg, engine::Transform* source);
void Button_AgeTip(const std::string& arg, engine::Transform* source);
void Button_RestartRunClicked(const std::string& arg, engine::Transform* source);
void Button_DoubleCoinsWithAd(const std::string& arg, engine::Transform* source);
void Button_Menu_Mission(const std::string& arg, engine::Transform* source);
void Button_RunClicked(const std::string& arg, engine::Transform* source);
void Button_OfferBuyClicked(const std::string& arg, engine::Transform* source);
