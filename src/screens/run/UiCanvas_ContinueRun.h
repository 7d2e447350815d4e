#pragma once
// The continue-run screen after a death.
#include <string>

#include "core/AdTypes.h"
#include "engine/serialize/EnumNames.h"
#include "screens/run/ScreenStandIn.h"
#include "ui/PopupType.h"

// TODO(stub): the screen itself; until it is built the panel opens and closes its template only, and
// each of its buttons writes a debug line.
class UiCanvas_ContinueRun : public ScreenStandIn {
public:
    // TODO(stub): resumes the run.
    void ContinueRunClicked() { StandInLine("UiCanvas_ContinueRun.ContinueRunClicked"); }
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
};
