#include "core/ErrorBox.h"

#include <cstdio>
#include <string>

#include "core/MainBase.h"
#include "engine/render/MediaHost.h"
#include "engine/ui/Text.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace Brisko::Base {

namespace {

// Every box on show is printed as well, so a run without a window (or a player's terminal) sees why the
// game waits or stopped.
void PrintBox(std::string_view headerText, std::string_view msgText) {
    const std::string line = headerText.empty() ? std::string(msgText) : std::string(headerText) + ": " + std::string(msgText);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void SetText(const engine::Ptr<engine::Text>& text, std::string_view value) {
    if (engine::Text* t = text.get()) t->text(std::string(value));
}

}  // namespace

bool ErrorBox::OnScreen() { return onScreenOverride ? *onScreenOverride : engine::MediaHost::windowed(); }

void ErrorBox::ShowErrorMessage(MainBase& main, bool show, bool isRecoverable, std::string_view headerText,
                                std::string_view msgText) {
    if (main.errorMessageActive) {
        if (show && !(main.errorMessageRecoverable && !isRecoverable)) return;
        if (!show && !main.errorMessageRecoverable) {
            // An error box stays up whatever asks to hide it (a slow load finishing late must not let
            // the game run on behind a fatal error). Without a box object the application still ends.
            if (!main.errorMessageHolder) MainBase::quit(1);
            return;
        }
    }
    if (show) PrintBox(headerText, msgText);

    main.errorMessageActive = show;
    main.errorMessageRecoverable = isRecoverable;

    engine::GameObject* box = main.errorMessageHolder.get();
    if (box == nullptr) {
        MainBase::quit(1);
        return;
    }

    if (show) {
        // A box already on show keeps its texts: an error request over a wait box only changes its kind.
        if (!box->activeSelf()) {
            main.timescaleWhenErrorMessageActivated = engine::Time::timeScale();
            errorMsgHeaderText = std::string(headerText);
            errorMsgText = std::string(msgText);
            SetText(main.errorMsgHeaderText, headerText);
            SetText(main.errorMsgText, msgText);
            box->SetActive(true);
        }
        if (!isRecoverable && !OnScreen()) MainBase::quit(1);
    } else if (box->activeSelf()) {
        box->SetActive(false);
        engine::Time::timeScale(main.timescaleWhenErrorMessageActivated);
    }
}

std::string_view ErrorBox::EnglishText(ErrorCause cause) {
    switch (cause) {
        case ErrorCause::DiskFull:
            return "Your device's storage is full. Please free some space and restart your game";
        case ErrorCause::SaveDamaged:
            return "Your saved data is damaged and could not be read. Please restart your game";
        case ErrorCause::InstallDamaged:
            return "Some of the game's files are missing or damaged. Please restart your game, and reinstall it if this "
                   "happens again";
        case ErrorCause::SaveNotWritten:
            return "Your progress could not be saved. Please free some space on your device and restart your game";
        case ErrorCause::StorageUnavailable:
            return "Your saved data could not be opened. Please restart your device and your game";
        case ErrorCause::General:
        case ErrorCause::COUNT:
            break;
    }
    return kErrorText;
}

ErrorBox::Words ErrorBox::WordsFor(ErrorCause cause) {
    Words words;
    if (localizedWords != nullptr) words = localizedWords(cause);
    if (words.header.empty()) words.header = std::string(kErrorHeader);
    if (words.text.empty()) words.text = std::string(EnglishText(cause));
    return words;
}

void ErrorBox::ShowError(MainBase& main, ErrorCause cause) {
    const Words words = WordsFor(cause);
    ShowErrorMessage(main, true, false, words.header, words.text);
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
