/*
 * Maps an error cause to its string id and gives the error box a lookup that fills in the header
 * and text, or leaves both empty when the table has no entry for the cause.
 */
#include "ui/ErrorBoxTexts.h"

#include "ui/Loc.h"

namespace ErrorBoxTexts {

using Brisko::Base::ErrorCause;

LocIds::ID TextId(ErrorCause cause) {
    switch (cause) {
        case ErrorCause::DiskFull: return LocIds::ID::txt_error_disk_full;
        case ErrorCause::SaveDamaged: return LocIds::ID::txt_error_save_damaged;
        case ErrorCause::InstallDamaged: return LocIds::ID::txt_error_install_damaged;
        case ErrorCause::SaveNotWritten: return LocIds::ID::txt_error_save_not_written;
        case ErrorCause::StorageUnavailable: return LocIds::ID::txt_error_storage_unavailable;
        case ErrorCause::General:
        case ErrorCause::COUNT: break;
    }
    // General, COUNT and values outside the enumeration all end here.
    return LocIds::ID::txt_error_restart;
}

Brisko::Base::ErrorBox::Words Localized(ErrorCause cause) {
    Brisko::Base::ErrorBox::Words words;
    // The count must exceed the id: id 40 needs at least 41 strings, so a count of 40 gives back
    // the empty words.
    const Loc* table = Loc::instance();
    // A table too short for the id answers with the id's name: that is no text for the player.
    if (table == nullptr || table->stringCount() <= static_cast<int32_t>(TextId(cause))) return words;
    words.header = Loc::getString(LocIds::ID::txt_error_caps);
    words.text = Loc::getString(TextId(cause));
    return words;
}

void Install() { Brisko::Base::ErrorBox::localizedWords = &Localized; }

}  // namespace ErrorBoxTexts
