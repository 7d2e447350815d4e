#pragma once
// Values the publisher SDK's player tools read.
#include <cstdint>

// TODO(stub): the publisher SDK's player tools; only the language index the boot stores is here.
class PlayerTools {
public:
    // The 1-based index of the loaded language.
    static inline int32_t LanguageIndex = 0;
};
