// Chests: the roll of a chest's contents on the main object's seeded generator, opening a chest (its
// multiplier and the tight-energy rule), the slot's timer and queue, and the revenue rows of the asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/EconomyTestFixture.h"
#include "engine/random/MT19937.h"
#include "engine/serialize/Json.h"

namespace data_test {
namespace {

using Tier = CurrenciesAsset::Tier;
using Structs::Value;
using Gain = Analytics::CHEST_GAIN_REASON;

// Each test adds the chests it needs to an asset that starts with a small hand-made tier table, so
// expected amounts can be worked out by hand. A chest that a test has not added counts as unknown,
// and several tests rely on that.
class ChestsTest : public EconomyTest {
protected:
    // The base SetUp has to run first, because the table is written into the inherited chests_.
    // Changing a weight or amount here changes the expected sums in the tests below.
    void SetUp() override {
        EconomyTest::SetUp();
        // Tier 1: coins 10 (weight 3) or 20 (weight 1), or one character token; tier 2: coins 50; tier 3:
        // energy without amounts (1 each).
        chests_->CurrencyTiers = {
            {Tier::Tier_1,
             {{GLOBALTYPE::Currency_Coins, {{3, 10}, {1, 20}}}, {GLOBALTYPE::Currency_CharacterToken, {{1, 1}}}}},
            {Tier::Tier_2, {{GLOBALTYPE::Currency_Coins, {{1, 50}}}}},
            {Tier::Tier_3, {{GLOBALTYPE::Currency_Energy, {}}}},
        };
    }

