#pragma once
// Item assets ("XFiles/Items/" + global type name + ".asset"): an item's stats and its skill groups. The
// asset loader loads one per global type at boot (ResLoad::FindItemAsset). A group's skills are skill
// assets named by path ("XFiles/Skills/Magnet.asset"), shared by every item and activation that names them.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "characters/skills/BaseSkill.h"
#include "characters/skills/LevelableFloat.h"
#include "characters/skills/SkillEnums.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "ui/LocID.h"

namespace Brisko::Skills {

// One group of skills that an item action starts; the skills run in list order.
class SkillGroup {
public:
    enum class SkillGroupFlags : uint8_t {
        None = 0,
        // A new start of this group restarts its earlier activation instead of making another.
        KeepEarlierSkillGroupActivation = 2,
        // Declared; not acted on.
        NoCleanupOnGroupEnd = 4,
        MAX = 128,
    };

    Brisko::Base::ITEMACTION Action = Brisko::Base::ITEMACTION::None;
    int32_t GlobalTypeFlags = -1;
    SkillData requiredSkillData = SkillData::None;
    SkillGroupFlags skillGroupFlags = SkillGroupFlags::None;
    uint8_t allowedTriggerGroups = 0;
    std::vector<engine::Ptr<BaseSkill>> Skills;
    std::string description;

    template <class F>
    static void Fields(F& f) {
        f("Action", &SkillGroup::Action)("GlobalTypeFlags", &SkillGroup::GlobalTypeFlags)(
            "requiredSkillData", &SkillGroup::requiredSkillData)("skillGroupFlags", &SkillGroup::skillGroupFlags)(
            "allowedTriggerGroups", &SkillGroup::allowedTriggerGroups)("Skills", &SkillGroup::Skills)(
            "description", &SkillGroup::description);
    }

    bool HasFlag(SkillGroupFlags flag) const {
        return (static_cast<uint8_t>(skillGroupFlags) & static_cast<uint8_t>(flag)) != 0;
    }

    // The first skill of that type as a T; none when no skill has the type or the one that has it is of
    // another class (a data error).
    template <class T>
    T* GetSkill(Brisko::Base::SKILLTYPE type) const {
        for (const engine::Ptr<BaseSkill>& skill : Skills) {
            BaseSkill* s = skill.get();
            if (s != nullptr && s->skillType == type) return dynamic_cast<T*>(s);
        }
        return nullptr;
    }
};

inline engine::EnumTable<SkillGroup::SkillGroupFlags> EnumNames(SkillGroup::SkillGroupFlags) {
    using G = SkillGroup::SkillGroupFlags;
    static constexpr engine::EnumEntry<G> kNames[] = {
        {"None", G::None},
        {"KeepEarlierSkillGroupActivation", G::KeepEarlierSkillGroupActivation},
        {"NoCleanupOnGroupEnd", G::NoCleanupOnGroupEnd},
        {"MAX", G::MAX},
    };
    return kNames;
}

}  // namespace Brisko::Skills

class ItemAssetBase : public engine::ScriptableObject {
public:
    struct ItemStat {
        Brisko::Base::STATTYPE statType = Brisko::Base::STATTYPE::None;
        Brisko::Skills::LevelableFloat value;
        Brisko::Skills::ModifyStatAction modifyStatAction = Brisko::Skills::ModifyStatAction::Increment;

        template <class F>
        static void Fields(F& f) {
            f("statType", &ItemStat::statType)("value", &ItemStat::value)("modifyStatAction", &ItemStat::modifyStatAction);
        }
    };

    std::vector<ItemStat> stats;
    std::vector<Brisko::Skills::SkillGroup> SkillGroups;
    Brisko::Base::GLOBALTYPE globalType = Brisko::Base::GLOBALTYPE::None;
    LocIds::ID itemName = LocIds::ID::loc_none;
    LocIds::ID itemDescription = LocIds::ID::loc_none;
    // Skill types that stay enabled when skills are toggled by a stat collector.
    std::vector<Brisko::Base::SKILLTYPE> alwaysEnabledSkills;

    template <class F>
    static void Fields(F& f) {
        f("stats", &ItemAssetBase::stats)("SkillGroups", &ItemAssetBase::SkillGroups)("globalType", &ItemAssetBase::globalType)(
            "itemName", &ItemAssetBase::itemName)("itemDescription", &ItemAssetBase::itemDescription)(
            "alwaysEnabledSkills", &ItemAssetBase::alwaysEnabledSkills);
    }

    // The first stat of that type; a record of zeros when there is none.
    ItemStat GetStatValues(Brisko::Base::STATTYPE statType) const;
    // GetValueAtLevel(level) of the first stat of that type; 0 when there is none.
    float TryGetStatFlatValue(Brisko::Base::STATTYPE statType, int32_t level) const;
    // The first group index at or after startIndex with that action; -1 when none.
    int32_t GetSkillGroupIndex(Brisko::Base::ITEMACTION actionType, int32_t startIndex) const;
    // The first group with that action, or none.
    const Brisko::Skills::SkillGroup* GetSkillGroup(Brisko::Base::ITEMACTION actionType) const;
};

class ItemAsset : public ItemAssetBase {
public:
    struct ItemStatExtended {
        template <class F>
        static void Fields(F&) {}
    };
    std::vector<ItemStatExtended> StatsExtended;
    std::string txtName;

    template <class F>
    static void Fields(F& f) {
        ItemAssetBase::Fields(f);
        f("StatsExtended", &ItemAsset::StatsExtended)("txtName", &ItemAsset::txtName);
    }
};
