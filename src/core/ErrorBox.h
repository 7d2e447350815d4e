#pragma once
// The main object's full-screen box with a header, a text and one button, in its two uses. As a wait box
// (recoverable) it says that something is slow and goes away when the slow operation completes. As an
// error box (non-recoverable) it asks the player to restart, and its button ends the application with
// exit code 1. An error request takes over a wait box that is up (its texts stay, only its kind changes);
// a wait request never replaces an error box, and a hide request leaves an error box up. Without a box
// object the application ends at the first request, show or hide.
//
// The box is UI of the boot scene (errorMessageHolder, with the main object's errorMsgHeaderText and
// errorMsgText). Every box that is shown also prints its text on standard output. Without a window
// nobody can read or answer an error box, so a non-recoverable request then ends the application with
// exit code 1 at once; a wait box lets the game go on.
//
// The box does not stop the game itself: while a box is requested (errorMessageActive) the asset
// registry's late step holds the time scale at 0, and hiding the box restores the scale that was in
// force when it appeared. Main thread only; other threads come through the main object's call queue.
//
// An error box says what helps for its cause (ShowError): only a full disk is helped by freeing space; a
// damaged save or a damaged install is not. Its words are in the player's language once the translations
// are loaded (ui/ErrorBoxTexts installs them); before that, and for a text the table lacks, in English.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AsyncLoad;

namespace Brisko::Base {

class MainBase;

// Why the game cannot go on.
enum class ErrorCause : uint8_t {
    General = 0,             // anything else: restarting is all the player can do
    DiskFull = 1,            // the device's storage is full
    SaveDamaged = 2,         // the stored save data is damaged (the database file is corrupt)
    InstallDamaged = 3,      // a file shipped with the game is missing or cannot be opened
    SaveNotWritten = 4,      // progress cannot be written (writes keep failing, or a refused save cannot be kept)
    StorageUnavailable = 5,  // the stored data cannot be opened or read
    COUNT = 6,
};

class ErrorBox {
public:
    ErrorBox() = delete;

    static constexpr std::string_view kErrorHeader = "ERROR";
    static constexpr std::string_view kErrorText = "Something went wrong. Please restart your game";
    static constexpr std::string_view kErrorDiskSpaceText =
        "Something went wrong. Please restart your game and ensure enough free disk space";
    static constexpr std::string_view kWaitText =
        "Something is taking longer than usual. Please wait or restart your game";

    // The English words of each cause (the header is kErrorHeader).
    static std::string_view EnglishText(ErrorCause cause);
    // The error box (non-recoverable) for `cause`, in the player's language.
    static void ShowError(MainBase& main, ErrorCause cause);
    // The header and text of `cause` in the player's language: installed by the localization; while it
    // is not (or it gives an empty text), the English words are used.
    struct Words {
        std::string header;
        std::string text;
    };
    static inline Words (*localizedWords)(ErrorCause cause) = nullptr;
    static Words WordsFor(ErrorCause cause);

    // Shows or hides the box (an empty header shows as empty).
    static void ShowErrorMessage(MainBase& main, bool show, bool isRecoverable, std::string_view headerText,
                                 std::string_view msgText);
    // The box's button: ends the application.
    static void ErrorMessageButtonClicked();
    // An asset load passed its time-out: the first one shows the wait box.
    static void AsyncLoadStuck(MainBase& main, const AsyncLoad* asyncLoad);
    // Such a load completed after all: the last one hides the box.
    static void StuckAsyncLoadFinished(MainBase& main, const AsyncLoad* asyncLoad);

    // The texts on show (also while the box has no text components).
    static inline std::string errorMsgHeaderText;
    static inline std::string errorMsgText;

    // Whether a box can be seen and answered: a window is open. Tests set it to play either case.
    static bool OnScreen();
    static inline std::optional<bool> onScreenOverride;
};

}  // namespace Brisko::Base
