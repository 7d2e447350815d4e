#pragma once
// The common body of the screens that so far only stand in for themselves: a panel that opens, shows
// its template and closes, doing nothing of its own.
#include "ui/GUIPanelBase.h"

// TODO(stub): each screen deriving from this gets its own init, show, refresh and close behaviour.
class ScreenStandIn : public GUIPanel {
public:
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override {
        (void)args;
        (void)linkedLoads;
    }
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override { (void)updateAction; }
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}
};
