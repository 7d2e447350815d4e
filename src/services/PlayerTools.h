#pragma once
// Values the publisher SDK's player tools read.
#include <cstdint>

// TODO(stub): the publisher SDK's player tools; only the language index the boot stores is here.
class PlayerTools {
public:
    // The 1-based index of the language chosen at boot (11 until the boot sets it).
    static inline int32_t LanguageIndex = 11;
};
