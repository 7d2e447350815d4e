// Currencies and rewards on the data facade: the currency slots, giving and spending with their totals
// and popups, price checks, purchases, the chest queue, site and power-up unlocks, the buy-resources input,
// and balances that survive the save blob.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Tools.h"
#include "data/CurrenciesAsset.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/MissionFixesAsset.h"
#include "data/SaveBlob.h"
#include "data/SaveStoreTestFixture.h"
#include "level/ThemeInfoAsset.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::SaveBlob;
using Source = Analytics::CURRENCY_SOURCE;
using Sink = Analytics::CURRENCY_SINK;
using Structs::Value;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Fixture that puts a DataHandler on a fresh save, with a fixed clock, a ResLoad that carries
// hand-filled assets and a panel manager that records popups. Tests change balances through data_
// and check the raw slots through store_.
class CurrenciesTest : public data_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        now_ = platform::DateTime::TryCreate(2026, 3, 10, 12, 0, 0)->Ticks();
        // The clock stands still so that chest timers can be compared to the exact second.
        platform::Clock::SetFixedUtcNow(now_);
        CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();

        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        // The loader is switched off and serves only as the holder of the assets assigned by hand
        // below.
        loader_->enabled(false);
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->ChestTimerInHours = 3;
        tuning_->TokensFromAd = 7;
        tuning_->ResourceBaseCost = 50;
        // The loader gets a raw pointer, so the shared_ptr member has to keep the asset alive for
        // as long as the data facade may read it.
        loader_->GeneralConfigs = tuning_.get();
        chests_ = engine::ScriptableObject::CreateInstance<CurrenciesAsset>();
        // Only types listed in this asset count as chests. A chest type left out, such as
        // Reserved_Chest_2, is refused later on.
        for (GLOBALTYPE t : {GLOBALTYPE::Chest_Good, GLOBALTYPE::Chest_Better, GLOBALTYPE::Chest_Best, GLOBALTYPE::Chest_Mystery})
            chests_->Chests.emplace_back().ChestType = t;
        loader_->currenciesAsset = chests_.get();

        panels_ = engine::GameObject::Create("GUIPanels")->AddComponent<GUIPanels>();
        // Comes last, so messages logged while the objects were created do not disturb the counts
        // in the tests.
        log.clear();
    }
    void TearDown() override {
        // The fixed time is global state and would otherwise leak into the next test of the same
        // process.
        platform::Clock::Reset();
        SaveStoreTest::TearDown();
    }

    int32_t Get(IntValues slot) const { return store_->getInt(slot); }
    void Set(IntValues slot, int32_t value) { store_->setInt(slot, value); }
    // Popup requests seen by the panel manager (its own debug line).
    int Popups(const char* type) const { return log.count(std::string("异步生成面板：") + type); }

    // The fixed start time in ticks; a test moves the clock by setting a time relative to it.
    int64_t now_ = 0;
    DataHandler* data_ = nullptr;
    // Belongs to data_; the fixture only borrows it.
    UserData* store_ = nullptr;
    ResLoad* loader_ = nullptr;
    GUIPanels* panels_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<CurrenciesAsset> chests_;
};

