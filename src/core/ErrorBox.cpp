#include "core/ErrorBox.h"

#include <cstdio>
#include <string>

#include "core/MainBase.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace Brisko::Base {

namespace {

// The box's text also goes to standard error, so a run without a window (or a player's terminal) sees why
// the game stopped.
void PrintBox(std::string_view headerText, std::string_view msgText) {
    const std::string line = headerText.empty() ? std::string(msgText) : std::string(headerText) + ": " + std::string(msgText);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

void ErrorBox::ShowErrorMessage(MainBase& main, bool show, bool isRecoverable, std::string_view headerText,
                                std::string_view msgText) {
    if (show && !isRecoverable) PrintBox(headerText, msgText);
    if (main.errorMessageActive) {
        if (show && !(main.errorMessageRecoverable && !isRecoverable)) return;
        if (!show && !main.errorMessageRecoverable) {
            // An error box stays up whatever asks to hide it (a slow load finishing late must not let
            // the game run on behind a fatal error). Without a box object the application still ends.
            if (!main.errorMessageHolder) MainBase::quit(1);
            return;
        }
    }

    main.errorMessageActive = show;
    main.errorMessageRecoverable = isRecoverable;

    engine::GameObject* box = main.errorMessageHolder.get();
    if (box == nullptr) {
        if (show && isRecoverable) PrintBox(headerText, msgText);
        MainBase::quit(1);
        return;
    }

    if (show) {
        // A box already on show keeps its texts: an error request over a wait box only changes its kind.
        if (box->activeSelf()) return;
        main.timescaleWhenErrorMessageActivated = engine::Time::timeScale();
        errorMsgHeaderText = std::string(headerText);
        errorMsgText = std::string(msgText);
        box->SetActive(true);
    } else if (box->activeSelf()) {
        box->SetActive(false);
        engine::Time::timeScale(main.timescaleWhenErrorMessageActivated);
    }
}

void ErrorBox::ErrorMessageButtonClicked() { MainBase::quit(1); }

void ErrorBox::AsyncLoadStuck(MainBase& main, const AsyncLoad* /*asyncLoad*/) {
    if (main.asyncLoadsStuckCount <= 0) {
        main.asyncLoadsStuckCount = 0;
        ShowErrorMessage(main, true, true, {}, kWaitText);
    }
    ++main.asyncLoadsStuckCount;
}

void ErrorBox::StuckAsyncLoadFinished(MainBase& main, const AsyncLoad* /*asyncLoad*/) {
    --main.asyncLoadsStuckCount;
    if (main.asyncLoadsStuckCount <= 0) {
        main.asyncLoadsStuckCount = 0;
        ShowErrorMessage(main, false, false, {}, {});
    }
}

}  // namespace Brisko::Base
