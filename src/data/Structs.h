#pragma once
// Small value records shared by the economy: a reward or a price.
#include <cstdint>

#include "assets/GlobalType.h"

namespace Structs {

// A reward or a price: what (a currency, a chest, an unlockable item) and how much (for an unlock, the
// item's number).
struct Value {
    Brisko::Base::GLOBALTYPE Type = Brisko::Base::GLOBALTYPE::None;
    int32_t Amount = 0;

    bool operator==(const Value&) const = default;

    template <class F>
    static void Fields(F& f) {
        f("Type", &Value::Type)("Amount", &Value::Amount);
    }
};

}  // namespace Structs