TEST_F(CurrenciesTest, EveryCurrencyGoesToItsSlotAndOthersChangeNothing) {
    struct Row {
        GLOBALTYPE type;
        IntValues slot;
    };
    const Row rows[] = {
        {GLOBALTYPE::Currency_Customize, IntValues::Customize_Token},
        {GLOBALTYPE::Resource_Wood, IntValues::Resource_Wood},
        {GLOBALTYPE::Resource_Wire, IntValues::Resource_Wire},
        {GLOBALTYPE::Resource_Bricks, IntValues::Resource_Bricks},
        {GLOBALTYPE::Resource_Metal, IntValues::Resource_Metal},
        {GLOBALTYPE::Resource_Electronics, IntValues::Resource_Electronics},
        {GLOBALTYPE::Currency_Coins, IntValues::Coins},
        {GLOBALTYPE::Currency_Energy, IntValues::Mission_Energy},
        {GLOBALTYPE::Currency_CharacterToken, IntValues::Character_Token},
        {GLOBALTYPE::Currency_PowerUpToken, IntValues::PowerUp_Token},
        {GLOBALTYPE::Currency_TokenDoubleCoins, IntValues::Currency_TokenDoubleCoins},
        {GLOBALTYPE::Currency_TokenMagnet, IntValues::Currency_TokenMagnet},
        {GLOBALTYPE::Currency_TokenFirstPerson, IntValues::Currency_TokenFirstPerson},
        {GLOBALTYPE::Currency_TokenPogoStick, IntValues::Currency_TokenPogoStick},
    };
    // The amount grows by one per row, so a gain booked for the wrong currency shows up as a wrong
    // number. Customization tokens, in the first row, get 10 and coins, in the seventh, get 16,
    // which are the lifetime totals expected after the loop.
    int32_t amount = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumToString(row.type));
        EXPECT_EQ(DataHandler::CurrencySaveValue(row.type), row.slot);
        // Read first because a slot need not start at zero; only the difference is checked.
        const int32_t before = Get(row.slot);
        data_->GiveCurrency(row.type, amount, Source::mission_reward, true);
        EXPECT_EQ(Get(row.slot), before + amount);
        EXPECT_EQ(data_->GetResourceAmount(row.type), before + amount);
        ++amount;
    }
    // Only coins and customization tokens keep lifetime totals.
    EXPECT_EQ(Get(IntValues::TotalCoinsGained), 16);
    EXPECT_EQ(Get(IntValues::TotalCustomizeTokensGained), 10);
    EXPECT_EQ(log.count("Unknow resource type."), 0);

    // Currency types without a slot.
    for (GLOBALTYPE type : {GLOBALTYPE::Currency_Crystal, GLOBALTYPE::Currency_EventToken}) {
        log.clear();
        // Comparing the store's generation covers the whole save at once, where checking single
        // slots could miss a stray write.
        const int32_t generation = store_->generationCount;
        data_->GiveCurrency(type, 50, Source::mission_reward, true);
        EXPECT_EQ(log.count("Unknow resource type. " + engine::EnumToString(type)), 1);
        EXPECT_EQ(store_->generationCount, generation);  // nothing written
        EXPECT_EQ(DataHandler::CurrencySaveValue(type), IntValues::None);
    }
}

TEST_F(CurrenciesTest, CoinsAndTokensInAndOutKeepTheirTotals) {
    // Two routes lead to the same balance and total: CoinsGiven directly, and GiveCurrency with
    // the coin type. 300 + 200 makes 500 in both slots.
    data_->CoinsGiven(300, Source::free_run_collected, true);
    data_->GiveCurrency(GLOBALTYPE::Currency_Coins, 200, Source::chest, false);
    EXPECT_EQ(data_->CurrentCoinAmount(), 500);
    EXPECT_EQ(Get(IntValues::TotalCoinsGained), 500);

    // 500 - 120 leaves 380, and the spent total starts at 120. Spending the remaining 380 brings
    // that total to 500.
    EXPECT_TRUE(data_->TrySpendCoins(120, Sink::continue_run));
    EXPECT_EQ(data_->CurrentCoinAmount(), 380);
    EXPECT_EQ(Get(IntValues::TotalCoinsSpent), 120);

    // Exactly the balance: 0 left; one more: refused with the not-enough-coins popup.
    EXPECT_TRUE(data_->TrySpendCoins(380, Sink::unlock_character));
    EXPECT_EQ(data_->CurrentCoinAmount(), 0);
    EXPECT_EQ(Get(IntValues::TotalCoinsSpent), 500);
    data_->CoinsGiven(10, Source::free_run_collected, true);
    EXPECT_FALSE(data_->TrySpendCoins(11, Sink::unlock_character));
    EXPECT_EQ(data_->CurrentCoinAmount(), 10);
    // A refused spend must leave the total alone as well as the balance.
    EXPECT_EQ(Get(IntValues::TotalCoinsSpent), 500);
    EXPECT_EQ(Popups("ClaimReward"), 1);
    // Fatal because the following lines dereference the popup.
    ASSERT_TRUE(panels_->lastPopup);
    EXPECT_EQ(panels_->lastPopup->headerText, "金币不足");
    EXPECT_EQ(panels_->lastPopup->secondHeaderText, "");
    EXPECT_EQ(panels_->lastPopup->lowestText, "x3000");

    // Customization tokens: the same with their own totals and popup.
    data_->CustomizationTokensGiven(8, Source::shop_free, true);
    EXPECT_TRUE(data_->TrySpendCustomizeTokens(8, Sink::character_customization));
    EXPECT_EQ(data_->CurrentCustomizeTokenAmount(), 0);
    EXPECT_EQ(Get(IntValues::TotalCustomizeTokensGained), 8);
    EXPECT_EQ(Get(IntValues::TotalCustomizeTokensSpent), 8);
    EXPECT_FALSE(data_->TrySpendCustomizeTokens(1, Sink::character_customization));
    EXPECT_EQ(Popups("OutOfTokens"), 1);
    EXPECT_EQ(panels_->lastPopup->headerText, "");
    // The 7 is the TokensFromAd value set in SetUp.
    EXPECT_EQ(panels_->lastPopup->secondHeaderText, "x7");
    EXPECT_EQ(panels_->lastPopup->lowestText, Loc::getString(Loc::ID::txt_get_free_tokens));

    // Character and power-up tokens: no totals, no popup.
    data_->CharacterTokensGiven(3);
    // The refused attempt goes first. The three tokens must still be there for the next line to
    // succeed.
    EXPECT_FALSE(data_->TrySpendCharacterTokens(4));
    EXPECT_TRUE(data_->TrySpendCharacterTokens(3));
    EXPECT_EQ(data_->CurrentCharacterTokenAmount(), 0);
    data_->GiveCurrency(GLOBALTYPE::Currency_TokenMagnet, 2, Source::chest, false);
    EXPECT_FALSE(data_->TrySpendPowerUpTokens(GLOBALTYPE::Currency_TokenMagnet, 3));
    EXPECT_TRUE(data_->TrySpendPowerUpTokens(GLOBALTYPE::Currency_TokenMagnet, 2));
    EXPECT_EQ(Get(IntValues::Currency_TokenMagnet), 0);
    // Both popups date from the coin and customization refusals above, so the refused character
    // and power-up tokens added none.
    EXPECT_EQ(Popups("ClaimReward") + Popups("OutOfTokens"), 2);
}

