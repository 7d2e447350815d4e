/*
 * Answers lookups in an item's stats and skill groups by linear search in list order, so the first
 * of several matching entries wins and the order in the asset matters.
 */
#include "characters/skills/ItemAsset.h"

ItemAssetBase::ItemStat ItemAssetBase::GetStatValues(Brisko::Base::STATTYPE statType) const {
    for (const ItemStat& stat : stats)
        if (stat.statType == statType) return stat;
    ItemStat none;
    none.value.levelingType = Brisko::Skills::LEVELINGTYPE::Percentage;
    return none;
}

float ItemAssetBase::TryGetStatFlatValue(Brisko::Base::STATTYPE statType, int32_t level) const {
    for (const ItemStat& stat : stats)
        if (stat.statType == statType) return stat.value.GetValueAtLevel(level);
    return 0.0f;
}

int32_t ItemAssetBase::GetSkillGroupIndex(Brisko::Base::ITEMACTION actionType, int32_t startIndex) const {
    // A negative start would wrap to a huge size_t and skip the loop, so it counts as 0.
    if (startIndex < 0) startIndex = 0;
    for (size_t i = static_cast<size_t>(startIndex); i < SkillGroups.size(); ++i)
        if (SkillGroups[i].Action == actionType) return static_cast<int32_t>(i);
    return -1;
}

const Brisko::Skills::SkillGroup* ItemAssetBase::GetSkillGroup(Brisko::Base::ITEMACTION actionType) const {
    const int32_t index = GetSkillGroupIndex(actionType, 0);
    // Points into SkillGroups, so it is valid only until that vector changes.
    return index >= 0 ? &SkillGroups[static_cast<size_t>(index)] : nullptr;
}
