// The global content identifier: its numbering and names are stored data.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/GlobalType.h"
#include "engine/serialize/EnumNames.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GLOBALTYPE_FLAG;
using Brisko::Base::GlobalTypeGroup;

// Samples the values on both sides of each gap in both directions, then walks the full list of
// names to prove that nothing is missing, doubled or placed in a gap. Renumbering or renaming a
// value breaks this test, as it would break data already stored.
TEST(GlobalTypeTest, NumberingHasItsGapsAndNamesAreFileNames) {
    struct Case {
        GLOBALTYPE type;
        int number;
        const char* name;
    };
    // The rows sit mostly at the ends of runs, where a shift would show: 43 is the last before the
    // first gap, 99 the first after it, 113 and 128 enclose the second.
    const Case cases[] = {
        {GLOBALTYPE::None, 0, "None"},
        {GLOBALTYPE::MainCharacter, 1, "MainCharacter"},
        {GLOBALTYPE::CameraReturnTrigger, 14, "CameraReturnTrigger"},
        {GLOBALTYPE::StuntTrigger, 29, "StuntTrigger"},
        {GLOBALTYPE::Multiplayer_FinishLine, 43, "Multiplayer_FinishLine"},
        {GLOBALTYPE::Skill_SuperPowers, 99, "Skill_SuperPowers"},
        {GLOBALTYPE::Skill_Pogostick, 104, "Skill_Pogostick"},
        {GLOBALTYPE::SpawningAreaMassEmpty, 113, "SpawningAreaMassEmpty"},
        {GLOBALTYPE::Currency_EventCustomize, 128, "Currency_EventCustomize"},
        {GLOBALTYPE::Reward_UnlockAllCharacters, 149, "Reward_UnlockAllCharacters"},
        {GLOBALTYPE::Currency_Coins, 150, "Currency_Coins"},
        {GLOBALTYPE::Reward_UnlockPowerUp, 162, "Reward_UnlockPowerUp"},
        {GLOBALTYPE::CharacterObject_Antenna, 163, "CharacterObject_Antenna"},
        {GLOBALTYPE::CharacterObject_GunParent, 174, "CharacterObject_GunParent"},
        {GLOBALTYPE::COUNT, 175, "COUNT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.number) << c.name;
        EXPECT_EQ(engine::EnumToString(c.type), c.name);
        // Starts as None, so a parser that reports success without writing a result is caught in
        // every row but the first.
        GLOBALTYPE parsed = GLOBALTYPE::None;
        EXPECT_TRUE(engine::TryParseEnum(c.name, parsed));
        EXPECT_EQ(parsed, c.type);
    }

    // 107 named values, all distinct, none in 44..98 or 114..127.
    std::set<int> numbers;
    // Sets drop duplicates, so their sizes count distinct entries. Two names sharing one number
    // would leave 107 names but only 106 numbers.
    std::set<std::string> names;
    for (const auto& entry : EnumNames(GLOBALTYPE{})) {
        numbers.insert(static_cast<int>(entry.value));
        names.insert(std::string(entry.name));
    }
    EXPECT_EQ(numbers.size(), 107u);
    EXPECT_EQ(names.size(), 107u);
    // The first, a middle and the last number of both gaps.
    for (int gap : {44, 50, 98, 114, 120, 127}) {
        EXPECT_EQ(numbers.count(gap), 0u) << gap;
        // A number in a gap names nothing: it prints as its number.
        EXPECT_EQ(engine::EnumToString(static_cast<GLOBALTYPE>(gap)), std::to_string(gap));
    }
    for (int n = 0; n <= 175; ++n) {
        // The runs hold 44, 15 and 48 numbers, 107 together with None and COUNT included. As the
        // set also has 107 entries, nothing can lie outside 0 to 175.
        const bool assigned = n <= 43 || (n >= 99 && n <= 113) || n >= 128;
        // Compares two yes-or-no answers, so it fails for a named number inside a gap as well as
        // for a missing one outside.
        EXPECT_EQ(numbers.count(n) == 1, assigned) << n;
    }
    // Pins the type to two bytes, the width a stored value takes.
    EXPECT_EQ(sizeof(GLOBALTYPE), 2u);
}

// The eleven group names include COUNT. The flags are checked one by one as numbers and names,
// then in combination.
TEST(GlobalTypeTest, GroupsAndFlagBits) {
    EXPECT_EQ(static_cast<int>(GlobalTypeGroup::LevelLayout), 9);
    EXPECT_EQ(engine::EnumToString(GlobalTypeGroup::COUNT), "COUNT");
    EXPECT_EQ(EnumNames(GlobalTypeGroup{}).size(), 11u);
    struct Flag {
        GLOBALTYPE_FLAG flag;
        int bits;
        const char* name;
    };
    // Apart from Nothing each flag is a single bit. The list goes from 0 to 2, so no flag with the
    // value 1 is expected, and 256 needs an underlying type wider than one byte.
    for (const Flag& f : {Flag{GLOBALTYPE_FLAG::Nothing, 0, "Nothing"}, Flag{GLOBALTYPE_FLAG::Skill, 2, "Skill"},
                          Flag{GLOBALTYPE_FLAG::Water, 4, "Water"}, Flag{GLOBALTYPE_FLAG::Enemy, 8, "Enemy"},
                          Flag{GLOBALTYPE_FLAG::Object, 16, "Object"}, Flag{GLOBALTYPE_FLAG::Boss, 32, "Boss"},
                          Flag{GLOBALTYPE_FLAG::Obstacle, 64, "Obstacle"}, Flag{GLOBALTYPE_FLAG::Editing, 128, "Editing"},
                          Flag{GLOBALTYPE_FLAG::IgnoreSliceBuilder, 256, "IgnoreSliceBuilder"}}) {
        EXPECT_EQ(static_cast<int>(f.flag), f.bits);
        EXPECT_EQ(engine::EnumToString(f.flag), f.name);
    }
    // Skill and Object give 2 + 16 = 18.
    const GLOBALTYPE_FLAG word = GLOBALTYPE_FLAG::Skill | GLOBALTYPE_FLAG::Object;
    EXPECT_TRUE(HasAllFlags(word, GLOBALTYPE_FLAG::Skill));
    EXPECT_TRUE(HasAllFlags(word, GLOBALTYPE_FLAG::Skill | GLOBALTYPE_FLAG::Object));
    // Asks for 2 + 4 = 6, of which 18 holds only the 2. One shared bit is not enough, all
    // requested bits must be present.
    EXPECT_FALSE(HasAllFlags(word, GLOBALTYPE_FLAG::Skill | GLOBALTYPE_FLAG::Water));
    // Nothing asks for no bits, so the answer is true for whatever word is tested.
    EXPECT_TRUE(HasAllFlags(word, GLOBALTYPE_FLAG::Nothing));
}

}  // namespace