TEST_F(CurrenciesTest, NothingHappensForAmountsOfZeroOrLess) {
    // A balance other than zero, so that a subtraction or a reset would be seen.
    Set(IntValues::Coins, 40);
    const int32_t generation = store_->generationCount;
    // The types cover plain currency, chests and unlock rewards. For a site or power-up reward the
    // amount is a number that names what to unlock, so 0 and -5 must be stopped before they are
    // used that way.
    for (int32_t amount : {0, -5}) {
        for (GLOBALTYPE type : {GLOBALTYPE::Currency_Coins, GLOBALTYPE::Chest_Good, GLOBALTYPE::Reward_UnlockSite,
                                GLOBALTYPE::Reward_UnlockPowerUp, GLOBALTYPE::Reward_UnlockCharacter}) {
            data_->GiveCurrency(type, amount, Source::login_calendar, true);
        }
        data_->CoinsGiven(amount, Source::free_run_collected, true);
        data_->CustomizationTokensGiven(amount, Source::shop_free, true);
        data_->CharacterTokensGiven(amount);
    }
    EXPECT_EQ(store_->generationCount, generation);
    EXPECT_EQ(Get(IntValues::Coins), 40);
    EXPECT_EQ(Get(IntValues::Chest_Slot_1), 0);
    // The character reward without its asset would log this text, so its absence shows that the
    // amount is rejected before the unlock is tried.
    EXPECT_EQ(log.count("TryToUnlockCharacter"), 0);
}

TEST_F(CurrenciesTest, EnergyGivenAsARewardMayPassTheCap) {
    // Starts exactly at the cap: if the reward were clamped to MissionEnergyMax, the balance would
    // not move at all.
    Set(IntValues::Mission_Energy, tuning_->MissionEnergyMax);
    data_->GiveCurrency(GLOBALTYPE::Currency_Energy, 10, Source::chest, true);
    EXPECT_EQ(Get(IntValues::Mission_Energy), tuning_->MissionEnergyMax + 10);
}