    // The returned reference points into the Chests vector, so it may dangle once another chest is
    // added. Fill a chest in before the next call.
    CurrenciesAsset::Chest& AddChest(GLOBALTYPE type) {
        chests_->Chests.push_back({});
        chests_->Chests.back().ChestType = type;
        return chests_->Chests.back();
    }
    // Rolls advance this generator, so a test that needs a repeatable result must seed again right
    // before each roll.
    void Seed(uint32_t seed) { main_->RandomGenerator.init_genrand(seed); }
};

// Tier 2 holds one currency with one amount, so the seed cannot change the outcome: coins 5 + 50 +
// 50 = 105. Tier 3 has no amounts, and its two picks count 1 each, giving 2 energy.
TEST_F(ChestsTest, FixedAndGuaranteedContentsMergeIntoTheFirstValueOfTheirType) {
    CurrenciesAsset::Chest& chest = AddChest(GLOBALTYPE::Chest_Good);
    chest.ChestPredefinedRewards = {{GLOBALTYPE::Currency_Coins, 5}, {GLOBALTYPE::Currency_Coins, 7}};
    chest.ChestGuaranteedRewards = {{Tier::Tier_2, 1}, {Tier::Tier_2, 1}, {Tier::Tier_3, 2}};
    Seed(1);
    // No random picks: the fixed values stay apart, the tier picks join the first coins and one energy.
    EXPECT_EQ(chests_->CreateChestRewards(GLOBALTYPE::Chest_Good),
              (std::vector<Value>{{GLOBALTYPE::Currency_Coins, 105}, {GLOBALTYPE::Currency_Coins, 7},
                                  {GLOBALTYPE::Currency_Energy, 2}}));
    // Rolled into a caller's list, a value of the same type there takes the picks.
    std::vector<Value> list{{GLOBALTYPE::Currency_Energy, 4}};
    // The 4 energy already in the list take the two tier 3 picks and become 6, keeping their place
    // at the front. The fixed coins are appended behind them as separate values, and the first of
    // these again collects the tier 2 picks.
    chests_->CreateChestRewardsToList(GLOBALTYPE::Chest_Good, list);
    EXPECT_EQ(list, (std::vector<Value>{{GLOBALTYPE::Currency_Energy, 6}, {GLOBALTYPE::Currency_Coins, 105},
                                        {GLOBALTYPE::Currency_Coins, 7}}));
    // An unknown chest leaves the list as it was.
    EXPECT_EQ(chests_->CreateChestRewardsToList(GLOBALTYPE::Chest_Best, list).size(), 3u);
    // The text has to stay letter for letter what the asset logs, or the count drops to 0.
    EXPECT_EQ(log.count("Unknow chestType: Chest_Best"), 1);
}

// Two ways to find nothing are covered: a tier whose row exists but lists no currencies, and
// Tier::None, which has no row in the table. Both give index -1 and the value {None, 0}.
TEST_F(ChestsTest, ATierWithoutCurrenciesGivesNothingInsteadOfReadingOutsideTheList) {
    chests_->CurrencyTiers[0].Currencies.clear();
    EXPECT_EQ(chests_->RandomizeTierResourceIndex(Tier::Tier_1), -1);
    EXPECT_EQ(chests_->RandomizeTierResourceIndex(Tier::None), -1);
    EXPECT_EQ(chests_->RandomizeResourcesFromTier(Tier::Tier_1), (Value{GLOBALTYPE::None, 0}));
    EXPECT_EQ(chests_->RandomizeResourcesFromTier(Tier::None), (Value{GLOBALTYPE::None, 0}));
    // Four calls above find nothing, yet only two messages are expected.
    EXPECT_EQ(log.count("Resource not found from CurrencyTiers!"), 2);
}

TEST_F(ChestsTest, RandomPicksUseTheInclusiveCountRangeAndTheEntryPositionAsTier) {
    CurrenciesAsset::Chest& chest = AddChest(GLOBALTYPE::Chest_Better);
    chest.ChestRandomRewards.RandomMinCount = 2;
    chest.ChestRandomRewards.RandomMaxCount = 4;
    // Only the third entry has weight: every pick is tier 3 whatever the entries' own tier fields say.
    chest.ChestRandomRewards.RandomRewards = {{Tier::Tier_3, 0}, {Tier::Tier_3, 0}, {Tier::Tier_1, 1}};
    // Tier 3 energy is worth 1 per pick and the picks merge into one value, so the Amount equals
    // the number of picks rolled.
    std::set<int32_t> counts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Seed(seed);
        const std::vector<Value> rewards = chests_->CreateChestRewards(GLOBALTYPE::Chest_Better);
        ASSERT_EQ(rewards.size(), 1u);
        // The third entry calls itself Tier_1, which would give coins or a character token.
        // Getting energy shows that its position decided the tier.
        EXPECT_EQ(rewards[0].Type, GLOBALTYPE::Currency_Energy);
        counts.insert(rewards[0].Amount);
    }
    // Comparing the whole set checks both ends at once: a maximum treated as exclusive would lose
    // the 4, and a count outside the range would add an extra member. The 60 seeds are there so
    // that each count turns up.
    EXPECT_EQ(counts, (std::set<int32_t>{2, 3, 4}));
}

TEST_F(ChestsTest, TheSameSeedRollsTheSameContents) {
    CurrenciesAsset::Chest& chest = AddChest(GLOBALTYPE::Chest_Best);
    chest.ChestGuaranteedRewards = {{Tier::Tier_1, 3}};
    chest.ChestRandomRewards = {1, 3, {{Tier::Tier_1, 70}, {Tier::Tier_2, 25}, {Tier::Tier_3, 5}}};
    std::vector<std::vector<Value>> seen;
    for (uint32_t seed : {7u, 1234u, 99u, 5u}) {
        Seed(seed);
        const std::vector<Value> first = chests_->CreateChestRewards(GLOBALTYPE::Chest_Best);
        // The first roll has moved the generator on, so without this second seeding the next roll
        // would start from a different state.
        Seed(seed);
        EXPECT_EQ(chests_->CreateChestRewards(GLOBALTYPE::Chest_Best), first) << seed;
        seen.push_back(first);
    }
    // Counts the results equal to the first one. If that were the full size, the seed would have
    // no effect on the roll.
    EXPECT_NE(std::count(seen.begin(), seen.end(), seen.front()), static_cast<std::ptrdiff_t>(seen.size()))
        << "different seeds should not all roll alike";
}

// The return value is the roll before the multiplier and the energy rule, while the player's
// stored values receive the adjusted amounts. That is why each case expects the same rolled list
// but its own coins and energy.
TEST_F(ChestsTest, OpeningGivesTheMultipliedContentsAndReportsWhatWasRolled) {
    CurrenciesAsset::Chest& chest = AddChest(GLOBALTYPE::Chest_Mystery);
    chest.OpensInstantly = true;
    chest.ChestPredefinedRewards = {{GLOBALTYPE::Currency_Coins, 3}, {GLOBALTYPE::Currency_Energy, 2}};
    const std::vector<Value> rolled{{GLOBALTYPE::Currency_Coins, 3}, {GLOBALTYPE::Currency_Energy, 2}};
    struct Case {
        const char* name;
        float multiplier;
        bool tightEnergy;
        int32_t coins, energy;
    };
    // With 1.5, 3 coins make 4.5 and are stored as 4, and 2 energy make exactly 3. With 1.99999
    // the multiplier first becomes 2.0, giving 6 and 4; cutting off the raw products 5.99997 and
    // 3.99998 would give 5 and 3.
    const Case cases[] = {
        {"once", 1.0f, false, 3, 2},
        {"1.5 times 3 is 4", 1.5f, false, 4, 3},
        {"rounded to 4 decimals first", 1.99999f, false, 6, 4},
        {"tight energy gives no energy", 1.0f, true, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Coins, energy and flags are set anew for each case, so the values read back are that
        // case's gain alone.
        Set(IntValues::Coins, 0);
        Set(IntValues::Mission_Energy, 0);
        SetFlags(k.tightEnergy ? static_cast<int32_t>(Flags::TightEnergy) : 0);
        EXPECT_EQ(data_->OpenChest(GLOBALTYPE::Chest_Mystery, Gain::mission_reward, k.multiplier), rolled);
        EXPECT_EQ(Get(IntValues::Coins), k.coins);
        EXPECT_EQ(Get(IntValues::Mission_Energy), k.energy);
    }
    // Opening None is a quiet no-op, whereas a real chest type that the asset lacks also returns
    // an empty list but logs the failure.
    EXPECT_TRUE(data_->OpenChest(GLOBALTYPE::None, Gain::mission_reward, 1.0f).empty());
    EXPECT_EQ(log.count("Failed to create rewards from chest"), 0);
    EXPECT_TRUE(data_->OpenChest(GLOBALTYPE::Chest_Good, Gain::mission_reward, 1.0f).empty());
    EXPECT_EQ(log.count("Failed to create rewards from chest"), 1);
}

TEST_F(ChestsTest, TheSlotOpensAfterItsTimerAndTakesTheBestQueuedChestNext) {
    for (GLOBALTYPE t : {GLOBALTYPE::Chest_Good, GLOBALTYPE::Chest_Better, GLOBALTYPE::Chest_Best}) AddChest(t);
    data_->AddNewChest(GLOBALTYPE::Chest_Better, Gain::trophy_road);  // into the slot, opens in 3 h
    data_->AddNewChest(GLOBALTYPE::Chest_Good, Gain::trophy_road);
    data_->AddNewChest(GLOBALTYPE::Chest_Best, Gain::trophy_road);
    // This is a point in time, not a countdown: it reads the same after three hours have passed.
    const int32_t opensAt = data_->ChestTimerOpeningSeconds();

    // The limit is inclusive: 10799 seconds is too early and 10800 opens the chest.
    At(3 * 3600 - 1);
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::None) << "one second early";
    At(3 * 3600);
    EXPECT_EQ(data_->ChestTimerOpeningSeconds(), opensAt);
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::Chest_Better);
    EXPECT_EQ(data_->GetSlotChestType(0), GLOBALTYPE::Chest_Best) << "best first";
    // The queue count does not include the chest in the slot, so moving the best chest there
    // brings its count to 0.
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Best), 0);
    EXPECT_EQ(data_->GetChestCount(GLOBALTYPE::Chest_Good), 1);
    EXPECT_EQ(data_->ChestTimerOpeningSeconds(), opensAt + 3 * 3600) << "the next chest's timer starts";

    // Skipping the timer opens it at once; the good chest follows.
    data_->SkipChestTimer();
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::Chest_Best);
    EXPECT_EQ(data_->GetSlotChestType(0), GLOBALTYPE::Chest_Good);
    data_->SkipChestTimer();
    // Read after the skip, because skipping may change the opening time and the check below needs
    // the value from just before the slot empties.
    const int32_t skipped = data_->ChestTimerOpeningSeconds();
    // With nothing queued the slot empties and the timer stays.
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::Chest_Good);
    EXPECT_EQ(Get(IntValues::Chest_Slot_1), 0);
    EXPECT_EQ(data_->ChestTimerOpeningSeconds(), skipped);
    // An empty slot or one holding no chest of the asset opens nothing.
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::None);
    // Chest_Mystery is a genuine chest type, but this test never added it to the asset.
    Set(IntValues::Chest_Slot_1, static_cast<int32_t>(GLOBALTYPE::Chest_Mystery));
    EXPECT_EQ(data_->TryOpenSlotOneChest(), GLOBALTYPE::None);
    EXPECT_EQ(log.count("Tried to open invalid chestType. Type was: "), 2);
}

