// The save store: generation counting with change recording on and off, lifetime statistics, the
// out-of-range paths, flag packing across word boundaries and the slot numbering.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/RuntimeStatisticsBase.h"
#include "data/SaveStoreTestFixture.h"

namespace data_test {
namespace {

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Brisko::UserDataHandling::UserDataBase;

// The fixture builds save as a member, so it exists before SetUp runs and before the limits are
// installed. The 495 passed to EmptyLimits equals IntValues::MAX, one past the last int slot, 494.
// Each test gets its own store, starting with a generation count of 0.
class UserDataTest : public SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
    }
    UserData save;
};

// Seven writes give the count of 7: two setInt calls, a modifyInt by 0, setLong, modifyLong and
// two setIntFlag calls. The count follows calls, not differences, so the repeated 50, the change
// by 0 and the flag that is already true still add one each.
TEST_F(UserDataTest, EveryWriteCountsWhileRecordingEvenWhenTheValueStays) {
    save.setInt(IntValues::Coins, 50);
    save.setInt(IntValues::Coins, 50);
    EXPECT_EQ(save.generationCount, 2);
    EXPECT_EQ(save.modifyInt(IntValues::Coins, 0), 50);
    save.setLong(LongValues::Mission_Timer, 7);
    // A modify returns the value after the change, and nothing stops a long at zero: 7 - 10 gives
    // -3.
    EXPECT_EQ(save.modifyLong(LongValues::Mission_Timer, -10), -3);
    save.setIntFlag(IntValueFlag::TutorialDone, true);
    save.setIntFlag(IntValueFlag::TutorialDone, true);
    EXPECT_EQ(save.generationCount, 7);

    // During the save-version upgrade nothing is recorded, but the values are stored.
    save.recordChanges = false;
    save.setInt(IntValues::Coins, 60);
    EXPECT_EQ(save.modifyInt(IntValues::Coins, 5), 65);
    save.setLong(LongValues::PluginUserId1, 1);
    save.setIntFlag(IntValueFlag::SoundsMuted, true);
    // Four more writes leave the count at 7, while Coins has gone from 50 to 60 to 65.
    EXPECT_EQ(save.generationCount, 7);
    EXPECT_EQ(save.getInt(IntValues::Coins), 65);
    EXPECT_TRUE(save.getIntFlag(IntValueFlag::SoundsMuted));
}