TEST_F(CurrenciesTest, ChestsFillTheSlotThenTheQueue) {
    // From the login calendar: straight into the empty slot, timer started, no complaint.
    data_->GiveCurrency(GLOBALTYPE::Chest_Better, 5, Source::login_calendar, false);
    EXPECT_EQ(data_->GetSlotChestType(0), GLOBALTYPE::Chest_Better);
    // ChestTimerInHours is 3 in SetUp, which makes 3 * 3600 = 10800 seconds from the fixed time.
    EXPECT_EQ(data_->ChestTimerOpeningSeconds(), Tools::getSecondsSinceEpoch() + 3 * 3600);
    EXPECT_EQ(log.count("Give proper gain reason"), 0);
    // The queue count leaves out the chest that sits in the slot.
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Better), 0);  // one chest per call, whatever the amount

    // From elsewhere: logged, still queued behind the slot chest; the timer stays.
    platform::Clock::SetFixedUtcNow(now_ + 100 * platform::TimeSpan::TicksPerSecond);
    // Taken after the clock moved on by 100 seconds. If one of the queued chests restarted the
    // timer, it would end 100 seconds later than this value.
    const int32_t timer = data_->ChestTimerOpeningSeconds();
    data_->GiveCurrency(GLOBALTYPE::Chest_Good, 1, Source::mission_reward, false);
    data_->GiveCurrency(GLOBALTYPE::Chest_Good, 1, Source::mission_reward, false);
    data_->AddNewChest(GLOBALTYPE::Chest_Best, Analytics::CHEST_GAIN_REASON::shop_purchase);
    // One message for each GiveCurrency call with mission_reward. AddNewChest is given its own
    // gain reason and logs none.
    EXPECT_EQ(log.count("Give proper gain reason"), 2);
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Good), 2);
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Best), 1);
    // The queue length is kept in the save, in one slot per chest type.
    EXPECT_EQ(Get(IntValues::Good_Chest_Count), 2);
    EXPECT_EQ(data_->GetSlotChestType(0), GLOBALTYPE::Chest_Better);
    EXPECT_EQ(data_->ChestTimerOpeningSeconds(), timer);

    // A mystery chest has no queue: dropped while the slot is taken.
    data_->AddNewChest(GLOBALTYPE::Chest_Mystery, Analytics::CHEST_GAIN_REASON::free_mystery_chest);
    EXPECT_EQ(log.count("Unknown chest type Chest_Mystery"), 1);
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Mystery), 0);

    // Not a chest of the asset: never in the slot.
    Set(IntValues::Chest_Slot_1, 0);
    // The slot was emptied just before, so the refusal is due to the chest type and not to an
    // occupied slot.
    data_->AddNewChest(GLOBALTYPE::Reserved_Chest_2, Analytics::CHEST_GAIN_REASON::debug_window);
    EXPECT_EQ(Get(IntValues::Chest_Slot_1), 0);
    // Slot index 0 is the one used above; index 1 has no save value and is logged as invalid.
    EXPECT_EQ(DataHandler::GetSlotSaveValue(1), IntValues::None);
    EXPECT_EQ(log.count("Invalid slotIndex 1"), 1);
}

TEST_F(CurrenciesTest, RewardsUnlockSitesAndPowerUps) {
    auto themes = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
    // The site number is the index into this list, so five entries are needed to reach site 4.
    themes->SiteInfos.resize(5);
    themes->SiteInfos[2].UnlockValue = IntValueFlag::Site_Raridedu_Rooftops_Unlocked;
    themes->SiteInfos[3].UnlockValue = IntValueFlag::Site_Rezovovu_ZaradAruzu_Unlocked;
    themes->SiteInfos[4].UnlockValue = IntValueFlag::Site_Raridedu_Fruitmarket_Unlocked;
    // Bit n links site n: (1 << 2) | (1 << 3) is 12 and names sites 2 and 3.
    themes->SiteInfos[4].LinkedSites = static_cast<Enums::SiteFlags>((1 << 2) | (1 << 3));
    loader_->themeInfoAsset = themes.get();

    // The amount carries the site number. Site 4 gets its own flag, and the linked sites 2 and 3
    // get theirs in the same call.
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockSite, 4, Source::mission_reward, false);
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::Site_Raridedu_Fruitmarket_Unlocked));
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::Site_Raridedu_Rooftops_Unlocked));
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::Site_Rezovovu_ZaradAruzu_Unlocked));
    EXPECT_TRUE(data_->IsSiteUnlocked(Enums::Site::Raridedu_Rooftops));

    struct Row {
        GLOBALTYPE type;
        IntValueFlag flag;
    };
    const Row rows[] = {
        {GLOBALTYPE::Skill_SuperPowers, IntValueFlag::PowerUp_SuperPowers_Unlocked},
        {GLOBALTYPE::Skill_DoubleCoins, IntValueFlag::PowerUp_DoubleCoins_Unlocked},
        {GLOBALTYPE::Skill_Magnet, IntValueFlag::PowerUp_Magnet_Unlocked},
        {GLOBALTYPE::Skill_FirstPerson, IntValueFlag::PowerUp_FirstPerson_Unlocked},
        {GLOBALTYPE::Skill_Pogostick, IntValueFlag::PowerUp_Pogostick_Unlocked},
    };
    for (const Row& row : rows) {
        // Checked before the reward, so that the true answer afterwards is known to come from it.
        EXPECT_FALSE(data_->IsPowerUpUnlocked(row.type));
        // As with sites, the amount is not a quantity: it is the number of the power-up type to
        // unlock.
        data_->GiveCurrency(GLOBALTYPE::Reward_UnlockPowerUp, static_cast<int32_t>(row.type), Source::mission_reward, false);
        EXPECT_TRUE(store_->getIntFlag(row.flag)) << engine::EnumToString(row.type);
        EXPECT_TRUE(data_->IsPowerUpUnlocked(row.type));
    }
    // The super-hero flag comes from the first story mission, not from a reward.
    data_->UnlockPowerUp(GLOBALTYPE::Skill_SuperHero);
    // 103 is the number of Skill_SuperHero. The type is reported as unknown and its flag stays
    // off.
    EXPECT_EQ(log.count("Unknown powerUpType 103"), 1);
    EXPECT_FALSE(store_->getIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked));

    // Character and accessory rewards without the character and accessory assets: logged, nothing changes.
    const int32_t coins = Get(IntValues::Coins);
    data_->GiveCurrency(GLOBALTYPE::Reward_UnlockCharacter, 2, Source::mission_reward, false);
    // TryUnlockAccessory reports the failure by its result. The character reward goes through
    // GiveCurrency, whose result is not checked here, so its log message is what shows the
    // failure.
    EXPECT_FALSE(data_->TryUnlockAccessory(3));
    EXPECT_EQ(log.count("TryToUnlockCharacter without the save or the character asset"), 1);
    EXPECT_EQ(log.count("TryUnlockAccessory without the save or the accessory asset"), 1);
    EXPECT_EQ(Get(IntValues::Coins), coins);
}

