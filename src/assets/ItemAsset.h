#pragma once
// An item asset: the configuration of one power-up or skill, keyed by its global type.
#include <memory>
#include <vector>

#include "assets/GlobalType.h"
#include "characters/skills/GameSkill.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the item's tuning values, its skill groups as authored and its server replacement come with
// the configuration assets and the power-ups; the groups are filled in code until then.
class ItemAsset : public engine::ScriptableObject {
public:
    // One group of skills the item starts together.
    struct SkillGroup {
        std::vector<std::shared_ptr<Brisko::Skills::BaseSkill>> Skills;
    };

    Brisko::Base::GLOBALTYPE globalType = Brisko::Base::GLOBALTYPE::None;
    std::vector<SkillGroup> SkillGroups;

    template <class F>
    static void Fields(F& f) {
        f("globalType", &ItemAsset::globalType);
    }
};
