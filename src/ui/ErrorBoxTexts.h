#pragma once
// The error box's words in the player's language: the localized header and the text of each cause
// (core/ErrorBox.h). The translations table installs them when it is built; a cause whose text the table
// lacks keeps its English words.
#include "core/ErrorBox.h"
#include "ui/LocID.h"

namespace ErrorBoxTexts {

// The string id of a cause's text.
LocIds::ID TextId(Brisko::Base::ErrorCause cause);
// The header and text of `cause` from the loaded language (empty texts while no table is loaded).
Brisko::Base::ErrorBox::Words Localized(Brisko::Base::ErrorCause cause);
// Makes the error box ask for Localized.
void Install();

}  // namespace ErrorBoxTexts