// ---- what this facade does differently from a plain add ----

TEST_F(CurrenciesTest, GainsStopAtTheLargestIntInsteadOfWrapping) {
    // A clamping limit on the coin slot: a wrapped sum would be clamped to 0.
    auto limits = EmptyLimits(495);
    // Without a stop, kMax - 5 + 10 would wrap to -2147483644, and this limit would turn that into
    // 0. A full purse would then be emptied by a gain.
    limits->intLimits[static_cast<size_t>(IntValues::Coins)] = {0, kMax, 0, ValueOverLimitAction::Clamp};
    Install(limits);
    Set(IntValues::Coins, kMax - 5);
    // The total starts at a different distance from the end than the balance, so both have to stop
    // on their own.
    Set(IntValues::TotalCoinsGained, kMax - 1);
    data_->CoinsGiven(10, Source::free_run_collected, true);
    EXPECT_EQ(Get(IntValues::Coins), kMax);
    EXPECT_EQ(Get(IntValues::TotalCoinsGained), kMax);
    data_->GiveCurrency(GLOBALTYPE::Currency_Coins, kMax, Source::chest, false);
    EXPECT_EQ(Get(IntValues::Coins), kMax);

    // This test gives only the coin slot a limit of its own. For wood and the tokens below, the
    // stop has to come from the way the facade adds.
    Set(IntValues::Resource_Wood, kMax);
    data_->GiveCurrency(GLOBALTYPE::Resource_Wood, 1, Source::mission_reward, false);
    EXPECT_EQ(Get(IntValues::Resource_Wood), kMax);
    Set(IntValues::Customize_Token, kMax - 1);
    data_->CustomizationTokensGiven(3, Source::shop_free, false);
    EXPECT_EQ(Get(IntValues::Customize_Token), kMax);
    Set(IntValues::Character_Token, kMax);
    // The largest possible overshoot: a full balance plus the largest amount.
    data_->CharacterTokensGiven(kMax);
    EXPECT_EQ(Get(IntValues::Character_Token), kMax);
}

TEST_F(CurrenciesTest, NegativeSpendsAreRefused) {
    Set(IntValues::Coins, 10);
    Set(IntValues::Resource_Metal, 10);
    Set(IntValues::Customize_Token, 10);
    Set(IntValues::Character_Token, 10);
    Set(IntValues::Currency_TokenFirstPerson, 10);
    // Subtracting -5 would raise a balance from 10 to 15, so a negative spend would be a hidden
    // gain. The slots are checked for exactly 10 at the end.
    EXPECT_FALSE(data_->TrySpendCoins(-5, Sink::none));
    EXPECT_FALSE(data_->TrySpendCustomizeTokens(-5, Sink::none));
    EXPECT_FALSE(data_->TrySpendCharacterTokens(-5));
    EXPECT_FALSE(data_->TrySpendPowerUpTokens(GLOBALTYPE::Currency_TokenFirstPerson, -5));
    EXPECT_FALSE(data_->TrySpendCurrency({GLOBALTYPE::Resource_Metal, -5}, Sink::none));
    // The first entry is affordable on its own. One negative entry makes the whole list invalid,
    // so the metal must not be taken either.
    const std::vector<Value> prices = {{GLOBALTYPE::Resource_Metal, 2}, {GLOBALTYPE::Currency_Coins, -5}};
    EXPECT_FALSE(data_->CheckIfEnoughResources(prices));
    EXPECT_FALSE(data_->TrySpendCurrencies(prices));
    for (IntValues slot : {IntValues::Coins, IntValues::Resource_Metal, IntValues::Customize_Token,
                           IntValues::Character_Token, IntValues::Currency_TokenFirstPerson})
        EXPECT_EQ(Get(slot), 10);
    // At least one message for each of the five single spends above.
    EXPECT_GE(log.count("negative amount refused -5"), 5);
    // The check logs the bad entry once, and the attempted spend logs it once more.
    EXPECT_EQ(log.count("negative price entry refused Currency_Coins -5"), 2);
    EXPECT_EQ(Get(IntValues::TotalCoinsSpent), 0);
}

