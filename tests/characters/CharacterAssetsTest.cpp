// The character, accessory and renderer records and their look-ups on small hand-made assets: copies
// and their stunts, stunt levels and prices, unlock prices, names, accessory flags, the ghost-record
// bytes, and records read outside their tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/CharacterRendererAsset.h"
#include "characters/CharacterTestFixture.h"
#include "data/UserData.h"

namespace characters_test {
namespace {

using Enums::AccessoryAppearanceFlags;
using Enums::AccessoryMechanicFlags;
using Enums::AccessoryType;
using Enums::Character;
using Enums::StuntType;
using Brisko::UserDataHandling::IntValues;

// Each pair in `levels` is {price, score}, and its position in the list is the stunt level. The
// type goes into both the stunt and its level table, so the two always agree in these tests.
CharacterInfoAsset::Stunt MakeStunt(StuntType type, IntValues save, std::vector<std::pair<int32_t, int32_t>> levels) {
    CharacterInfoAsset::Stunt stunt;
    stunt.StuntType = type;
    stunt.StuntSaveValue = save;
    stunt.StuntLevels.StuntType = type;
    for (const auto& [price, score] : levels) stunt.StuntLevels.stuntLevels.push_back({price, score});
    return stunt;
}

// Rebuilds both tables before each test, so a test may resize or edit them freely. A character's
// row is its value minus one: Tibbo (1) sits in row 0 and Robokid (3) in row 2, which leaves 0 and
// 4 just outside the table.
class CharacterAssetsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        characters_ = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
        // Tibbo (1) with two stunts; Vesla (2) copies Tibbo but keeps a list of its own; Robokid (3) plain.
        characters_->Characters.resize(3);
        auto& tibbo = characters_->Characters[0];
        tibbo.Character = Character::Tibbo;
        // Without a name key the character's name falls back to the player's nickname, which a
        // later test relies on.
        tibbo.CharacterName = Loc::ID::loc_none;
        // Tibbo's two stunts use their own save slots and prices, so an answer shows which stunt
        // it was read from.
        tibbo.Stunts = {MakeStunt(StuntType::Tibbo_1, IntValues::Stunt_1_Level, {{100, 0}, {200, 10}, {300, 20}}),
                        MakeStunt(StuntType::Tibbo_2, IntValues::Stunt_2_Level, {{150, 0}, {250, 15}})};
        auto& vesla = characters_->Characters[1];
        vesla.Character = Character::Vesla;
        vesla.CopyValuesFrom = Character::Tibbo;
        // The slot, price and score differ from Tibbo's for the same stunt type, so each look-up
        // reveals whether it read Vesla's own list or the copied one. Tibbo_2 is left out on
        // purpose: finding it for Vesla proves the copy was followed.
        vesla.Stunts = {MakeStunt(StuntType::Tibbo_1, IntValues::Stunt_4_Level, {{900, 0}, {901, 99}})};
        characters_->Characters[2].Character = Character::Robokid;

        accessories_ = engine::ScriptableObject::CreateInstance<AccessoriesAsset>();
        accessories_->Accessories.resize(2);
        accessories_->Accessories[0].AccessoryType = AccessoryType::Cape;
        accessories_->Accessories[0].AccessoryName = "Cape";
        accessories_->Accessories[0].AccessoryMechanics = AccessoryMechanicFlags::Glide;
        accessories_->Accessories[0].AppearanceFlags = AccessoryAppearanceFlags::HideAntenna;
        // The helmet gets neither a name nor a mechanic, so it stands for a real accessory whose
        // fields are at their defaults.
        accessories_->Accessories[1].AccessoryType = AccessoryType::Light_Helmet;
        // Two flags are joined through their integer values, so that a test for one bit must
        // succeed while another bit is set too.
        accessories_->Accessories[1].AppearanceFlags = static_cast<AccessoryAppearanceFlags>(
            static_cast<int32_t>(AccessoryAppearanceFlags::HideAntenna) | static_cast<int32_t>(AccessoryAppearanceFlags::HideHeadAccessory));
    }

    std::shared_ptr<CharacterInfoAsset> characters_;
    std::shared_ptr<AccessoriesAsset> accessories_;
};

