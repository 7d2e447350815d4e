/*
 * Answers questions about an accessory by way of Record, which turns the accessory value into a
 * table row and falls back to one shared empty record. The three getters after it give None an
 * answer of their own before they read a field of the row. Nothing here changes the table.
 */
#include "characters/AccessoriesAsset.h"

#include <string>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"

using Enums::AccessoryType;

namespace {

const AccessoriesAsset::Accessory kNoAccessory{};

}  // namespace

const AccessoriesAsset::Accessory& AccessoriesAsset::Record(AccessoryType a) const {
    if (a == AccessoryType::None) return kNoAccessory;
    // With 3 rows the values 1 to 3 read rows 0 to 2; value 4 gives index 3, which is logged and
    // reads as empty.
    const int32_t index = static_cast<int32_t>(a) - 1;
    if (index < 0 || index >= static_cast<int32_t>(Accessories.size())) {
        Log::WriteError("Accessory out of range " + std::to_string(static_cast<int32_t>(a)));
        return kNoAccessory;
    }
    return Accessories[static_cast<size_t>(index)];
}

AccessoriesAsset::IntValueFlag AccessoriesAsset::GetAccessoryUnlockSaveValue(AccessoryType a) const {
    if (a == AccessoryType::None) {
        Log::WriteError("Invalid accessoryType");
        return IntValueFlag::None;
    }
    return Record(a).UnlockSaveValue;
}

engine::Sprite* AccessoriesAsset::GetAccessoryImage(AccessoryType a) const {
    if (a == AccessoryType::None) return nullptr;
    return ResLoad::GetImage(Record(a).AccesoryImage);
}

bool AccessoriesAsset::HasAccessoryThisMechanic(AccessoryType a, Enums::AccessoryMechanicFlags mechanic) const {
    if (a == AccessoryType::None) return false;
    return Gval::accessoryMechanicCheck(static_cast<int32_t>(mechanic), static_cast<int32_t>(Record(a).AccessoryMechanics));
}

bool AccessoriesAsset::HasAppearanceFlag(AccessoryType a, Enums::AccessoryAppearanceFlags flag) const {
    if (a == AccessoryType::None) return false;
    const int32_t bits = static_cast<int32_t>(flag);
    // Compared with bits rather than with zero, so a combined flag needs all its bits: asking 6 of
    // a record holding 2 is false.
    return (static_cast<int32_t>(Record(a).AppearanceFlags) & bits) == bits;
}