TEST_F(CurrenciesTest, PricesOfOneTypeAreAddedUpBeforeTheyAreChecked) {
    Set(IntValues::Resource_Wood, 60);
    Set(IntValues::Coins, 500);
    const std::vector<Value> twoWood = {{GLOBALTYPE::Resource_Wood, 50}, {GLOBALTYPE::Resource_Wood, 50}};
    // Each entry alone fits into the 60 wood held, but together they ask for 100. Checking them
    // one by one would accept a price that cannot be paid.
    EXPECT_TRUE(data_->CheckIfEnoughResource(twoWood[0]));
    EXPECT_FALSE(data_->CheckIfEnoughResources(twoWood));
    EXPECT_FALSE(data_->TrySpendCurrencies(twoWood));
    EXPECT_EQ(Get(IntValues::Resource_Wood), 60);

    // Affordable: every entry is paid, coins also count as spent.
    const std::vector<Value> repair = {{GLOBALTYPE::Resource_Wood, 30},
                                       {GLOBALTYPE::Currency_Coins, 200},
                                       {GLOBALTYPE::Resource_Wood, 30}};
    // Wood adds up to 30 + 30 = 60, exactly what is held, so the spend leaves 0 wood and 500 - 200
    // = 300 coins.
    EXPECT_TRUE(data_->CheckIfEnoughResources(repair));
    EXPECT_TRUE(data_->TrySpendCurrencies(repair));
    EXPECT_EQ(Get(IntValues::Resource_Wood), 0);
    EXPECT_EQ(Get(IntValues::Coins), 300);
    EXPECT_EQ(Get(IntValues::TotalCoinsSpent), 200);
    // An empty price list asks for nothing and is therefore affordable.
    EXPECT_TRUE(data_->CheckIfEnoughResources(std::vector<Value>{}));

    // One entry short: nothing is spent.
    const std::vector<Value> shortOne = {{GLOBALTYPE::Currency_Coins, 100}, {GLOBALTYPE::Resource_Bricks, 1}};
    // The coins come first and are available, but there are no bricks. The whole list has to be
    // checked before the first deduction, or 100 coins would be lost.
    EXPECT_FALSE(data_->TrySpendCurrencies(shortOne));
    EXPECT_EQ(Get(IntValues::Coins), 300);

    // A single spend of something other than coins: no totals, no popup.
    Set(IntValues::Resource_Wire, 4);
    // Refused with 4 held; the next line can pay 4 only because this attempt took nothing.
    EXPECT_FALSE(data_->TrySpendCurrency({GLOBALTYPE::Resource_Wire, 5}, Sink::buy_resources));
    EXPECT_TRUE(data_->TrySpendCurrency({GLOBALTYPE::Resource_Wire, 4}, Sink::buy_resources));
    EXPECT_EQ(Get(IntValues::Resource_Wire), 0);
    EXPECT_EQ(Popups("ClaimReward"), 0);
}