// Two groups of look-ups treat a copied character differently. Changing one of them to follow, or
// to stop following, `CopyValuesFrom` would break the expectations below.
TEST_F(CharacterAssetsTest, ACopyTakesTheStuntsOfItsSourceWhereCopiesAreResolvedAndItsOwnListElsewhere) {
    const CharacterInfoAsset& c = *characters_;
    // Resolved: the list, one stunt and its score come from Tibbo.
    ASSERT_EQ(c.GetCharacterStunts(Character::Vesla).size(), 2u);
    // Compares addresses, not contents: the look-up must hand out Tibbo's list itself by
    // reference.
    EXPECT_EQ(&c.GetCharacterStunts(Character::Vesla), &c.GetCharacterStunts(Character::Tibbo));
    EXPECT_EQ(c.GetCharacterStunt(Character::Vesla, StuntType::Tibbo_2).StuntSaveValue, IntValues::Stunt_2_Level);
    // Level 1 of Tibbo's list scores 10; Vesla's own list would have given 99.
    EXPECT_EQ(c.GetCharacterStuntScore(Character::Vesla, StuntType::Tibbo_1, 1), 10);
    // Not resolved: the save slot and the upgrade price are read from Vesla's own list.
    EXPECT_EQ(c.GetCharactersStuntLevelSaveValue(Character::Vesla, StuntType::Tibbo_1), IntValues::Stunt_4_Level);
    // Level 0 of Vesla's own list costs 900, where Tibbo's costs 100.
    EXPECT_EQ(c.GetCharacterStuntNextLevelUpgradePrice(Character::Vesla, StuntType::Tibbo_1, 0), 900);
    // Vesla's own list has no Tibbo_2, so the unresolved look-ups answer None and -1, although the
    // resolved look-up above finds that same stunt.
    EXPECT_EQ(c.GetCharactersStuntLevelSaveValue(Character::Vesla, StuntType::Tibbo_2), IntValues::None);
    EXPECT_EQ(c.GetCharacterStuntNextLevelUpgradePrice(Character::Vesla, StuntType::Tibbo_2, 0), -1);
    EXPECT_TRUE(c.IsCopy(Character::Vesla));
    EXPECT_FALSE(c.IsCopy(Character::Tibbo));
    // A stunt the character lacks: an all-zero record.
    EXPECT_EQ(c.GetCharacterStunt(Character::Robokid, StuntType::Tibbo_1).StuntType, StuntType::None);
}

// Score and price are read from the same row but have different lower limits. For Tibbo_1, level 0
// costs 100 yet scores -1 although the row stores 0, and level 2 gives 300 and 20 from the last
// row.
TEST_F(CharacterAssetsTest, StuntScoresAndPricesAtTheEdgesOfTheLevelTable) {
    const CharacterInfoAsset& c = *characters_;
    struct Case {
        int32_t level;
        int32_t score;
        int32_t price;
    };
    // Three levels: level 0 has no score; the last index has a price; one beyond has neither.
    for (const Case& k : {Case{-1, -1, -1}, Case{0, -1, 100}, Case{1, 10, 200}, Case{2, 20, 300}, Case{3, -1, -1}, Case{50, -1, -1}}) {
        SCOPED_TRACE(k.level);
        EXPECT_EQ(c.GetCharacterStuntScore(Character::Tibbo, StuntType::Tibbo_1, k.level), k.score);
        EXPECT_EQ(c.GetCharacterStuntNextLevelUpgradePrice(Character::Tibbo, StuntType::Tibbo_1, k.level), k.price);
    }
    // A stunt type missing from the character's list gives the same -1 as a level outside the
    // table.
    EXPECT_EQ(c.GetCharacterStuntScore(Character::Tibbo, StuntType::Zoz_1, 1), -1);
}

