#pragma once
// The rate-me question. Yes remembers the answer (the question is never set to come again), opens the
// store page and closes; no only closes, so the question comes again at the next listed mission count.
// The character-select screen opens it. Main thread only.
#include "ui/GUIPanelBase.h"

class UiCanvas_RateMe : public GUIPanel {
public:
    void init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) override {}
    void show() override {}
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}

    // Sets the save flag RateMeYesClicked, opens the store page of the asset settings and closes.
    void RateMeYesClicked();
    // Closes, and nothing else.
    void RateMeNoClicked();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }
};