TEST_F(CurrenciesTest, PurchasesPayOnlyForSomethingThatHasAnEffect) {
    Set(IntValues::Coins, 1000);
    // The first value is the price and the second is what is bought: 1000 - 150 leaves 850.
    EXPECT_TRUE(data_->PurchaseCurrency({GLOBALTYPE::Currency_Coins, 150}, {GLOBALTYPE::Resource_Bricks, 3}));
    EXPECT_EQ(Get(IntValues::Coins), 850);
    EXPECT_EQ(Get(IntValues::Resource_Bricks), 3);

    struct Case {
        Value toBuy;
    };
    const Case nothing[] = {
        {{GLOBALTYPE::Currency_Crystal, 5}},   // no slot
        {{GLOBALTYPE::Reserved_Chest_3, 1}},   // not a chest of the asset
        {{GLOBALTYPE::Resource_Wood, 0}},      // nothing to give
        {{GLOBALTYPE::MainCharacter, 1}},
    };
    // 850 coins would cover the price of 100 each time, so the refusal is due to the goods. They
    // have to be judged before any coins are taken.
    for (const Case& c : nothing) {
        EXPECT_FALSE(data_->PurchaseCurrency({GLOBALTYPE::Currency_Coins, 100}, c.toBuy));
        EXPECT_EQ(Get(IntValues::Coins), 850);
    }
    EXPECT_EQ(log.count("PurchaseCurrency nothing to buy"), 4);

    // A chest counts as an effect; too few coins pays nothing and gives nothing.
    EXPECT_TRUE(data_->PurchaseCurrency({GLOBALTYPE::Currency_Coins, 50}, {GLOBALTYPE::Chest_Good, 1}));
    // The slot was still empty, so the chest bought goes straight into it and not into the queue.
    EXPECT_EQ(Get(IntValues::Chest_Slot_1), static_cast<int32_t>(GLOBALTYPE::Chest_Good));
    // After the chest 800 coins are left, too few for 5000. This is the one refusal in the test
    // that raises the coins popup; the purchases with nothing to buy raised none.
    EXPECT_FALSE(data_->PurchaseCurrency({GLOBALTYPE::Currency_Coins, 5000}, {GLOBALTYPE::Resource_Metal, 1}));
    EXPECT_EQ(Get(IntValues::Resource_Metal), 0);
    EXPECT_EQ(Popups("ClaimReward"), 1);
}

