#pragma once
// An item asset: the configuration of one power-up or skill, keyed by its global type.
#include "assets/GlobalType.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the item's tuning values and its server replacement come with the configuration assets.
class ItemAsset : public engine::ScriptableObject {
public:
    Brisko::Base::GLOBALTYPE globalType = Brisko::Base::GLOBALTYPE::None;

    template <class F>
    static void Fields(F& f) {
        f("globalType", &ItemAsset::globalType);
    }
};
