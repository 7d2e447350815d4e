#pragma once
// The character select screen; the main object holds its run-bonus sets.
#include <array>
#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "core/RunBonuses.h"
#include "screens/run/ScreenStandIn.h"

// TODO(stub): the screen itself (arguments, bonus display); the bonus records are here, and each of its
// buttons writes a debug line until it is built.
class UiCanvas_CharacterSelect : public ScreenStandIn {
public:
    using BonusCharacters = ::RunBonusCharacter;
    // One drawn set of three bonus characters.
    using CurrentRunBonuses = ::CurrentRunBonuses;

    // TODO(stub): the screen's buttons (character number 1 to 24 as text).
    void CharacterClicked(const std::string& arg) { StandInLine("UiCanvas_CharacterSelect.CharacterClicked", arg); }
    void SelectCharacterClicked(const std::string& arg) { StandInLine("UiCanvas_CharacterSelect.SelectCharacterClicked", arg); }
    void UnlockCharacterClicked(const std::string& arg) { StandInLine("UiCanvas_CharacterSelect.UnlockCharacterClicked", arg); }
    void OpenRuntimeBonus(const std::string& arg, bool openAll) {
        StandInLine("UiCanvas_CharacterSelect.OpenRuntimeBonus", arg + "," + std::string(StandInFlag(openAll)));
    }
    void CloseButtonClicked() { StandInLine("UiCanvas_CharacterSelect.CloseButtonClicked"); }
    // TODO(stub): raises Button_StartGame "1" or "2" through the immediate dispatch.
    void RunButton_Clicked() { StandInLine("UiCanvas_CharacterSelect.RunButton_Clicked"); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