// An override of -1 means no override, while 0 is a real price that makes coin unlocks free. With
// 250, Tibbo and Robokid cost 250 while Vesla stays at 12.
TEST_F(CharacterAssetsTest, UnlockPricesFollowTheOverridePriceExceptForMissionUnlocks) {
    auto& unlocks = tuning_->characterUnlocks;
    unlocks.unlockValues.resize(3);
    unlocks.unlockValues[0].UnlockType = Enums::UnlockType::Coins;
    unlocks.unlockValues[0].UnlockPrice = 5000;
    unlocks.unlockValues[1].UnlockType = Enums::UnlockType::CompleteMissions;
    unlocks.unlockValues[1].UnlockPrice = 7000;
    // Mission unlocks answer this runtime value. The 7000 set above differs from it so that
    // reading the wrong field would show.
    unlocks.unlockValues[1].UnlockPriceRuntime = 12;
    unlocks.unlockValues[2].UnlockType = Enums::UnlockType::Coins;
    unlocks.unlockValues[2].UnlockPrice = 9000;
    struct Case {
        int32_t overridePrice;
        std::array<int32_t, 3> prices;
    };
    for (const Case& k : {Case{-1, {5000, 12, 9000}}, Case{0, {0, 12, 0}}, Case{250, {250, 12, 250}}}) {
        SCOPED_TRACE(k.overridePrice);
        unlocks.allCharacterOverridePrice = k.overridePrice;
        EXPECT_EQ(characters_->GetCharacterUnlockPrice(Character::Tibbo), k.prices[0]);
        EXPECT_EQ(characters_->GetCharacterUnlockPrice(Character::Vesla), k.prices[1]);
        EXPECT_EQ(characters_->GetCharacterUnlockPrice(Character::Robokid), k.prices[2]);
    }
    EXPECT_EQ(characters_->GetCharacterUnlockType(Character::Vesla), Enums::UnlockType::CompleteMissions);
    // A character beyond the unlock table: logged, 0.
    characters_->Characters.resize(5);
    // The character table now has five rows but the unlock table still has three, so the miss is
    // in the unlock table. The override is still 250 from the last pass of the loop, yet the
    // answer is 0: a missing entry wins over the override.
    EXPECT_EQ(characters_->GetCharacterUnlockPrice(static_cast<Character>(5)), 0);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Character unlock entry out of range 5"));
}

TEST_F(CharacterAssetsTest, ANamelessCharacterIsCalledByThePlayersNickname) {
    // No name key: the nickname (empty without a player), never a translation look-up of key 0.
    EXPECT_EQ(characters_->GetCharacterName(Character::Tibbo), "");
    // A failed translation look-up would show up here as a logged error.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(CharacterAssetsTest, AccessoryFlagsAndMechanics) {
    const AccessoriesAsset& a = *accessories_;
    for (AccessoryAppearanceFlags flag : {AccessoryAppearanceFlags::HideAntenna, AccessoryAppearanceFlags::RemoveEyes,
                                          AccessoryAppearanceFlags::None}) {
        // No accessory is worn, so the answer is false even when no bits are asked for; the type
        // is checked before the bits.
        EXPECT_FALSE(a.HasAppearanceFlag(AccessoryType::None, flag));
    }
    // Every bit asked for must be set; no bits asked for is true for any real accessory.
    EXPECT_TRUE(a.HasAppearanceFlag(AccessoryType::Cape, AccessoryAppearanceFlags::HideAntenna));
    EXPECT_FALSE(a.HasAppearanceFlag(AccessoryType::Cape, AccessoryAppearanceFlags::HideHeadAccessory));
    EXPECT_TRUE(a.HasAppearanceFlag(AccessoryType::Light_Helmet, AccessoryAppearanceFlags::HideHeadAccessory));
    EXPECT_TRUE(a.HasAccessoryThisMechanic(AccessoryType::Cape, AccessoryMechanicFlags::None));
    // The helmet has no mechanic at all, but asking for no bits is still met.
    EXPECT_TRUE(a.HasAccessoryThisMechanic(AccessoryType::Light_Helmet, AccessoryMechanicFlags::None));
    EXPECT_FALSE(a.HasAccessoryThisMechanic(AccessoryType::None, AccessoryMechanicFlags::None));
    EXPECT_TRUE(a.HasAccessoryThisMechanic(AccessoryType::Cape, AccessoryMechanicFlags::Glide));
    EXPECT_FALSE(a.HasAccessoryThisMechanic(AccessoryType::Light_Helmet, AccessoryMechanicFlags::Glide));
    // None never reads the table: neutral answers, and only the save flag's read is logged.
    EXPECT_EQ(a.GetAccessoryName(AccessoryType::None), "");
    EXPECT_EQ(a.GetAccessoryUnlockPrice(AccessoryType::None), 0);
    // This count must be taken before the save value is read below, because that read logs an
    // error.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    EXPECT_EQ(a.GetAccessoryUnlockSaveValue(AccessoryType::None), AccessoriesAsset::IntValueFlag::None);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Invalid accessoryType"));
}