// An empty table yields built-in values (4.0 and 0.001). The last row uses 1.0 instead, so the two
// fallbacks can be told apart.
TEST_F(ChestsTest, RevenueRowsMatchBothLettersElseTheLastRow) {
    EXPECT_FLOAT_EQ(chests_->FindRevenueInfo("US").sub, 4.0f) << "no table";
    EXPECT_FLOAT_EQ(chests_->FindRevenueInfo("US").ad, 0.001f);
    chests_->androidRevenueInfos = {{u'U', u'S', 9.0f, 0.02f}, {u'U', u'A', 2.0f, 0.005f}, {u'?', u'?', 1.0f, 0.001f}};
    struct Case {
        const char* country;
        float sub;
    };
    // Only the first two letters count, in order: USA matches the US row, while SU does not. UA
    // shares its first letter with US and so proves that the second is compared. Codes shorter
    // than two letters get the last row.
    for (const Case& k : {Case{"US", 9.0f}, Case{"UA", 2.0f}, Case{"USA", 9.0f}, Case{"SU", 1.0f}, Case{"U", 1.0f},
                          Case{"", 1.0f}}) {
        SCOPED_TRACE(k.country);
        EXPECT_FLOAT_EQ(chests_->FindRevenueInfo(k.country).sub, k.sub);
    }
}

