#pragma once
// The common body of the screens that so far only stand in for themselves: a panel that opens, shows
// its template and closes, doing nothing of its own. Their operations that the input handlers call
// write one debug line each, "<screen>.<operation>(<argument>)", until the screen is built.
#include <string>
#include <string_view>

#include "core/Debuger.h"
#include "engine/object/Transform.h"
#include "ui/GUIPanelBase.h"

// The debug line of a screen operation that is not built yet.
inline void StandInLine(std::string_view operation, std::string_view argument = {}) {
    Debuger::Log(std::string(operation) + "(" + std::string(argument) + ")");
}
// A flag argument as the debug lines write it.
inline std::string_view StandInFlag(bool value) { return value ? "true" : "false"; }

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
