#pragma once
// The chest asset: the chests (which reward types are chests, and whether they open on the spot).
#include <vector>

#include "assets/GlobalType.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the currency tiers, the chests' images and rewards, the roll and the revenue tables come
// with the chests.
class CurrenciesAsset : public engine::ScriptableObject {
public:
    struct Chest {
        Brisko::Base::GLOBALTYPE ChestType = Brisko::Base::GLOBALTYPE::None;
        bool OpensInstantly = false;

        template <class F>
        static void Fields(F& f) {
            f("ChestType", &Chest::ChestType)("OpensInstantly", &Chest::OpensInstantly);
        }
    };

    std::vector<Chest> Chests;

    template <class F>
    static void Fields(F& f) {
        f("Chests", &CurrenciesAsset::Chests);
    }

    // A chest of the asset has that type.
    bool IsChest(Brisko::Base::GLOBALTYPE type) const {
        for (const Chest& chest : Chests)
            if (chest.ChestType == type) return true;
        return false;
    }
};