TEST_F(ChestsTest, TheShippedChestsRollFromTheirOwnTiers) {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/bundleresources/XFiles/Currencies.asset");
    std::stringstream text;
    text << in.rdbuf();
    auto shipped = engine::ScriptableObject::CreateInstance<CurrenciesAsset>();
    engine::ReadContext ctx("XFiles/Currencies.asset");
    ASSERT_TRUE(engine::JsonOverwrite(*shipped, text.str(), ctx));
    EXPECT_EQ(ctx.warnings(), 0);
    // Points the loader at the shipped asset in place of the hand-made one, for the data_ checks
    // at the end of the test.
    loader_->currenciesAsset = shipped.get();

    // Tier 1 gives small amounts, tier 3 large ones.
    const auto coinRange = [&](Tier tier) {
        // Takes the first and last listed amounts as the range, which holds only while the asset
        // lists them in ascending order.
        for (const auto& entry : shipped->CurrencyTiers) {
            if (entry.Tier != tier) continue;
            for (const auto& currency : entry.Currencies)
                if (currency.CurrencyType == GLOBALTYPE::Currency_Coins)
                    return std::pair{currency.CurrencyAmounts.front().Amount, currency.CurrencyAmounts.back().Amount};
        }
        return std::pair{0, 0};
    };
    // The top of one tier must lie below the bottom of the next, so the ranges may not even touch.
    EXPECT_LT(coinRange(Tier::Tier_1).second, coinRange(Tier::Tier_2).first);
    EXPECT_LT(coinRange(Tier::Tier_2).second, coinRange(Tier::Tier_3).first);

    struct Case {
        GLOBALTYPE type;
        bool instant;
        Tier guaranteedTier;
        int32_t guaranteed, minPicks, maxPicks;
    };
    const Case cases[] = {
        {GLOBALTYPE::Chest_Good, false, Tier::Tier_1, 1, 1, 2},
        {GLOBALTYPE::Chest_Better, false, Tier::Tier_2, 2, 2, 3},
        {GLOBALTYPE::Chest_Best, false, Tier::Tier_3, 3, 3, 4},
        {GLOBALTYPE::Chest_Mystery, true, Tier::Tier_1, 1, 1, 2},
    };
    // Carried from case to case, so the slot chests must stay in rising order in the table.
    // Starting at 0 also requires the first one to give a positive amount.
    int32_t lastCoins = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(engine::EnumToString(k.type));
        const CurrenciesAsset::Chest* chest = shipped->FindChest(k.type);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->OpensInstantly, k.instant);
        EXPECT_NE(chest->ClosedImage, CurrenciesAsset::Images::None);
        EXPECT_NE(chest->OpenImage, CurrenciesAsset::Images::None);
        ASSERT_EQ(chest->ChestGuaranteedRewards.size(), 1u);
        EXPECT_EQ(chest->ChestGuaranteedRewards[0].CurrencyTier, k.guaranteedTier);
        EXPECT_EQ(chest->ChestGuaranteedRewards[0].Count, k.guaranteed);
        EXPECT_EQ(chest->ChestRandomRewards.RandomMinCount, k.minPicks);
        EXPECT_EQ(chest->ChestRandomRewards.RandomMaxCount, k.maxPicks);
        ASSERT_EQ(chest->ChestPredefinedRewards.size(), 1u);
        if (!k.instant) {
            EXPECT_GT(chest->ChestPredefinedRewards[0].Amount, lastCoins) << "coins rise with the slot chests";
            lastCoins = chest->ChestPredefinedRewards[0].Amount;
        }
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Seed(seed);
            // A failed tier pick would show up as type None with amount 0, so these checks catch a
            // shipped tier that is missing or empty.
            for (const Value& value : shipped->CreateChestRewards(k.type)) {
                EXPECT_NE(value.Type, GLOBALTYPE::None);
                EXPECT_GT(value.Amount, 0);
            }
        }
    }
    EXPECT_EQ(log.count("Resource not found from CurrencyTiers!"), 0);
    EXPECT_TRUE(data_->IsChestTypeValid(GLOBALTYPE::Chest_Best));
    EXPECT_FALSE(data_->IsChestTypeValid(GLOBALTYPE::Reserved_Chest_2));
    // An unknown country falls back to the last row.
    const CurrenciesAsset::CountryRevenueInfo fallback = shipped->FindRevenueInfo("ZZ");
    EXPECT_EQ(fallback.c1, shipped->androidRevenueInfos.back().c1);
    EXPECT_NE(shipped->FindRevenueInfo("US").sub, fallback.sub);
}

}  // namespace
}  // namespace data_test
