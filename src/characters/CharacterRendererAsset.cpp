/*
 * Answers lookups on a character's customization data and converts between saved choices and the
 * byte arrays of a ghost record. The two conversions mirror each other: a slot of type t uses byte
 * t - 1, while the result vectors follow the order of customizationSlots. Both skip slots whose
 * type lies outside the usable range and pass them to the same error counter. Nothing here changes
 * the asset; results go back by value or into the caller's buffers.
 */
#include "characters/CharacterRendererAsset.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "data/DataHandler.h"
#include "data/UserData.h"

using Enums::CustomizationPartCategory;
using Enums::CustomizationPartCategoryFlags;

namespace {

// The buffers of a ghost record hold kCustomizationSlotCount entries: a larger count would write past them.
int32_t SlotLimit(int32_t maxCount) { return std::min(maxCount, CharacterRendererAsset::kCustomizationSlotCount); }

void CountSlotError(int32_t& maxErrorsToPrint, int32_t type, size_t index, const std::string& asset) {
    --maxErrorsToPrint;
    if (maxErrorsToPrint <= 0) {
        Log::WriteError("CustomizationSlot value oob " + std::to_string(type) + " at slot index " + std::to_string(index) +
                        " asset " + asset);
    }
}

// Keeps the low 8 bits and reads them as signed, so -128 to 127 survive the trip through a ghost
// record; 200 comes back as -56 and 300 as 44.
int8_t LowByte(int32_t value) { return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)); }

}  // namespace

CharacterRendererAsset::MeshLods CharacterRendererAsset::FindMeshLod(const engine::Mesh* mesh, int32_t& index) const {
    for (size_t i = 0; i < meshLods.size(); ++i) {
        // lod1 is not compared, so a mesh used only as lod1 is not found.
        if (meshLods[i].lod0.get() == mesh) {
            index = static_cast<int32_t>(i);
            return meshLods[i];
        }
    }
    index = -1;
    return MeshLods{};
}

CustomizationPartCategoryFlags CharacterRendererAsset::GetConflictsForCategory(CustomizationPartCategory category) const {
    const int32_t value = static_cast<int32_t>(category);
    // The entry is picked by position and its own category field is not checked, so the table must
    // stay in enum order. Value 0 is refused too, so entry 0 is not read here.
    if (value > 0 && value < static_cast<int32_t>(customizationSlotConflicts.size()))
        return customizationSlotConflicts[static_cast<size_t>(value)].conflicts;
    Log::WriteError("CustomizationPartCategory value oob " + std::to_string(value) + " " + engine::EnumToString(category));
    return CustomizationPartCategoryFlags::None;
}

CustomizationPartCategoryFlags CharacterRendererAsset::GetConflictsForChoice(const CustomizationSlotChoice& choice) const {
    CustomizationPartCategoryFlags all = CustomizationPartCategoryFlags::None;
    for (const BodyPart& part : choice.combineSkinnedMeshes) all = all | GetConflictsForCategory(part.category);
    return all;
}

CharacterRendererAsset::CustomizationSlot CharacterRendererAsset::FindCustomizationSlot(Enums::CustomatizationType slot) const {
    for (const CustomizationSlot& s : customizationSlots)
        if (s.slot == slot) return s;
    return CustomizationSlot{};
}

void CharacterRendererAsset::FillCustomizationChoicesToBytes(int8_t* slotIndexes, int8_t* colorIndexes, int32_t maxCount,
                                                             int32_t maxErrorsToPrint, const UserData* save) const {
    if (save == nullptr) {
        const DataHandler* data = DataHandler::instance();
        // Without a data handler save stays null, and every slot in range is written as 0.
        save = data != nullptr ? data->userData() : nullptr;
    }
    const int32_t limit = SlotLimit(maxCount);
    for (size_t i = 0; i < customizationSlots.size(); ++i) {
        const CustomizationSlot& slot = customizationSlots[i];
        const int32_t type = static_cast<int32_t>(slot.slot);
        if (type < 1 || type > limit) {
            CountSlotError(maxErrorsToPrint, type, i, name());
            continue;
        }
        auto saved = [save](IntValues key) {
            return key != IntValues::None && save != nullptr ? save->getInt(key) : 0;
        };
        // Type 3 fills entry 2; if two slots share a type, the later one wins.
        slotIndexes[type - 1] = LowByte(saved(slot.choiceIndexEquippedSaveValue));
        colorIndexes[type - 1] = LowByte(saved(slot.colorIndexEquippedSaveValue));
    }
}

void CharacterRendererAsset::CustomizationBytesToChoicesArrays(const int8_t* slotIndexes, const int8_t* colorIndexes,
                                                               int32_t maxCount, std::vector<int32_t>& slotChoiceIndexes,
                                                               std::vector<int32_t>& colorChoiceIndexes,
                                                               int32_t maxErrorsToPrint) const {
    // Sizing by slot count drops old contents and keeps index i matched to customizationSlots[i];
    // skipped slots keep this 0.
    slotChoiceIndexes.assign(customizationSlots.size(), 0);
    colorChoiceIndexes.assign(customizationSlots.size(), 0);
    const int32_t limit = SlotLimit(maxCount);
    for (size_t i = 0; i < customizationSlots.size(); ++i) {
        const int32_t type = static_cast<int32_t>(customizationSlots[i].slot);
        if (type < 1 || type > limit) {
            CountSlotError(maxErrorsToPrint, type, i, name());
            continue;
        }
        slotChoiceIndexes[i] = slotIndexes[type - 1];
        colorChoiceIndexes[i] = colorIndexes[type - 1];
    }
}
