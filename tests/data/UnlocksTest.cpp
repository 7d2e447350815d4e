// Unlocks on the data facade: the character rules by reason and unlock type, accessories, rewards that
// never charge, the selected character, variants, power-up spawn flags, sites, town repair, the unlock
// repair run when the tuning asset is linked, and unlock state through the save blob.
#include <gtest/gtest.h>

#include <vector>

#include "core/Tools.h"
#include "data/CharacterStunts.h"
#include "data/EconomyTestFixture.h"
#include "data/MissionFixesAsset.h"
#include "data/Missions.h"
#include "data/SaveBlob.h"
#include "level/ThemeInfoAsset.h"
#include "ui/PopupType.h"

namespace data_test {
namespace {

using Enums::Character;
using Enums::UnlockType;
using Reason = Analytics::CHARACTER_UNLOCK_REASON;
using Source = Analytics::CURRENCY_SOURCE;
using Brisko::UserDataHandling::SaveBlob;

// Fixture for every test below: it fills a character table, the matching tuning entries and an
// accessory table, then hands them to the loader. The tables are indexed by enum value minus one,
// and Record, Entry and Accessory depend on that order.
class UnlocksTest : public EconomyTest {
protected:
    // The base SetUp has to run first, because tuning_, loader_ and store_ are used from here on
    // and are not created in this class.
    void SetUp() override {
        EconomyTest::SetUp();
        characters_ = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
        characters_->Characters.resize(24);
        // The tuning list has the same length as the character table, so Record and Entry accept
        // the same range of characters, 1 to 24.
        tuning_->characterUnlocks.unlockValues.resize(24);
        for (int32_t n = 1; n <= 24; ++n) {
            // Character value n sits at index n - 1, so value 7 is at index 6. A gap or a
            // different order here would make Record and Entry return another character's data.
            characters_->Characters[static_cast<size_t>(n - 1)].Character = static_cast<Character>(n);
            tuning_->characterUnlocks.unlockValues[static_cast<size_t>(n - 1)].characterType = static_cast<Character>(n);
        }
        Record(Character::Vesla).UnlockSaveValue = IntValueFlag::Character_VeslaUnlocked;
        Record(Character::Vesla).AccessoryEquippedSaveValue = IntValues::Vesla_AccessoryEquipped;
        Record(Character::RoraRoz).UnlockSaveValue = IntValueFlag::Character_RoraRozUnlocked;
        Record(Character::SpaceCowGirl).UnlockSaveValue = IntValueFlag::Character_SpaceCowGirlUnlocked;
        Record(Character::SwordKid).UnlockSaveValue = IntValueFlag::Character_SwordKidUnlocked;
        Record(Character::Zoz).UnlockSaveValue = IntValueFlag::Character_ZozUnlocked;
        Record(Character::Lick).UnlockSaveValue = IntValueFlag::Character_LickUnlocked;
        // A variant of Vesla.
        Record(Character::Tibbo_Cape).CopyValuesFrom = Character::Vesla;
        loader_->characterInfoAsset = characters_.get();

        accessories_ = engine::ScriptableObject::CreateInstance<AccessoriesAsset>();
        accessories_->Accessories.resize(4);
        // Accessory ids start at 1: id 1 is the cape at index 0, and id 4 is the gas mask at index
        // 3.
        accessories_->Accessories[0].UnlockSaveValue = IntValueFlag::Accessory_CapeUnlocked;
        accessories_->Accessories[1].UnlockSaveValue = IntValueFlag::Accessory_LightHelmetUnlocked;
        accessories_->Accessories[2].UnlockSaveValue = IntValueFlag::Accessory_SunglassesUnlocked;
        accessories_->Accessories[3].UnlockSaveValue = IntValueFlag::Accessory_GasMaskUnlocked;
        loader_->accessoriesAsset = accessories_.get();

        // Vesla's first stunt level is free, its second is not.
        CharacterStuntTable().clear();
        GeneralConfigsAsset::CharacterStuntLevel levels;
        levels.StuntType = Enums::StuntType::Vesla_1;
        // Level 1 costs 0 and level 2 costs 500. Unlocking the free stunts therefore moves
        // Stunt_1_Level from 0 to 1 and stops there, even when the player holds 600 coins.
        levels.stuntLevels = {{0, 0}, {500, 0}};
        CharacterStuntTable().push_back({Character::Vesla, {{levels.StuntType, IntValues::Stunt_1_Level, levels}}});
        // An install date of now means no time has passed for timed unlocks, unless a test moves
        // the date back.
        Set(IntValues::InstallDate, Tools::getSecondsSinceEpoch());
        // Dropping the messages logged during setup lets the tests that count log lines see only
        // what they caused themselves.
        log.clear();
    }
    void TearDown() override {
        // The stunt table is reached through a free function and outlives the fixture, so Vesla's
        // entry would otherwise stay behind for whichever test runs next.
        CharacterStuntTable().clear();
        EconomyTest::TearDown();
    }

