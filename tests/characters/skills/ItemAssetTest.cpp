// Levelable stats, item look-ups and the condition check.
#include <gtest/gtest.h>

#include <memory>

#include "characters/skills/ItemAsset.h"
#include "characters/skills/PowerUps.h"
#include "characters/skills/SkillExecuter.h"
#include "engine/assets/ScriptableObject.h"

namespace {

using Brisko::Base::ITEMACTION;
using Brisko::Base::STATTYPE;
using Brisko::Skills::LevelableFloat;
using Brisko::Skills::LEVELINGTYPE;

// Pins the arithmetic of levelable stats, the look-ups on an item asset and the condition check
// between the skills of a group. Stat builds the numbers for the first two, with the growth rule,
// base value, step and level cap given by the caller. The items are made in memory, with no scene
// or running frames. The condition test needs a live SkillGroupActivation, whose per-skill state
// bytes it sets by hand before asking for the combined bits.
LevelableFloat Stat(LEVELINGTYPE type, float value, float leveling, uint16_t maxLevel) {
    LevelableFloat stat;
    stat.value = value;
    stat.levelingValue = leveling;
    stat.levelingType = type;
    stat.maxLevel = maxLevel;
    return stat;
}

// With base 10 and step 20, Percentage gives 10 x (1 + 0.2 x level), so level 2 is 14; Flat gives
// 10 + 20 x level, so level 2 is 50; Exponential gives 10 + 10 x 1.2^level, so level 2 is 10 +
// 14.4 = 24.4. The level is cut to maxLevel first: Flat with a cap of 2 answers 50 at level 7.
TEST(LevelableFloatTest, GrowsByItsRuleAndStopsAtItsMaximumLevel) {
    struct Case {
        LevelableFloat stat;
        int32_t level;
        float expected;
    };
    const Case cases[] = {
        {Stat(LEVELINGTYPE::Percentage, 10, 20, 5), 0, 10.0f},
        {Stat(LEVELINGTYPE::Percentage, 10, 20, 5), 1, 12.0f},
        {Stat(LEVELINGTYPE::Percentage, 10, 20, 5), 2, 14.0f},
        {Stat(LEVELINGTYPE::Flat, 10, 20, 5), 0, 10.0f},
        {Stat(LEVELINGTYPE::Flat, 10, 20, 5), 1, 30.0f},
        {Stat(LEVELINGTYPE::Flat, 10, 20, 5), 2, 50.0f},
        // Level 0 of an exponential stat is twice its base.
        {Stat(LEVELINGTYPE::Exponential, 10, 20, 5), 0, 20.0f},
        {Stat(LEVELINGTYPE::Exponential, 10, 20, 5), 1, 22.0f},
        {Stat(LEVELINGTYPE::Exponential, 10, 20, 5), 2, 24.4f},
        {Stat(LEVELINGTYPE::Exponential, 10, 0, 5), 4, 20.0f},
        // Above the maximum level the maximum counts.
        {Stat(LEVELINGTYPE::Flat, 10, 20, 2), 7, 50.0f},
        {Stat(LEVELINGTYPE::Percentage, 10, 20, 0), 3, 10.0f},
        {Stat(LEVELINGTYPE::Exponential, 10, 20, 0), 9, 20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.stat.GetValueAtLevel(c.level), c.expected, 1e-4f)
            << static_cast<int>(c.stat.levelingType) << " level " << c.level << " max " << c.stat.maxLevel;
    }
    LevelableFloat run = Stat(LEVELINGTYPE::Flat, 10, 20, 5);
    run.runtimeValueFlat = 5.0f;
    // Level 0 asks for level 1 here: (10 + 5) + 20 = 35.
    EXPECT_FLOAT_EQ(run.GetValueAtNextLevel(0), 35.0f) << "the run-time addition joins the base";
    const LevelableFloat three = Stat(LEVELINGTYPE::Flat, 1, 1, 3);
    // With a cap of 3, only level 2 of the three tried answers true; 1 and 3 do not.
    EXPECT_TRUE(three.AtMaxLevel(2));
    EXPECT_FALSE(three.AtMaxLevel(3));
    EXPECT_FALSE(three.AtMaxLevel(1));
}

TEST(ItemAssetTest, FindsGroupsAndStatsByKind) {
    auto item = engine::ScriptableObject::CreateInstance<ItemAsset>();
    item->SkillGroups.resize(3);
    item->SkillGroups[0].Action = ITEMACTION::OnAttack;
    item->SkillGroups[1].Action = ITEMACTION::OnActivate;
    item->SkillGroups[2].Action = ITEMACTION::OnActivate;
    // The second argument is the index where the search starts, itself included: from 0 it finds
    // group 1, from 2 it finds group 2, and from 3, past the end, it answers -1.
    EXPECT_EQ(item->GetSkillGroupIndex(ITEMACTION::OnActivate, 0), 1);
    EXPECT_EQ(item->GetSkillGroupIndex(ITEMACTION::OnActivate, 2), 2);
    EXPECT_EQ(item->GetSkillGroupIndex(ITEMACTION::OnActivate, 3), -1);
    EXPECT_EQ(item->GetSkillGroupIndex(ITEMACTION::OnDeath, 0), -1);
    EXPECT_EQ(item->GetSkillGroup(ITEMACTION::OnActivate), &item->SkillGroups[1]);
    EXPECT_EQ(item->GetSkillGroup(ITEMACTION::OnDeath), nullptr);

    ItemAssetBase::ItemStat speed;
    speed.statType = STATTYPE::Speed;
    speed.value = Stat(LEVELINGTYPE::Flat, 2, 1, 9);
    item->stats.push_back(speed);
    // 2 + 1 x 3 = 5. A stat the item lacks reads as 0, and GetStatValues answers an entry of type
    // None, so callers need no null check.
    EXPECT_FLOAT_EQ(item->TryGetStatFlatValue(STATTYPE::Speed, 3), 5.0f);
    EXPECT_FLOAT_EQ(item->TryGetStatFlatValue(STATTYPE::Damage, 3), 0.0f);
    EXPECT_EQ(item->GetStatValues(STATTYPE::Damage).statType, STATTYPE::None);

    // GetSkill answers the first skill of the type, only as its own class.
    auto magnet = engine::ScriptableObject::CreateInstance<Brisko::Skills::MagnetSkill>();
    magnet->skillType = Brisko::Base::SKILLTYPE::Magnet;
    item->SkillGroups[1].Skills.push_back(magnet.get());
    EXPECT_EQ(item->SkillGroups[1].GetSkill<Brisko::Skills::MagnetSkill>(Brisko::Base::SKILLTYPE::Magnet), magnet.get());
    // The skill is found by its type but is not a PogostickSkill, so the answer is null and not a
    // wrongly typed pointer.
    EXPECT_EQ(item->SkillGroups[1].GetSkill<Brisko::Skills::PogostickSkill>(Brisko::Base::SKILLTYPE::Magnet), nullptr);
    EXPECT_EQ(item->SkillGroups[1].GetSkill<Brisko::Skills::MagnetSkill>(Brisko::Base::SKILLTYPE::Pogostick), nullptr);
}

TEST(ConditionalCheckTest, ComparesTheConditionBitsOfEarlierSkills) {
    using C = Brisko::Skills::BaseSkill::ConditionalCheck::CompareFunction;
    auto item = engine::ScriptableObject::CreateInstance<ItemAsset>();
    item->SkillGroups.resize(1);
    auto skill = engine::ScriptableObject::CreateInstance<Brisko::Skills::MagnetSkill>();
    // The same skill asset fills all four slots; the state is kept per slot, so the bits set below
    // stay apart.
    for (int i = 0; i < 4; ++i) item->SkillGroups[0].Skills.push_back(skill.get());
    Brisko::Skills::ItemAssetActivations owner(item.get(), nullptr);
    Brisko::Skills::SkillGroupActivation group(&owner, 0);
    struct Case {
        C compare;
        int32_t value;
        bool expected;
    };
    // No condition bit is set yet, so the value compared is 0: 0 < 1 makes Less true, 0 > 0 makes
    // Greater false. Always ignores the value, and Never and Disabled answer false.
    const Case noBits[] = {
        {C::Equal, 0, true},  {C::Always, 7, true},   {C::Never, 0, false}, {C::Disabled, 0, false},
        {C::Less, 1, true},   {C::Greater, 0, false}, {C::NotEqual, 0, false},
    };
    for (const Case& c : noBits) {
        Brisko::Skills::BaseSkill::ConditionalCheck check{c.compare, 4, c.value};
        EXPECT_EQ(check.Check(group, 3), c.expected) << static_cast<int>(c.compare);
    }
    // Bits of skills 0 and 2; only the first min(maxDepth, skillIndex) skills count.
    group.StateByte(0) |= Brisko::Skills::SkillGroupActivationBase::BitConditional;
    group.StateByte(2) |= Brisko::Skills::SkillGroupActivationBase::BitConditional;
    // Slot n adds 1 << n: slots 0 and 2 give 1 + 4 = 5. With a depth of 2, or seen from skill 2,
    // only slots 0 and 1 count, which leaves 1.
    EXPECT_EQ(group.GetConditionals(3, 4), 5);
    EXPECT_EQ(group.GetConditionals(3, 2), 1);
    EXPECT_EQ(group.GetConditionals(2, 4), 1);
    const Brisko::Skills::BaseSkill::ConditionalCheck unknown{static_cast<C>(42), 4, 0};
    // A compare value outside the enum answers false, so the condition fails.
    EXPECT_FALSE(unknown.Check(group, 3));
}

}  // namespace