// Adding 1 to the largest value must give the smallest one, for 32-bit ints and for 64-bit longs.
// Signed overflow is undefined in C++, so a plain signed addition inside the modify calls could
// not promise this result.
TEST_F(UserDataTest, ModifyWrapsAtTheValueWidth) {
    save.setInt(IntValues::Coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(save.modifyInt(IntValues::Coins, 1), std::numeric_limits<int32_t>::min());
    save.setLong(LongValues::Mission_Timer, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(save.modifyLong(LongValues::Mission_Timer, 1), std::numeric_limits<int64_t>::min());
}

TEST_F(UserDataTest, LifetimeStatisticsCountAlwaysAndTakeARunBackOut) {
    RuntimeStatisticsBase run;
    run.Values[static_cast<size_t>(RUNTIMESTAT::CoinsCollected)] = 120;
    run.Values[static_cast<size_t>(RUNTIMESTAT::MultiplayerDistanceRunned)] = 3;
    // INT_MIN is the one 32-bit value whose negation does not fit in 32 bits, which makes it the
    // edge case for taking the run back out below.
    run.Values[static_cast<size_t>(RUNTIMESTAT::CountJump)] = std::numeric_limits<int32_t>::min();
    save.setStat(RUNTIMESTAT::CountRuns, 4);

    // Statistics differ from the value slots here: with recording off, AddStats and setStat still
    // raise the generation count.
    save.recordChanges = false;
    save.AddStats(run, 1);
    EXPECT_EQ(save.getStat(RUNTIMESTAT::CoinsCollected), 120);
    EXPECT_EQ(save.getStat(RUNTIMESTAT::MultiplayerDistanceRunned), 3);
    EXPECT_EQ(save.getStat(RUNTIMESTAT::CountJump), std::numeric_limits<int32_t>::min());
    save.setStat(RUNTIMESTAT::SecondsRunned, 9);
    EXPECT_EQ(save.generationCount, 3);  // setStat, AddStats, setStat

    save.AddStats(run, -1);  // the 32-bit product of INT_MIN and -1 wraps back to INT_MIN
    EXPECT_EQ(save.getStat(RUNTIMESTAT::CoinsCollected), 0);
    EXPECT_EQ(save.getStat(RUNTIMESTAT::MultiplayerDistanceRunned), 0);
    // After the first AddStats the counter holds -2147483648, and the wrapped product adds the
    // same again, giving -4294967296. That needs a 64-bit total, and the cast comes before the
    // multiplication so that the expected value does not overflow either.
    EXPECT_EQ(save.getStat(RUNTIMESTAT::CountJump), 2 * static_cast<int64_t>(std::numeric_limits<int32_t>::min()));
    EXPECT_EQ(save.getStat(RUNTIMESTAT::CountRuns), 4);
    // One AddStats call counts as one write, however many statistics it changes, so the count goes
    // from 3 to 4.
    EXPECT_EQ(save.generationCount, 4);
}

// The cases sit on both sides of the valid ranges: ints run from 1 to 494 and longs from 1 to 5,
// while floats and doubles refuse slots 0 and 1 alike. Statistic and flag messages add the enum
// name after the number, or repeat the number where no name exists, as in "27 27". Flag LAST (959)
// is refused too, since the store ends at flag 639.
TEST_F(UserDataTest, OutOfRangeAccessesLogOnceAndChangeNothing) {
    struct Case {
        const char* message;
        std::function<void()> access;
    };
    const std::vector<Case> cases = {
        {"int value oob 0", [&] { save.setInt(0, 5); }},
        {"int value oob 495", [&] { EXPECT_EQ(save.modifyInt(495, 5), 0); }},
        {"int value oob -1", [&] { EXPECT_EQ(save.getInt(-1), 0); }},
        {"long value oob 0", [&] { save.setLong(0, 5); }},
        {"long value oob 6", [&] { EXPECT_EQ(save.modifyLong(6, 5), 0); }},
        {"float value oob 0", [&] { save.setFloat(0, 1.0f); }},
        {"float value oob 0", [&] { EXPECT_EQ(save.modifyFloat(0, 1.0f), 0.0f); }},
        {"float value oob 1", [&] { EXPECT_EQ(save.getFloat(1), 0.0f); }},
        {"double value oob 0", [&] { save.setDouble(0, 1.0); }},
        {"double value oob 0", [&] { EXPECT_EQ(save.modifyDouble(0, 1.0), 0.0); }},
        {"double value oob 1", [&] { EXPECT_EQ(save.getDouble(1), 0.0); }},
        {"getStat value oob 0 None", [&] { EXPECT_EQ(save.getStat(0), 0); }},
        {"getStat value oob 26 MAX", [&] { EXPECT_EQ(save.getStat(26), 0); }},
        {"setStat value oob 27 27", [&] { save.setStat(27, 1); }},
        {"getIntFlag flag oob 0 None", [&] { EXPECT_FALSE(save.getIntFlag(0)); }},
        {"getIntFlag flag oob 959 LAST", [&] { EXPECT_FALSE(save.getIntFlag(IntValueFlag::LAST)); }},
        {"setIntFlag flag oob 640 640", [&] { save.setIntFlag(640, true); }},
        {"setIntFlag flag oob -3 -3", [&] { save.setIntFlag(-3, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The log is emptied for each case, because several cases share the same message and would
        // otherwise be counted together.
        log.clear();
        c.access();
        EXPECT_EQ(Logged(c.message), 1);
        // The total catches a second line with a different text, which the count for the expected
        // message would miss.
        EXPECT_EQ(log.entries().size(), 1u);
    }
    EXPECT_EQ(save.generationCount, 0);
    // All cases ran on the same store, so a write that slipped through would show up here. The
    // scan starts at 1 because reading slot 0 is itself out of range.
    for (int32_t slot = 1; slot < UserDataBase::kIntCount; ++slot) ASSERT_EQ(save.getInt(slot), 0) << slot;
}

// The word is flag / 32 and the bit is flag % 32. Words 0 to 9 live at slot word + 2 and words 10
// to 19 at slot word + 428. Flag 319 is word 9, bit 31, slot 11; flag 320 is word 10, bit 0, slot
// 438; flag 471 is word 14, bit 23, slot 442.
TEST_F(UserDataTest, FlagsPackThirtyTwoToAWordAndSkipTheMiddleSlotsInTheGame) {
    struct Case {
        int32_t flag;
        int32_t slot;
        int32_t bit;
    };
    const std::vector<Case> cases = {
        {2, 2, 2},   {31, 2, 31}, {32, 3, 0},   {319, 11, 31}, {320, 438, 0},
        {471, 442, 23}, {638, 447, 30}, {639, 447, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        UserData fresh;
        fresh.setInt(c.slot, 0x00010000);  // a neighbouring bit (no case uses bit 16) that must survive
        const int32_t before = fresh.getInt(c.slot);
        fresh.setIntFlag(c.flag, true);
        EXPECT_TRUE(fresh.getIntFlag(c.flag));
        // The comparison is unsigned because bit 31 turns the stored int negative, and 1 << 31 on
        // a signed int would be doubtful.
        EXPECT_EQ(static_cast<uint32_t>(fresh.getInt(c.slot)), static_cast<uint32_t>(before) | (1u << c.bit));
        EXPECT_FALSE(fresh.getIntFlag(c.flag - 1));
        // Flag 639 is the last valid one, so it has no upper neighbour to read.
        if (c.flag < 639) {
            EXPECT_FALSE(fresh.getIntFlag(c.flag + 1));
        }
        fresh.setIntFlag(c.flag, false);
        EXPECT_EQ(fresh.getInt(c.slot), before);
    }
    UserData save31;
    save31.setIntFlag(31, true);
    EXPECT_LT(save31.getInt(IntValues::BooleanFlags1), 0);  // bit 31 is an ordinary flag
    // The words 10 and on never touch BooleanFlags11 to BooleanFlags20.
    for (int32_t f = 320; f < 640; ++f) save31.setIntFlag(f, true);
    // Flags 320 to 639 fill slots 438 to 447; the ten slots before them, 428 to 437, must stay
    // zero.
    for (int32_t slot = 428; slot < 438; ++slot) EXPECT_EQ(save31.getInt(slot), 0) << slot;
    EXPECT_EQ(save31.getInt(IntValues::PendingMPDistanceForTR), 0);

    // The framework base keeps every word at slot word + 2.
    UserDataBase base;
    base.setIntFlag(320, true);
    // Flag 320 is word 10, so the base puts bit 0 into slot 12, where UserData uses slot 438.
    EXPECT_EQ(base.getInt(12), 1);
    EXPECT_EQ(base.getInt(438), 0);
}

// Slot numbers decide where a stored value is found again, so renumbering an entry would make
// existing saves read the wrong value. The names do not reveal the number: Stunt_36_Level is 275
// and Stunt_38_Level is 276.
TEST(SaveSlotNumbers, MatchTheStoredLayout) {
    struct IntCase {
        IntValues slot;
        int32_t number;
        const char* name;
    };
    const std::vector<IntCase> ints = {
        {IntValues::Version, 1, "Version"},
        {IntValues::BooleanFlags10, 11, "BooleanFlags10"},
        {IntValues::Mission_Progress_1, 20, "Mission_Progress_1"},
        {IntValues::Mission_Progress_82, 101, "Mission_Progress_82"},
        {IntValues::Coins, 118, "Coins"},
        {IntValues::Mission_Energy, 119, "Mission_Energy"},
        {IntValues::SessionCount, 129, "SessionCount"},
        {IntValues::UserAge, 214, "UserAge"},
        {IntValues::Time_LastLogin, 223, "Time_LastLogin"},
        {IntValues::InstallDate, 225, "InstallDate"},
        {IntValues::Stunt_36_Level, 275, "Stunt_36_Level"},
        {IntValues::Stunt_38_Level, 276, "Stunt_38_Level"},
        {IntValues::Leaderboards_OpponentScore_11, 290, "Leaderboards_OpponentScore_11"},
        {IntValues::Mission_Progress_120, 384, "Mission_Progress_120"},
        {IntValues::Customize_Token, 389, "Customize_Token"},
        {IntValues::FirstSeenCountryCode, 392, "FirstSeenCountryCode"},
        {IntValues::CustomPib_MagnetLevel, 400, "CustomPib_MagnetLevel"},
        {IntValues::BooleanFlags11, 428, "BooleanFlags11"},
        {IntValues::BooleanFlags21, 438, "BooleanFlags21"},
        {IntValues::TR_RandomizedReward_19, 468, "TR_RandomizedReward_19"},
        {IntValues::Mission_Progress_140, 493, "Mission_Progress_140"},
        {IntValues::SUB_1_Purchase_Count, 494, "SUB_1_Purchase_Count"},
        {IntValues::MAX, 495, "MAX"},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(static_cast<int32_t>(c.slot), c.number) << c.name;
        EXPECT_EQ(engine::EnumName(c.slot), c.name);
    }
    // The numbering has holes: 396 belongs to no entry and yields an empty name.
    EXPECT_EQ(engine::EnumName(static_cast<IntValues>(396)), "");
    // The totals notice an entry added or removed that the sample table does not list.
    EXPECT_EQ(EnumNames(IntValues{}).size(), 489u);
    // The notice of a refused save (472) follows the original flags.
    EXPECT_EQ(EnumNames(IntValueFlag{}).size(), 408u);

    struct FlagCase {
        IntValueFlag flag;
        int32_t number;
    };
    const std::vector<FlagCase> flags = {
        {IntValueFlag::SoundsMuted, 2},
        {IntValueFlag::Site_Highway_Airplane_Unlocked, 39},
        {IntValueFlag::Site_Reserved_X_Unlocked, 59},
        {IntValueFlag::Character_CustomPibUnlocked, 78},
        {IntValueFlag::Accessory_CapeUnlocked, 100},
        {IntValueFlag::Accessory_X_Unlocked_Reserved, 130},
        {IntValueFlag::Subscription_TrialOnGoing, 168},
        {IntValueFlag::Cust_eyes_03_col_1_unlocked, 170},
        {IntValueFlag::Cust_eyes_03_col_4_unlocked, 173},
        {IntValueFlag::Cust_eyes_04_col_1_unlocked, 174},
        {IntValueFlag::Cust_teeth_02_unlocked, 218},
        {IntValueFlag::Cust_win_anim_05_unlocked, 355},
        {IntValueFlag::Cust_gloves_16_col_4_unlocked, 471},
        {IntValueFlag::RefusedSaveNoticeSeen, 472},
        {IntValueFlag::LAST, 959},
    };
    for (const FlagCase& c : flags) EXPECT_EQ(static_cast<int32_t>(c.flag), c.number) << engine::EnumName(c.flag);
    // The last long slot is 5, which is why slot 6 is refused in the out-of-range test.
    EXPECT_EQ(static_cast<int32_t>(LongValues::UserNickname_SecondPart), 5);
}

}  // namespace
}  // namespace data_test