    // Expects a character from 1 to 24. Value 0 would wrap around in size_t and index far outside
    // the vector.
    CharacterInfoAsset::CharacterInfo& Record(Character c) { return characters_->Characters[static_cast<size_t>(c) - 1]; }
    GeneralConfigsAsset::CharacterUnlockValues& Entry(Character c) {
        return tuning_->characterUnlocks.unlockValues[static_cast<size_t>(c) - 1];
    }
    // Sets the type and the configured price only. UnlockPriceRuntime, which the mission rule for
    // characters reads, has to be set separately through Entry.
    void SetUnlock(Character c, UnlockType type, int32_t price) {
        Entry(c).UnlockType = type;
        Entry(c).UnlockPrice = price;
    }
    AccessoriesAsset::Accessory& Accessory(int32_t a) { return accessories_->Accessories[static_cast<size_t>(a) - 1]; }
    bool Flag(IntValueFlag flag) const { return store_->getIntFlag(flag); }
    void SetFlag(IntValueFlag flag, bool on) { store_->setIntFlag(flag, on); }

    // The loader receives only the result of get(), so these members keep both assets alive while
    // the data facade reads them through the loader.
    std::shared_ptr<CharacterInfoAsset> characters_;
    std::shared_ptr<AccessoriesAsset> accessories_;
};

// Runs one character through every combination of reason and unlock type in the table, checking
// the returned value, the saved flag, both balances, the stunt level and the popup. The returned
// value and the flag are separate columns because they can differ: an already unlocked automatic
// character returns false while its flag stays true.
TEST_F(UnlocksTest, CharacterUnlocksFollowTheReasonAndTheUnlockType) {
    struct Case {
        const char* name;
        UnlockType type;
        int32_t price;
        Reason reason;
        bool alreadyUnlocked;
        // installedAgo is in seconds and is subtracted from the current time to get the install
        // date. completed is the number of missions completed.
        int32_t coins, tokens, installedAgo, completed;
        bool result;
        bool unlocked;
        int32_t coinsAfter, tokensAfter;
        int32_t stuntLevel;  // 1 when the free stunts were unlocked
        bool notEnoughCoinsPopup;
    };
    // With the reasons for real money, store restore, one run by ads and debug, the unlock type is
    // ignored and nothing is charged. The other reasons go through the type's own rule. Tokens,
    // timer and missions also grant the free stunts, while coins and automatic do not. Too few
    // coins opens a popup, but too few tokens fails without one.
    const Case cases[] = {
        {"tokens, enough", UnlockType::Tokens, 10, Reason::tokens, false, 0, 12, 0, 0, true, true, 0, 2, 1, false},
        {"tokens, too few", UnlockType::Tokens, 10, Reason::tokens, false, 0, 9, 0, 0, false, false, 0, 9, 0, false},
        {"a day after install, a second early", UnlockType::TimeInSeconds, 86400, Reason::timer, false, 0, 0, 86399, 0,
         false, false, 0, 0, 0, false},
        {"a day after install, exactly", UnlockType::TimeInSeconds, 86400, Reason::timer, false, 0, 0, 86400, 0, true,
         true, 0, 0, 1, false},
        {"missions, one short", UnlockType::CompleteMissions, 0, Reason::mission_reward, false, 0, 0, 0, 2, false, false,
         0, 0, 0, false},
        {"missions, reached", UnlockType::CompleteMissions, 0, Reason::mission_reward, false, 0, 0, 0, 3, true, true, 0,
         0, 1, false},
        {"coins, enough: no free stunts", UnlockType::Coins, 500, Reason::coins, false, 600, 0, 0, 0, true, true, 100, 0,
         0, false},
        {"coins, too few: the popup", UnlockType::Coins, 500, Reason::coins, false, 400, 0, 0, 0, false, false, 400, 0, 0,
         true},
        {"automatic", UnlockType::Automatic, 0, Reason::automatic, false, 0, 0, 0, 0, true, true, 0, 0, 0, false},
        {"already unlocked", UnlockType::Automatic, 0, Reason::automatic, true, 0, 0, 0, 0, false, true, 0, 0, 0, false},
        {"none", UnlockType::None, 0, Reason::coins, false, 900, 0, 0, 0, false, false, 900, 0, 0, false},
        {"mystery", UnlockType::MysteryUnlock, 0, Reason::coins, false, 900, 0, 0, 0, false, false, 900, 0, 0, false},
        {"single run", UnlockType::OnlySingleRun, 0, Reason::single_run_with_no_ads, false, 0, 0, 0, 0, false, false, 0,
         0, 0, false},
        {"purchase only", UnlockType::Only_IAP, 0, Reason::shop_free, false, 0, 0, 0, 0, false, false, 0, 0, 0, false},
        {"coins after a timed offer", UnlockType::Coins_AfterTimedIAP, 10, Reason::coins, false, 900, 0, 0, 0, false,
         false, 900, 0, 0, false},
        {"single run after a timed offer", UnlockType::OnlySingleRun_AfterTimedIAP, 0, Reason::coins, false, 0, 0, 0, 0,
         false, false, 0, 0, 0, false},
        {"bought: whatever the type", UnlockType::Only_IAP, 0, Reason::bought_real_money, false, 0, 0, 0, 0, true, true,
         0, 0, 1, false},
        {"bought again: true, stunts again", UnlockType::Coins, 500, Reason::bought_real_money, true, 600, 0, 0, 0, true,
         true, 600, 0, 1, false},
        {"restored", UnlockType::None, 0, Reason::iap_store_restore, false, 0, 0, 0, 0, true, true, 0, 0, 1, false},
        {"one run by ads", UnlockType::OnlySingleRun, 0, Reason::one_run_by_ads, false, 0, 0, 0, 0, true, true, 0, 0, 1,
         false},
        {"debug", UnlockType::None, 0, Reason::debug_window, false, 0, 0, 0, 0, true, true, 0, 0, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUnlock(Character::Vesla, k.type, k.price);
        // The mission rows have an UnlockPrice of 0 but still fail with 2 missions and pass with
        // 3, so the rule compares against this runtime price. A row that used UnlockPrice would
        // pass with no missions at all.
        Entry(Character::Vesla).UnlockPriceRuntime = 3;
        // All rows share one store, so each value a row depends on is written again before the
        // call. Otherwise an unlock or a balance from the previous row would decide the result.
        SetFlag(IntValueFlag::Character_VeslaUnlocked, k.alreadyUnlocked);
        Set(IntValues::Stunt_1_Level, 0);
        Set(IntValues::Coins, k.coins);
        Set(IntValues::Character_Token, k.tokens);
        Set(IntValues::InstallDate, Tools::getSecondsSinceEpoch() - k.installedAgo);
        Set(IntValues::MissionsCompletedCount, k.completed);
        // The row with too few coins leaves its popup recorded, and the next row would then fail
        // its popup check.
        panels_->lastPopup.reset();

        EXPECT_EQ(data_->TryToUnlockCharacter(Character::Vesla, k.reason), k.result);
        EXPECT_EQ(Flag(IntValueFlag::Character_VeslaUnlocked), k.unlocked);
        EXPECT_EQ(Get(IntValues::Coins), k.coinsAfter);
        EXPECT_EQ(Get(IntValues::Character_Token), k.tokensAfter);
        EXPECT_EQ(Get(IntValues::Stunt_1_Level), k.stuntLevel);
        // Having too few coins shows up as a ClaimReward popup. Comparing two booleans also makes
        // the other rows fail if that popup appears when it should not.
        EXPECT_EQ(LastPopup() == Enums::PopupType::ClaimReward, k.notEnoughCoinsPopup);
    }
}

TEST_F(UnlocksTest, TheOverridePriceAppliesToAllButMissionUnlocks) {
    SetUnlock(Character::Vesla, UnlockType::Coins, 500);
    // An override of 0 replaces the price of 500, so the unlock succeeds although this test never
    // gives the player any coins.
    tuning_->characterUnlocks.allCharacterOverridePrice = 0;
    EXPECT_TRUE(data_->TryToUnlockCharacter(Character::Vesla, Reason::coins));
    EXPECT_EQ(Get(IntValues::Coins), 0);
    SetUnlock(Character::Zoz, UnlockType::CompleteMissions, 0);
    // One completed mission is below the runtime price of 2. If the override of 0 applied here as
    // well, 1 >= 0 would unlock Zoz, so the refusal shows that mission unlocks keep their own
    // price.
    Entry(Character::Zoz).UnlockPriceRuntime = 2;
    Set(IntValues::MissionsCompletedCount, 1);
    EXPECT_FALSE(data_->TryToUnlockCharacter(Character::Zoz, Reason::mission_reward));
}

// Compares the two ways to the same unlock: GiveCurrency grants it without payment, while
// TryUnlockAccessory applies the accessory's rule and takes the price.
TEST_F(UnlocksTest, RewardsNeverChargeButPurchasesByTheRulesDo) {
    SetUnlock(Character::Vesla, UnlockType::Coins, 500);
    SetUnlock(Character::Zoz, UnlockType::Tokens, 40);
    Accessory(1).UnlockType = UnlockType::Coins;
    Accessory(1).UnlockPrice = 300;
    Accessory(2).UnlockType = UnlockType::Coins;
    Accessory(2).UnlockPrice = 300;
    // Both balances are large enough to pay, so a wrong charge would succeed and show up: Vesla
    // would leave 500 coins and Zoz 10 tokens.
    Set(IntValues::Coins, 1000);
    Set(IntValues::Character_Token, 50);

    // For unlock rewards the amount argument carries the id of the character or accessory, not a
    // quantity.
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::Vesla), Source::mission_reward,
                        false);
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::Zoz), Source::chest, false);
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockAccessory, 1, Source::mission_reward, false);
    EXPECT_TRUE(Flag(IntValueFlag::Character_VeslaUnlocked));
    EXPECT_TRUE(Flag(IntValueFlag::Character_ZozUnlocked));
    EXPECT_TRUE(Flag(IntValueFlag::Accessory_CapeUnlocked));
    EXPECT_EQ(Get(IntValues::Coins), 1000);
    EXPECT_EQ(Get(IntValues::Character_Token), 50);

    // The screen's purchase pays, once: an accessory already held is refused without a second charge.
    EXPECT_TRUE(data_->TryUnlockAccessory(2));
    // 1000 - 300 = 700. A second charge for the same accessory would bring it down to 400.
    EXPECT_EQ(Get(IntValues::Coins), 700);
    EXPECT_FALSE(data_->TryUnlockAccessory(2));
    // Rewarding an accessory that is already held leaves the balance alone too.
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockAccessory, 2, Source::mission_reward, false);
    EXPECT_EQ(Get(IntValues::Coins), 700);
}