TEST_F(CurrenciesTest, BuyingTheMissingResourcesOfTheNextRepair) {
    auto repairs = engine::ScriptableObject::CreateInstance<MissionFixesAsset>();
    // MissionFixesDoneCount selects the level: 0 and 1 are the two entries here, and 2 lies past
    // the end.
    repairs->RepairableLevels.resize(2);
    // Wood is named twice on purpose. Unlike TrySpendCurrencies, which would add these up to 7,
    // the purchase goes by the last entry, 5.
    repairs->RepairableLevels[0].Costs = {{GLOBALTYPE::Resource_Wood, 2}, {GLOBALTYPE::Resource_Wood, 5}};
    repairs->RepairableLevels[1].Costs = {{GLOBALTYPE::Resource_Metal, kMax}};
    // The loader keeps a raw pointer, so the local `repairs` must stay in scope while the button
    // is used.
    loader_->MissionFixesAsset = repairs.get();
    auto* hub = engine::GameObject::Create("Hub")->AddComponent<EventHandler>();
    Frames(1);  // the hub registers its handlers when it starts
    const auto buy = [&](GLOBALTYPE type) {
        // The button input carries the resource type as its number in decimal text, which is why
        // the word "wood" further down has no effect.
        hub->DefaultBehaviour(Brisko::Input::ID::Button_BuyResources, std::to_string(static_cast<int>(type)), nullptr);
    };

    // The last cost entry of the type counts: 5 wood, 2 held, 3 missing at 50 coins each.
    Set(IntValues::Resource_Wood, 2);
    Set(IntValues::Coins, 1000);
    buy(GLOBALTYPE::Resource_Wood);
    // Three missing pieces at ResourceBaseCost 50 cost 150, so the coins go from 1000 to 850.
    EXPECT_EQ(Get(IntValues::Resource_Wood), 5);
    EXPECT_EQ(Get(IntValues::Coins), 850);

    log.clear();
    // Pressing again when the need is already met is logged as an error and costs nothing.
    buy(GLOBALTYPE::Resource_Wood);
    EXPECT_EQ(log.count("Button_BuyResources error, resourceType: Resource_Wood current: 5 required: 5"), 1);
    // Wire is not among the costs of this level, so the required amount is 0 and the same error
    // branch is taken.
    buy(GLOBALTYPE::Resource_Wire);
    EXPECT_EQ(log.count("Button_BuyResources error, resourceType: Resource_Wire current: 0 required: 0"), 1);
    EXPECT_EQ(Get(IntValues::Coins), 850);
    hub->DefaultBehaviour(Brisko::Input::ID::Button_BuyResources, "wood", nullptr);  // no number: nothing
    EXPECT_EQ(Get(IntValues::Coins), 850);

    // A price past the int range is refused instead of wrapping.
    Set(IntValues::MissionFixesDoneCount, 1);
    Set(IntValues::Coins, kMax);
    // The second level needs kMax metal. At 50 coins each that is far past the int range, and in
    // 32 bits the price would wrap to -50, which any balance could pay.
    buy(GLOBALTYPE::Resource_Metal);
    EXPECT_EQ(log.count("Button_BuyResources price out of range"), 1);
    EXPECT_EQ(Get(IntValues::Coins), kMax);
    EXPECT_EQ(Get(IntValues::Resource_Metal), 0);

    // Every level bought: nothing to buy.
    Set(IntValues::MissionFixesDoneCount, 2);
    log.clear();
    buy(GLOBALTYPE::Resource_Metal);
    // With both levels done the button is ignored silently: neither an error nor a popup request
    // may appear in the log.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(CurrenciesTest, BalancesTotalsAndChestsSurviveTheSaveBlob) {
    data_->CoinsGiven(900, Source::free_run_collected, true);
    // Leaves 900 - 250 = 650 coins, while the gained and spent totals stay 900 and 250, so the
    // three slots hold different numbers.
    EXPECT_TRUE(data_->TrySpendCoins(250, Sink::skip_chest_timer));
    data_->CustomizationTokensGiven(12, Source::shop_free, true);
    EXPECT_TRUE(data_->TrySpendCustomizeTokens(5, Sink::character_customization));
    data_->GiveCurrency(GLOBALTYPE::Resource_Electronics, 7, Source::mission_reward, false);
    data_->GiveCurrency(GLOBALTYPE::Currency_Energy, 3, Source::chest, false);
    // The first chest takes the empty slot, and the next two go to the queue. That gives the blob
    // a slot chest, a running timer and two queue counts of 1.
    data_->AddNewChest(GLOBALTYPE::Chest_Best, Analytics::CHEST_GAIN_REASON::trophy_road);
    data_->AddNewChest(GLOBALTYPE::Chest_Good, Analytics::CHEST_GAIN_REASON::trophy_road);
    data_->AddNewChest(GLOBALTYPE::Chest_Better, Analytics::CHEST_GAIN_REASON::trophy_road);

    int32_t version = 0;
    // Runs before the load because the same `version` variable is then passed to LoadSave along
    // with the store's generation.
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData(*store_, version);
    UserData fresh;
    // Fatal, since comparing slots of a store that failed to load would only produce follow-up
    // failures.
    ASSERT_TRUE(SaveBlob::LoadSave(fresh, version, 0, store_->generationCount, blob));
    for (IntValues slot : {IntValues::Coins, IntValues::TotalCoinsGained, IntValues::TotalCoinsSpent,
                           IntValues::Customize_Token, IntValues::TotalCustomizeTokensGained,
                           IntValues::TotalCustomizeTokensSpent, IntValues::Resource_Electronics,
                           IntValues::Mission_Energy, IntValues::Chest_Slot_1, IntValues::Chest_Timer_Seconds,
                           IntValues::Good_Chest_Count, IntValues::Better_Chest_Count, IntValues::Best_Chest_Count})
        EXPECT_EQ(fresh.getInt(slot), store_->getInt(slot)) << static_cast<int>(slot);
    // The loop above would also pass if both stores held the same wrong values, so the main
    // results are checked against fixed numbers as well.
    EXPECT_EQ(fresh.getInt(IntValues::Coins), 650);
    EXPECT_EQ(fresh.getInt(IntValues::TotalCoinsSpent), 250);
    EXPECT_EQ(fresh.getInt(IntValues::Chest_Slot_1), static_cast<int32_t>(GLOBALTYPE::Chest_Best));
    EXPECT_EQ(fresh.getInt(IntValues::Good_Chest_Count), 1);
    EXPECT_EQ(fresh.getInt(IntValues::Better_Chest_Count), 1);
}

TEST_F(CurrenciesTest, PopupRequestsOfNoPopupTypeAreRefused) {
    // A refused request answers 0, while an accepted one answers a positive number, as the last
    // call shows. None (0) and COUNT (20) are the two ends of the enum, and neither names a popup.
    EXPECT_EQ(panels_->ShowGUIPopupAsync(Enums::PopupType::None, "a", "b", "c"), 0);
    EXPECT_EQ(panels_->ShowGUIPopupAsync(Enums::PopupType::COUNT, "a", "b", "c"), 0);
    EXPECT_EQ(log.count("ShowGUIPopup invalid popupType 0 None"), 1);
    EXPECT_EQ(log.count("ShowGUIPopup invalid popupType 20 COUNT"), 1);
    // A refused request must not leave a popup behind; lastPopup is still unset because this test
    // has shown none before.
    EXPECT_FALSE(panels_->lastPopup);
    EXPECT_GT(panels_->ShowGUIPopupAsync(Enums::PopupType::OutOfEnergy, "", "", ""), 0);
    EXPECT_EQ(Popups("OutOfEnergy"), 1);
}

}  // namespace
