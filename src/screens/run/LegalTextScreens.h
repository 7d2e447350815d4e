#pragma once
// The in-game legal texts: the privacy policy (panel 36) and the user agreement (panel 37) show their text
// from PlayerTools in a scroll area, and the age-rating notice (panel 39), whose whole content is its
// template. Buttons of other templates open them by number. The text screens address the object named
// "UserContent" in the whole scene (a plain text whose parent is the scroll view's content): only one of
// the two is open at a time, so the one opened last replaces the text. Every panel operation writes its
// name as a debug line. Main thread only.
#include <string>

#include "ui/GUIPanelBase.h"

// Shows that text at that height in the scene's "UserContent": its rectangle becomes 587.32 x height and
// its parent's 0 x height, so the scroll area is exactly as tall as the text. Nothing without the object.
void ShowLegalText(const std::string& content, float height);

// The panel operations of the three screens: each writes its word ("Init", "show", "updateUI", ...).
class LegalTextScreen : public GUIPanel {
public:
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override;
    void closing() override;
    void destroyed() override;
    void animatorEventFinished() override;

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
    }

protected:
    // The word init writes.
    virtual const char* InitWord() const { return "Init"; }
};

class UiCanvas_PrivacyPolicy : public LegalTextScreen {
public:
    void show() override;
};

class UiCanvas_UserAgreement : public LegalTextScreen {
public:
    void show() override;

protected:
    const char* InitWord() const override { return "init"; }
};

class UiCanvas_AgeTip : public LegalTextScreen {};