// Accessories follow their own rules, which differ from those for characters. MysteryUnlock opens
// an accessory but not a character, Automatic does the reverse, and Tokens opens no accessory.
TEST_F(UnlocksTest, AccessoryUnlocksFollowTheirType) {
    struct Case {
        const char* name;
        UnlockType type;
        int32_t price;
        int32_t coins, installedAgo, completed;
        bool unlocked;
        int32_t coinsAfter;
    };
    // For a mission accessory, the number of missions comes from UnlockPrice itself: with a price
    // of 4, 3 completed missions fail and 4 pass. Reaching the limit exactly is enough for time as
    // well, 3600 seconds for a price of 3600.
    const Case cases[] = {
        {"time, not yet", UnlockType::TimeInSeconds, 3600, 0, 3599, 0, false, 0},
        {"time, reached", UnlockType::TimeInSeconds, 3600, 0, 3600, 0, true, 0},
        {"missions, short", UnlockType::CompleteMissions, 4, 0, 0, 3, false, 0},
        {"missions, reached", UnlockType::CompleteMissions, 4, 0, 0, 4, true, 0},
        {"mystery", UnlockType::MysteryUnlock, 0, 0, 0, 0, true, 0},
        {"coins, enough", UnlockType::Coins, 250, 300, 0, 0, true, 50},
        {"coins, too few", UnlockType::Coins, 250, 200, 0, 0, false, 200},
        {"tokens are no accessory rule", UnlockType::Tokens, 1, 0, 0, 0, false, 0},
        {"automatic neither", UnlockType::Automatic, 0, 0, 0, 0, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Accessory(3).UnlockType = k.type;
        Accessory(3).UnlockPrice = k.price;
        // Each row starts locked, so the returned value and the flag must agree here. An accessory
        // already held would return false with its flag set.
        SetFlag(IntValueFlag::Accessory_SunglassesUnlocked, false);
        Set(IntValues::Coins, k.coins);
        Set(IntValues::InstallDate, Tools::getSecondsSinceEpoch() - k.installedAgo);
        Set(IntValues::MissionsCompletedCount, k.completed);
        EXPECT_EQ(data_->TryUnlockAccessory(3), k.unlocked);
        EXPECT_EQ(Flag(IntValueFlag::Accessory_SunglassesUnlocked), k.unlocked);
        EXPECT_EQ(Get(IntValues::Coins), k.coinsAfter);
    }
    // Ids run from 1 up to but not including COUNT, so both ends are refused. An id of 0 would
    // otherwise point before the first record.
    EXPECT_FALSE(data_->TryUnlockAccessory(0));
    EXPECT_FALSE(data_->TryUnlockAccessory(static_cast<int32_t>(Enums::AccessoryType::COUNT)));
}

TEST_F(UnlocksTest, SelectedCharacterVariantsAndTheUnlockedCount) {
    struct Stored {
        int32_t stored;
        Character read;
    };
    // Stored values outside 1 to 24 read as Tibbo, and 24 is the last value accepted. The row with
    // 7 has to stay last, because the check after the loop relies on Tibbo_Cape being the stored
    // character.
    for (const Stored& k : {Stored{0, Character::Tibbo}, Stored{25, Character::Tibbo}, Stored{-3, Character::Tibbo},
                            Stored{24, Character::CustomPib}, Stored{7, Character::Tibbo_Cape}}) {
        SCOPED_TRACE(k.stored);
        Set(IntValues::CurrentCharacter, k.stored);
        EXPECT_EQ(data_->SelectedCharacter(), k.read);
        // Reading also repairs the store: after a stored 25 or -3 is read, the saved value is
        // Tibbo's own number.
        EXPECT_EQ(Get(IntValues::CurrentCharacter), static_cast<int32_t>(k.read));
    }
    // generationCount serves as a write counter. Tibbo_Cape is already selected by the last row,
    // so selecting it again must leave the count unchanged.
    const int32_t generation = store_->generationCount;
    data_->SelectedCharacter(Character::Tibbo_Cape);
    EXPECT_EQ(store_->generationCount, generation) << "the same character is not written again";

    // A variant is unlocked exactly when its base is; the hero always is.
    EXPECT_TRUE(data_->IsCharacterUnlocked(Character::Tibbo));
    // Tibbo_Cape copies its values from Vesla in SetUp, and Vesla is still locked at this point.
    EXPECT_FALSE(data_->IsCharacterUnlocked(Character::Tibbo_Cape));
    SetFlag(IntValueFlag::Character_VeslaUnlocked, true);
    EXPECT_TRUE(data_->IsCharacterUnlocked(Character::Tibbo_Cape));
    // Being available is not the same as being unlocked: nothing in this test has unlocked Zoz.
    EXPECT_TRUE(data_->IsCharacterAvailable(Character::Zoz));

    // Own flags only; a single-run character is not counted; the subscriber benefit unlocks without counting.
    SetFlag(IntValueFlag::Character_RoraRozUnlocked, true);
    SetFlag(IntValueFlag::Character_SwordKidUnlocked, true);
    SetUnlock(Character::SwordKid, UnlockType::OnlySingleRun, 0);
    // Three flags are set: Vesla, RoraRoz and SwordKid. SwordKid is now a single-run character,
    // which leaves 2. Tibbo and Tibbo_Cape are unlocked as well but do not add to the count.
    EXPECT_EQ(data_->GetUnlockedCharacterCount(), 2);
    SetFlag(IntValueFlag::SubEnabled_UnlockAllCharacters, true);
    EXPECT_TRUE(data_->IsCharacterUnlocked(Character::Lick));
    EXPECT_EQ(data_->GetUnlockedCharacterCount(), 2);

    // The character's text carries its equipped accessory.
    EXPECT_EQ(data_->GetCharacterString(Character::Vesla), "Vesla");
    SetFlag(IntValueFlag::Accessory_CapeUnlocked, true);
    // ASSERT rather than EXPECT, because the text checked next depends on the cape being equipped.
    ASSERT_TRUE(data_->TrySetCharacterEquippedAccessory(Character::Vesla, 1));
    EXPECT_EQ(data_->GetCharacterString(Character::Vesla), "Vesla_Cape");
    // The second argument selects the accessory directly. Id 5 yields a name although Zoz has
    // nothing equipped and the fixture holds only four accessory records.
    EXPECT_EQ(data_->GetCharacterString(Character::Zoz, 5), "Zoz_Crown");
}

TEST_F(UnlocksTest, PowerUpSpawnFlagsAndTheSuperHeroCount) {
    using L = Enums::LaneObjectType;
    struct Case {
        L type;
        IntValueFlag flag;  // None: no flag decides
        bool withoutFlag;
    };
    const Case cases[] = {
        {L::Collectable_DoubleCoins, IntValueFlag::PowerUp_DoubleCoins_Unlocked, false},
        {L::Collectable_Magnet, IntValueFlag::PowerUp_Magnet_Unlocked, false},
        {L::Collectable_Pogostick, IntValueFlag::PowerUp_Pogostick_Unlocked, false},
        {L::Collectable_FirstPerson, IntValueFlag::PowerUp_FirstPerson_Unlocked, false},
        {L::Collectable_SuperHero, IntValueFlag::None, true},
        {L::Collectable_SuperPowers, IntValueFlag::None, true},
        {L::Collectable_PowerIcon, IntValueFlag::None, true},
        {L::Collectable_Coin, IntValueFlag::None, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(engine::EnumToString(k.type));
        // The first query runs before the flag is set, the second after it. Types without a flag
        // have a fixed answer and skip the second query.
        EXPECT_EQ(data_->IsSelectedCharacterPowerUpUnlocked(k.type), k.withoutFlag);
        if (k.flag == IntValueFlag::None) continue;
        SetFlag(k.flag, true);
        EXPECT_TRUE(data_->IsSelectedCharacterPowerUpUnlocked(k.type));
    }
    // A coin is not a power-up, so the query returns false and logs a message. The count is
    // exactly 1 because the loop asks about the coin only once.
    EXPECT_EQ(log.count("Unknown powerUpType 1 Collectable_Coin"), 1);
    // This switch overrides the fixed answer: Collectable_PowerIcon was allowed in the loop above
    // and is now refused.
    SetFlags(static_cast<int32_t>(Flags::DontSpawnExtraHealth));
    EXPECT_FALSE(data_->IsSelectedCharacterPowerUpUnlocked(L::Collectable_PowerIcon));

    // The super hero collectable may spawn without any flag, but this query does read one, so the
    // two answers can differ for the same player.
    EXPECT_FALSE(data_->IsSuperHeroUnlocked());
    SetFlag(IntValueFlag::PowerUp_SuperHero_Unlocked, true);
    EXPECT_TRUE(data_->IsSuperHeroUnlocked());
    data_->IncreaseSuperHeroCount();
    data_->IncreaseSuperHeroCount();
    EXPECT_EQ(data_->GetSuperHeroCount(), 2);
}

TEST_F(UnlocksTest, ALinkedSiteWithoutAFlagIsSkipped) {
    auto themes = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
    // The 0b1111 mask set below links sites 0 to 3, one bit per site index. Unlocking site 4 sets
    // its own flag and that of site 2, and passes over the other three without logging an error.
    themes->SiteInfos.resize(5);
    themes->SiteInfos[2].UnlockValue = IntValueFlag::Site_Raridedu_Rooftops_Unlocked;
    themes->SiteInfos[4].UnlockValue = IntValueFlag::Site_Raridedu_Fruitmarket_Unlocked;
    // Sites 0, 1 and 3 have no flag.
    themes->SiteInfos[4].LinkedSites = static_cast<Enums::SiteFlags>(0b1111);
    loader_->themeInfoAsset = themes.get();
    data_->UnlockSite(static_cast<Enums::Site>(4));
    EXPECT_TRUE(Flag(IntValueFlag::Site_Raridedu_Fruitmarket_Unlocked));
    EXPECT_TRUE(Flag(IntValueFlag::Site_Raridedu_Rooftops_Unlocked));
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    EXPECT_TRUE(data_->IsSiteUnlocked(static_cast<Enums::Site>(3))) << "a site without a flag needs no unlock";
}

// The steps form one sequence: the number of levels bought carries over from row to row and
// decides which level comes next, so the rows cannot be reordered.
TEST_F(UnlocksTest, TownRepairBuysLevelsInOrderUntilTheLast) {
    EXPECT_FALSE(data_->CanAffordNextRepairable()) << "no repair asset";
    EXPECT_FALSE(data_->TryToBuyNextRepairablesLevel());
    auto fixes = engine::ScriptableObject::CreateInstance<MissionFixesAsset>();
    // Each level holds a name, the number of completed missions it asks for, and its price. The
    // gate asks for 2 missions and 100 coins, the bridge for 3 missions and 5 electronics.
    fixes->RepairableLevels = {{"gate", 2, {{GLOBALTYPE::Currency_Coins, 100}}},
                               {"bridge", 3, {{GLOBALTYPE::Resource_Electronics, 5}}}};
    loader_->MissionFixesAsset = fixes.get();
    struct Step {
        const char* name;
        int32_t coins, electronics, completed;
        bool affordable, bought;
        int32_t doneAfter, coinsAfter;
    };
    // The second row separates the two calls: with 150 coins but 1 mission out of 2,
    // CanAffordNextRepairable says no, yet the purchase goes through and leaves 50 coins. Callers
    // that care about the mission count have to ask first.
    const Step steps[] = {
        {"too few coins", 50, 0, 2, false, false, 0, 50},
        {"coins but too few missions: the buy itself does not ask", 150, 0, 1, false, true, 1, 50},
        {"the second level", 50, 5, 3, true, true, 2, 50},
        {"every level bought", 500, 50, 9, false, false, 2, 500},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.name);
        Set(IntValues::Coins, k.coins);
        Set(IntValues::Resource_Electronics, k.electronics);
        Set(IntValues::MissionsCompletedCount, k.completed);
        // Affordability is asked before buying, because a successful purchase moves on to the next
        // level and the question would then be about that one.
        EXPECT_EQ(data_->CanAffordNextRepairable(), k.affordable);
        EXPECT_EQ(data_->TryToBuyNextRepairablesLevel(), k.bought);
        EXPECT_EQ(data_->GetMissionFixedDoneCount(), k.doneAfter);
        EXPECT_EQ(Get(IntValues::Coins), k.coinsAfter);
    }
    // The last row sets 50 electronics when no level is left to buy, so all of them must remain.
    EXPECT_EQ(Get(IntValues::Resource_Electronics), 50);
}

// SafetyCheckMissionUnlocks does two jobs: it copies mission indexes into the characters' runtime
// prices, and it grants rewards the player has already earned. A claim reward counts once its
// mission index is below the claimed count, a reached reward once the completed count gets to its
// index.
TEST_F(UnlocksTest, TheLoadRepairSetsMissionPricesAndGivesEarnedUnlocksFree) {
    auto missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
    missions->Missions.resize(6);
    // Wraps one type and value into a list with a single reward entry, the shape both reward
    // fields of a mission take.
    const auto reward = [](GLOBALTYPE type, int32_t value) {
        return std::vector<Mission::Rewards>{{{{type, value}}}};
    };
    missions->Missions[0].MissionClaimRewards = reward(GLOBALTYPE::Reward_UnlockPowerUp, static_cast<int32_t>(GLOBALTYPE::Skill_Magnet));
    missions->Missions[1].MissionClaimRewards = reward(GLOBALTYPE::Reward_UnlockAccessory, 1);
    missions->Missions[2].MissionReachedRewards = reward(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::Zoz));
    // RoraRoz: the claim reward of mission 3 and the reached reward of mission 5, which wins its price.
    missions->Missions[3].MissionClaimRewards = reward(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::RoraRoz));
    missions->Missions[5].MissionReachedRewards = reward(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::RoraRoz));
    missions->Missions[4].MissionClaimRewards = reward(GLOBALTYPE::Reward_UnlockCharacter, static_cast<int32_t>(Character::Lick));
    loader_->missionsAsset = missions.get();
    SetUnlock(Character::RoraRoz, UnlockType::CompleteMissions, 0);
    // Zoz, Lick and the cape have prices the player cannot pay, so unlocking them shows that the
    // repair goes around the coin and token rules. RoraRoz is a mission character, and her
    // completed missions are still checked.
    SetUnlock(Character::Zoz, UnlockType::Coins, 5000);
    SetUnlock(Character::Lick, UnlockType::Tokens, 90);
    Accessory(1).UnlockType = UnlockType::Coins;
    Accessory(1).UnlockPrice = 300;

    struct Case {
        const char* name;
        int32_t claimed, completed;
        bool magnet, cape, zoz, roraRoz, lick;
    };
    // Lick is the claim reward of mission 4, so four claims cover missions 0 to 3 and leave Lick
    // locked, while five claims include it. Zoz is reached at mission 2, so two completed missions
    // are enough.
    const Case cases[] = {
        {"nothing claimed", 0, 0, false, false, false, false, false},
        {"two claimed, two completed", 2, 2, true, true, true, false, false},
        // The claim rewards are checked before the reached rewards set RoraRoz's price to 5: at its claim
        // mission's price of 3.
        {"four claimed, two completed: short of missions", 4, 2, true, true, true, false, false},
        {"four claimed, three completed", 4, 3, true, true, true, true, false},
        {"five of each", 5, 5, true, true, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The flags are cleared for each row, since an unlock left from an earlier row would hide
        // one that the repair failed to make.
        for (IntValueFlag f : {IntValueFlag::PowerUp_Magnet_Unlocked, IntValueFlag::Accessory_CapeUnlocked,
                               IntValueFlag::Character_ZozUnlocked, IntValueFlag::Character_RoraRozUnlocked,
                               IntValueFlag::Character_LickUnlocked})
            SetFlag(f, false);
        Set(IntValues::MissionsClaimedCount, k.claimed);
        Set(IntValues::MissionsCompletedCount, k.completed);
        data_->SafetyCheckMissionUnlocks();
        // Both prices are set in every row, even when nothing has been claimed or completed. Zoz
        // gets one too, although its type is Coins.
        EXPECT_EQ(Entry(Character::RoraRoz).UnlockPriceRuntime, 5);
        EXPECT_EQ(Entry(Character::Zoz).UnlockPriceRuntime, 2);
        EXPECT_EQ(Flag(IntValueFlag::PowerUp_Magnet_Unlocked), k.magnet);
        EXPECT_EQ(Flag(IntValueFlag::Accessory_CapeUnlocked), k.cape);
        EXPECT_EQ(Flag(IntValueFlag::Character_ZozUnlocked), k.zoz);
        EXPECT_EQ(Flag(IntValueFlag::Character_RoraRozUnlocked), k.roraRoz);
        EXPECT_EQ(Flag(IntValueFlag::Character_LickUnlocked), k.lick);
        EXPECT_EQ(Get(IntValues::Coins), 0);
        EXPECT_FALSE(panels_->lastPopup.has_value()) << "a repair never asks for coins";
    }
}

