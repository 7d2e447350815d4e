#pragma once
// The localized strings by numeric id.
#include "ui/LocID.h"

// TODO(stub): the translations table, the language columns, the server overrides and getString.
class Loc {
public:
    using ID = LocIds::ID;
};