TEST_F(CharacterAssetsTest, RecordsOutsideTheirTablesAreLoggedAndReadAsEmpty) {
    // A damaged save or a ghost record from another version names a character or an accessory the tables
    // do not have: every look-up answers its neutral value.
    for (int32_t value : {0, 4, 99, -3}) {
        // The values cover None, the first one past the three rows, one far beyond and a negative
        // one.
        SCOPED_TRACE(value);
        // Cleared on each pass so that every value has to produce its own message.
        log.clear();
        const auto c = static_cast<Character>(value);
        EXPECT_EQ(characters_->GetCharacterInfo(c).Character, Character::None);
        EXPECT_FALSE(characters_->GetCharacterInfo(c).characterModelAsset);
        EXPECT_TRUE(characters_->GetCharacterStunts(c).empty());
        EXPECT_EQ(characters_->GetPowerUpIndex(c, GLOBALTYPE::Skill_Magnet), -1);
        EXPECT_EQ(characters_->GetCharacterStuntScore(c, StuntType::Tibbo_1, 1), -1);
        EXPECT_TRUE(log.contains(engine::LogType::Error, "Character out of range " + std::to_string(value)));
    }
    for (AccessoryType a : {AccessoryType::Light_Helmet, AccessoryType::Crown, AccessoryType::COUNT, static_cast<AccessoryType>(200)}) {
        SCOPED_TRACE(static_cast<int32_t>(a));
        log.clear();
        // The accessory table has two rows, so the helmet is the last type inside it and the other
        // three fall outside.
        const bool inTable = a == AccessoryType::Light_Helmet;
        // The name is empty in both cases, since the helmet was given none; the flag and the log
        // below tell a real row from a missing one.
        EXPECT_EQ(accessories_->GetAccessoryName(a), "");
        EXPECT_EQ(accessories_->HasAppearanceFlag(a, AccessoryAppearanceFlags::HideAntenna), inTable);
        EXPECT_EQ(log.contains(engine::LogType::Error, "Accessory out of range"), !inTable);
    }
}

// Bytes are placed by slot type, at type minus one, while the choice lists read back follow the
// order of the renderer's slots. Torso lands in byte 0 and Shoes in byte 8.
TEST_F(CharacterAssetsTest, GhostBytesCarryTheSavedChoicesBothWaysAndSkipSlotsOutsideTheTypes) {
    auto renderer = engine::ScriptableObject::CreateInstance<CharacterRendererAsset>();
    // The asset's name is part of the error text checked below.
    renderer->name("CustomPibRenderer");
    auto slot = [](Enums::CustomatizationType type, IntValues choice, IntValues color) {
        CharacterRendererAsset::CustomizationSlot s;
        s.slot = type;
        s.choiceIndexEquippedSaveValue = choice;
        s.colorIndexEquippedSaveValue = color;
        return s;
    };
    // The second and fourth slots have types outside 1 to 9. Their saved values, 7 and 9, must not
    // turn up in any byte.
    renderer->customizationSlots = {
        slot(Enums::CustomatizationType::Torso, IntValues::Stunt_1_Level, IntValues::Stunt_2_Level),
        slot(Enums::CustomatizationType::None, IntValues::Stunt_3_Level, IntValues::None),
        slot(Enums::CustomatizationType::Shoes, IntValues::Stunt_4_Level, IntValues::None),
        slot(static_cast<Enums::CustomatizationType>(10), IntValues::Stunt_5_Level, IntValues::None),
    };
    UserData save;
    // A signed byte cannot hold 200, so it is stored as 200 - 256 = -56.
    save.setInt(IntValues::Stunt_1_Level, 200);
    save.setInt(IntValues::Stunt_2_Level, 3);
    save.setInt(IntValues::Stunt_3_Level, 7);
    save.setInt(IntValues::Stunt_4_Level, 300);  // low byte 44
    save.setInt(IntValues::Stunt_5_Level, 9);

    std::array<int8_t, 9> choices{};
    std::array<int8_t, 9> colors{};
    colors[8] = 5;  // a slot without a colour key writes 0 over what was there
    choices[4] = 11;  // no slot of type 5: left alone
    // The 9 is the length of both arrays. The last argument sets from which bad slot on errors are
    // logged: with 1, both bad slots are reported.
    renderer->FillCustomizationChoicesToBytes(choices.data(), colors.data(), 9, 1, &save);
    EXPECT_EQ(choices, (std::array<int8_t, 9>{-56, 0, 0, 0, 11, 0, 0, 0, 44}));
    EXPECT_EQ(colors, (std::array<int8_t, 9>{3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "CustomizationSlot value oob 0 at slot index 1 asset CustomPibRenderer"));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "CustomizationSlot value oob 10 at slot index 3 asset CustomPibRenderer"));

    log.clear();
    std::vector<int32_t> slotChoices;
    std::vector<int32_t> colorChoices;
    // Reads the same bytes back, giving one entry per slot, with 0 for the slots whose type is out
    // of range. The sign stays, so the saved 200 returns as -56, and 300 as 44.
    renderer->CustomizationBytesToChoicesArrays(choices.data(), colors.data(), 9, slotChoices, colorChoices, 1);
    EXPECT_EQ(slotChoices, (std::vector<int32_t>{-56, 0, 44, 0}));
    EXPECT_EQ(colorChoices, (std::vector<int32_t>{3, 0, 0, 0}));
    EXPECT_EQ(log.count(engine::LogType::Error, "CustomizationSlot value oob"), 2);

    // A larger budget of errors hides the first ones.
    log.clear();
    renderer->CustomizationBytesToChoicesArrays(choices.data(), colors.data(), 9, slotChoices, colorChoices, 2);
    // With 2 the first bad slot passes silently and the second is logged.
    EXPECT_EQ(log.count(engine::LogType::Error, "CustomizationSlot value oob"), 1);
}