TEST_F(UnlocksTest, LinkingTheTuningAssetRepairsFreeStuntsAndAutomaticCharacters) {
    SetUnlock(Character::Lick, UnlockType::Automatic, 0);
    SetUnlock(Character::Zoz, UnlockType::Coins, 10);
    // Linking the tuning values unlocks characters of type Automatic without a separate unlock
    // call. Zoz has a coin price and must stay locked.
    loader_->LinkValuesFromGeneralConfigs();
    EXPECT_TRUE(Flag(IntValueFlag::Character_LickUnlocked));
    EXPECT_FALSE(Flag(IntValueFlag::Character_ZozUnlocked));
}

// Makes one change of each kind through the facade, writes the store to a blob and loads it into
// an empty UserData, so each value found there must have come through the blob.
TEST_F(UnlocksTest, UnlocksSurviveTheSaveBlob) {
    SetUnlock(Character::Vesla, UnlockType::Automatic, 0);
    ASSERT_TRUE(data_->TryToUnlockCharacter(Character::Vesla, Reason::automatic));
    // MysteryUnlock opens an accessory without coins, missions or waiting, so no balance has to be
    // prepared.
    Accessory(1).UnlockType = UnlockType::MysteryUnlock;
    ASSERT_TRUE(data_->TryUnlockAccessory(1));
    ASSERT_TRUE(data_->TrySetCharacterEquippedAccessory(Character::Vesla, 1));
    data_->UnlockPowerUp(GLOBALTYPE::Skill_Pogostick);
    data_->IncreaseSuperHeroCount();
    data_->SelectedCharacter(Character::Vesla);

    int32_t version = 0;
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData(*store_, version);
    UserData fresh;
    // Loading uses the same version variable that was passed when the blob was generated, together
    // with the store's current generation count.
    ASSERT_TRUE(SaveBlob::LoadSave(fresh, version, 0, store_->generationCount, blob));
    for (IntValueFlag f : {IntValueFlag::Character_VeslaUnlocked, IntValueFlag::Accessory_CapeUnlocked,
                           IntValueFlag::PowerUp_Pogostick_Unlocked})
        EXPECT_TRUE(fresh.getIntFlag(f)) << static_cast<int>(f);
    // A character that was never unlocked must still be locked after loading, which rules out a
    // load that simply turns every flag on.
    EXPECT_FALSE(fresh.getIntFlag(IntValueFlag::Character_ZozUnlocked));
    EXPECT_EQ(fresh.getInt(IntValues::Vesla_AccessoryEquipped), 1);
    EXPECT_EQ(fresh.getInt(IntValues::SuperHero_Count), 1);
    EXPECT_EQ(fresh.getInt(IntValues::CurrentCharacter), static_cast<int32_t>(Character::Vesla));
}

}  // namespace
}  // namespace data_test
