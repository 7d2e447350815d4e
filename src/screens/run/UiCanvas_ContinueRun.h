#pragma once
// The continue-run screen after a death.
#include <cstdint>
#include <string>

#include "core/AdTypes.h"
#include "engine/serialize/EnumNames.h"
#include "screens/run/ScreenStandIn.h"
#include "ui/PopupType.h"

// TODO(stub): the screen itself (its price, timer, ad and save-bonus offers); until it is built the panel
// opens its template and, the frame after it opened, closes as not continued (as when a player lets its
// timer run out). Its close and popup buttons write a debug line.
class UiCanvas_ContinueRun : public ScreenStandIn {
public:
    // Continues: the hub's ContinueRun, the HUD back, the panel closed, KeepRunningUsed + 1.
    void ContinueRunClicked();
    // Not continued: the run ends through the hub (EndMultiplayerRun in a race).
    void HandleCloseNotContinued();
    void show() override { framesOpen = 0; }
    // The stand-in's not-continued close, the frame after opening.
    void Update() override;
    // TODO(stub): continues after a watched ad or a revive, offers the save-bonus popup once, else ends
    // the run.
    void CloseClicked() { StandInLine("UiCanvas_ContinueRun.CloseClicked"); }

    // TODO(stub): the popup answers over this screen (the out-of-coins popup closed, a watched save-bonus ad).
    void PopupClosed(GUIPanelBase* popup, Enums::PopupType popupType, bool okHandled) {
        (void)popup;
        StandInLine("UiCanvas_ContinueRun.PopupClosed", engine::EnumToString(popupType) + "," + std::string(StandInFlag(okHandled)));
    }
    void AdWatched(Brisko::Base::AdPlacement placement) { StandInLine("UiCanvas_ContinueRun.AdWatched", engine::EnumToString(placement)); }

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

    int32_t framesOpen = -1;
    bool answered = false;
};