// The conflict table is indexed by the category's value: Body reads entry 1 and Outfit entry 2.
// Antenna is 3, just past the three entries, so it is logged and answers None.
TEST_F(CharacterAssetsTest, RendererLookUpsAnswerNeutralValuesForMissingEntries) {
    auto renderer = engine::ScriptableObject::CreateInstance<CharacterRendererAsset>();
    renderer->customizationSlotConflicts.resize(3);
    renderer->customizationSlotConflicts[1].conflicts = Enums::CustomizationPartCategoryFlags::Outfit;
    renderer->customizationSlotConflicts[2].conflicts = Enums::CustomizationPartCategoryFlags::Hat;
    EXPECT_EQ(renderer->GetConflictsForCategory(Enums::CustomizationPartCategory::Body), Enums::CustomizationPartCategoryFlags::Outfit);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    for (auto category : {Enums::CustomizationPartCategory::None, Enums::CustomizationPartCategory::Antenna}) {
        EXPECT_EQ(renderer->GetConflictsForCategory(category), Enums::CustomizationPartCategoryFlags::None);
    }
    EXPECT_TRUE(log.contains(engine::LogType::Error, "CustomizationPartCategory value oob 3 Antenna"));
    CharacterRendererAsset::CustomizationSlotChoice choice;
    // A choice without meshes has no categories to gather conflicts from.
    EXPECT_EQ(renderer->GetConflictsForChoice(choice), Enums::CustomizationPartCategoryFlags::None);
    choice.combineSkinnedMeshes.resize(2);
    choice.combineSkinnedMeshes[0].category = Enums::CustomizationPartCategory::Body;
    choice.combineSkinnedMeshes[1].category = Enums::CustomizationPartCategory::Outfit;
    // The conflicts of all the choice's meshes are joined: Body adds Outfit, and Outfit adds Hat.
    EXPECT_EQ(static_cast<int32_t>(renderer->GetConflictsForChoice(choice)),
              static_cast<int32_t>(Enums::CustomizationPartCategoryFlags::Outfit) |
                  static_cast<int32_t>(Enums::CustomizationPartCategoryFlags::Hat));
    // Starts at a value that is not an answer, so the -1 below must have been written by the
    // look-up.
    int32_t index = 7;
    EXPECT_FALSE(renderer->FindMeshLod(nullptr, index).lod0);
    EXPECT_EQ(index, -1);
    // This renderer has no slots, so the look-up answers an empty slot whose type is None.
    EXPECT_EQ(renderer->FindCustomizationSlot(Enums::CustomatizationType::Eyes).slot, Enums::CustomatizationType::None);
}

}  // namespace
}  // namespace characters_test
