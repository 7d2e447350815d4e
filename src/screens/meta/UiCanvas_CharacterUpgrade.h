#pragma once
// The character-upgrade screen.
#include <cstdint>
#include <string>

#include "engine/object/Transform.h"
#include "screens/run/ScreenStandIn.h"
#include "screens/run/UICanvas_MenuTutorial.h"

// TODO(stub): the screen itself and its customization view, which sets the flag below while it is open;
// until the view exists nothing sets it, and each of the screen's buttons writes a debug line.
class UiCanvas_CharacterUpgrade : public ScreenStandIn {
public:
    // True while the customization view of the screen is open.
    static inline bool CustomizationUIOpen = false;

    // The customization tutorial's targets: [0] the customization button, [1] its hand anchor.
    // TODO(stub): the screen has no customization button yet; no targets.
    TutorialTargetGroups CustomizationTutorialTargets() { return {{}, {}}; }

    // TODO(stub): the character screen's buttons.
    void UnlockCharacterClicked() { StandInLine("UiCanvas_CharacterUpgrade.UnlockCharacterClicked"); }
    void ChangeCharacterClicked(const std::string& arg) { StandInLine("UiCanvas_CharacterUpgrade.ChangeCharacterClicked", arg); }
    void UpgradeStuntClicked(const std::string& arg) { StandInLine("UiCanvas_CharacterUpgrade.UpgradeStuntClicked", arg); }
    // TODO(stub): raises Button_StartGame "2" through the immediate dispatch.
    void RunButton_Clicked() { StandInLine("UiCanvas_CharacterUpgrade.RunButton_Clicked"); }
    // TODO(stub): the customization view.
    void ChangeCharacterCustomizationGUIVisibility() { StandInLine("UiCanvas_CharacterUpgrade.ChangeCharacterCustomizationGUIVisibility"); }
    void CustomizationSlotGUIButtonClicked(int32_t slot) {
        StandInLine("UiCanvas_CharacterUpgrade.CustomizationSlotGUIButtonClicked", std::to_string(slot));
    }
    void CustomizationNextSlotButtonClicked(int32_t slot) {
        StandInLine("UiCanvas_CharacterUpgrade.CustomizationNextSlotButtonClicked", std::to_string(slot));
    }
    void CustomizationChoiceGUIButtonClicked(int32_t choiceIndex, int32_t colorIndex, engine::Transform* button) {
        StandInLine("UiCanvas_CharacterUpgrade.CustomizationChoiceGUIButtonClicked", ChoiceText(choiceIndex, colorIndex, button));
    }
    void CustomizationUnlockButtonClicked(int32_t choiceIndex, int32_t colorIndex, engine::Transform* button) {
        StandInLine("UiCanvas_CharacterUpgrade.CustomizationUnlockButtonClicked", ChoiceText(choiceIndex, colorIndex, button));
    }
    void CustomizationGUI_CloseCustomizationType() { StandInLine("UiCanvas_CharacterUpgrade.CustomizationGUI_CloseCustomizationType"); }
    void CustomizationGUI_ShowNicknameCustomization(bool show) {
        StandInLine("UiCanvas_CharacterUpgrade.CustomizationGUI_ShowNicknameCustomization", StandInFlag(show));
    }
    void CustomizationGUI_ChangeNickname(const std::string& arg) { StandInLine("UiCanvas_CharacterUpgrade.CustomizationGUI_ChangeNickname", arg); }

    // TODO(stub): the reward answer of the popup over this screen (pays the pending reward).
    void AdWatched() { StandInLine("UiCanvas_CharacterUpgrade.AdWatched"); }
    void Normal() { StandInLine("UiCanvas_CharacterUpgrade.Normal"); }
    // TODO(stub): the free run asked for from the out-of-energy popup over this screen.
    void OutOfEnergy_StartFreeRunClicked() { StandInLine("UiCanvas_CharacterUpgrade.OutOfEnergy_StartFreeRunClicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

private:
    static std::string ChoiceText(int32_t choiceIndex, int32_t colorIndex, const engine::Transform* button) {
        return std::to_string(choiceIndex) + "," + std::to_string(colorIndex) + "," + (button != nullptr ? button->name() : "null");
    }
};
