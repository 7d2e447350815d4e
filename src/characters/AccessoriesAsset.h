#pragma once
// One record per accessory (accessory a at a - 1): name, image, unlock flag, unlock type and price, and
// the flags of what it lets the runner do and how it changes the character's look. Accessory None never
// reads the table; an accessory outside the table (a damaged save) logs "Accessory out of range <n>" and
// reads as an empty record. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ResLoadImages.h"
#include "characters/CharacterEnums.h"
#include "data/ConfigEnums.h"
#include "data/IntValueFlag.h"
#include "engine/assets/ScriptableObject.h"

namespace engine {
class Sprite;
}

class AccessoriesAsset : public engine::ScriptableObject {
public:
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;

    struct Accessory {
        Enums::AccessoryType AccessoryType = Enums::AccessoryType::None;
        std::string AccessoryName;
        ResLoadImages::Images AccesoryImage = ResLoadImages::Images::None;  // spelled so
        IntValueFlag UnlockSaveValue = IntValueFlag::None;
        Enums::UnlockType UnlockType = Enums::UnlockType::None;
        int32_t UnlockPrice = 0;
        Enums::AccessoryMechanicFlags AccessoryMechanics = Enums::AccessoryMechanicFlags::None;
        Enums::AccessoryAppearanceFlags AppearanceFlags = Enums::AccessoryAppearanceFlags::None;

        template <class F>
        static void Fields(F& f) {
            using S = Accessory;
            f("AccessoryType", &S::AccessoryType)("AccessoryName", &S::AccessoryName)("AccesoryImage", &S::AccesoryImage)(
                "UnlockSaveValue", &S::UnlockSaveValue)("UnlockType", &S::UnlockType)("UnlockPrice", &S::UnlockPrice)(
                "AccessoryMechanics", &S::AccessoryMechanics)("AppearanceFlags", &S::AppearanceFlags);
        }
    };

    std::vector<Accessory> Accessories;

    template <class F>
    static void Fields(F& f) {
        f("Accessories", &AccessoriesAsset::Accessories);
    }

    // The record of a in place; an empty record for None and outside the table (the latter logged).
    const Accessory& Record(Enums::AccessoryType a) const;

    // For None logs "Invalid accessoryType" and answers None.
    IntValueFlag GetAccessoryUnlockSaveValue(Enums::AccessoryType a) const;
    Enums::UnlockType GetAccessoryUnlockType(Enums::AccessoryType a) const { return Record(a).UnlockType; }
    std::string GetAccessoryName(Enums::AccessoryType a) const { return Record(a).AccessoryName; }
    int32_t GetAccessoryUnlockPrice(Enums::AccessoryType a) const { return Record(a).UnlockPrice; }
    // The image loaded synchronously; nullptr for None.
    engine::Sprite* GetAccessoryImage(Enums::AccessoryType a) const;
    // Every bit of mechanic is set (so None asks nothing and is true); false for accessory None.
    bool HasAccessoryThisMechanic(Enums::AccessoryType a, Enums::AccessoryMechanicFlags mechanic) const;
    // Every bit of flag is set; false for accessory None.
    bool HasAppearanceFlag(Enums::AccessoryType a, Enums::AccessoryAppearanceFlags flag) const;
};
