// The save blob (layout, round trip, malformed blobs, generation rules) and its salted hash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/RuntimeStatisticsBase.h"
#include "data/SaveBlob.h"
#include "data/SaveHash.h"
#include "data/SaveStoreTestFixture.h"
#include "net/codec/ByteData.h"
#include "platform/Crypto.h"

namespace {

using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Brisko::UserDataHandling::SaveBlob;
namespace SaveHash = Brisko::UserDataHandling::SaveHash;

// A blob of the version-1 layout with the given arrays (counts as given unless overridden).
std::vector<uint8_t> Blob(const std::vector<int32_t>& ints, const std::vector<float>& floats,
                          const std::vector<double>& doubles, const std::vector<int64_t>& longs,
                          const std::vector<int64_t>& stats, std::optional<int32_t> intCount = std::nullopt) {
    // The five counts come first as fixed four-byte integers, then the arrays in the same order:
    // ints, longs and stats as varints, floats and doubles at full width. Nothing marks where one
    // array ends, so a reader depends on the counts and on this order.
    Network::ByteData w;
    w.m_data = std::make_shared<Network::ByteArray>(64);
    w.writeInt32(intCount.value_or(static_cast<int32_t>(ints.size())));
    w.writeInt32(static_cast<int32_t>(floats.size()));
    w.writeInt32(static_cast<int32_t>(doubles.size()));
    w.writeInt32(static_cast<int32_t>(longs.size()));
    w.writeInt32(static_cast<int32_t>(stats.size()));
    for (auto v : ints) w.writeVarInt32(v);
    for (auto v : floats) w.writeFloat(v);
    for (auto v : doubles) w.writeDouble(v);
    for (auto v : longs) w.writeVarInt64(v);
    for (auto v : stats) w.writeVarInt64(v);
    // Copies by the written count and not by capacity: the array starts at 64 bytes and grows, so
    // only the first count bytes belong to the blob.
    return std::vector<uint8_t>(w.m_data->data(), w.m_data->data() + w.m_data->count);
}

// Gives the tests 495 int limits of full range with no action, so even INT32_MIN is stored as
// passed and adds no log line that could disturb the message counts.
class SaveBlobTest : public data_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        SaveHash::SetSalt(SaveHash::kDefaultSalt);
    }
    void TearDown() override {
        // The salt is static state that outlives a test. Without this reset the salt set by
        // AnotherSaltFailsEveryStoredHash would leak into whatever runs next.
        SaveHash::SetSalt(SaveHash::kDefaultSalt);
        SaveStoreTest::TearDown();
    }
};

TEST_F(SaveBlobTest, FreshStoreGivesTheFullZeroLayoutAndMarksItsGenerationSaved) {
    UserData store;
    store.generationCount = 7;
    int32_t version = 0;
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData(store, version);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(store.generationCountLoaded, 7);
    // The size is 20 header bytes for five counts, 495 ints of one byte, one float of 4, one
    // double of 8, 6 longs and 26 stats of one byte each: 20 + 495 + 4 + 8 + 6 + 26 = 559. A new
    // slot in any array changes this number and the header below.
    ASSERT_EQ(blob.size(), 559u);
    const uint8_t header[20] = {0, 0, 1, 0xEF, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 26};
    EXPECT_EQ(std::memcmp(blob.data(), header, 20), 0);
    for (size_t i = 20; i < blob.size(); ++i) ASSERT_EQ(blob[i], 0) << i;
}

TEST_F(SaveBlobTest, IntValuesUseZigzagVarIntsInTheBlob) {
    struct Case {
        int32_t value;
        std::vector<uint8_t> bytes;
    };
    // Zigzag maps n to 2n, and a negative n to -2n - 1, so small magnitudes stay short. 300
    // becomes 600 (0x258): the low seven bits 0x58 with the continuation bit give 0xD8, and the
    // remaining 4 gives 0x04. 64 becomes 128 and is the first positive value that needs a second
    // byte.
    const Case cases[] = {{-1, {0x01}},
                          {1, {0x02}},
                          {63, {0x7E}},
                          {64, {0x80, 0x01}},
                          {300, {0xD8, 0x04}},
                          {-300, {0xD7, 0x04}},
                          {2147483647, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
                          {-2147483647 - 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
    for (const Case& c : cases) {
        UserData store;
        store.setInt(IntValues::Version, c.value);  // slot 1: right after the zero of slot 0
        const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData_v1(store);
        // Slot 1 took one byte as a zero, so the blob grows by the encoded length minus one: 300
        // needs two bytes and gives 560.
        ASSERT_EQ(blob.size(), 559u + c.bytes.size() - 1) << c.value;
        EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 21, blob.begin() + 21 + static_cast<long>(c.bytes.size())), c.bytes)
            << c.value;
    }
}

TEST_F(SaveBlobTest, RoundTripReproducesEveryValueKind) {
    UserData source;
    source.setInt(IntValues::Coins, 123456);
    source.setInt(IntValues::Mission_Energy, -7);
    // Slot 494 is the last of the 495 ints, so an array cut one short would show here.
    source.setInt(494, INT32_MIN);
    source.setLong(LongValues::PluginUserId1, INT64_MIN);
    source.setLong(LongValues::PluginUserId2, INT64_MAX);
    source.setStat(RUNTIMESTAT::CountRuns, 99999999999LL);
    source.setIntFlag(Brisko::UserDataHandling::IntValueFlag::TutorialDone, true);
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData_v1(source);

    UserData target;
    ASSERT_TRUE(SaveBlob::LoadSave(target, 1, 1000, 5, blob));
    EXPECT_EQ(target.generationCount, 5);
    EXPECT_EQ(target.generationCountLoaded, 5);
    // Comparing the regenerated blob covers the slots that have no check of their own below, such
    // as slot 494 and the second long.
    EXPECT_EQ(SaveBlob::GenerateSaveData_v1(target), blob);
    EXPECT_EQ(target.getInt(IntValues::Coins), 123456);
    EXPECT_EQ(target.getLong(LongValues::PluginUserId1), INT64_MIN);
    EXPECT_EQ(target.getStat(RUNTIMESTAT::CountRuns), 99999999999LL);
    EXPECT_TRUE(target.getIntFlag(Brisko::UserDataHandling::IntValueFlag::TutorialDone));

    // Float and double slot 0 travel too (they have no accessor): a blob carrying them comes back the same.
    std::vector<int32_t> ints(495, 0);
    // The counts match what the generator writes (495, 1, 1, 6, 26); with other counts the
    // regenerated blob could not be equal byte for byte.
    const auto withReals = Blob(ints, {1.5f}, {-2.25}, std::vector<int64_t>(6, 0), std::vector<int64_t>(26, 0));
    UserData reals;
    ASSERT_TRUE(SaveBlob::LoadSave(reals, 1, 0, 1, withReals));
    EXPECT_EQ(SaveBlob::GenerateSaveData_v1(reals), withReals);
}

TEST_F(SaveBlobTest, ShorterAndLongerArraysKeepOrDropTheRest) {
    UserData store;
    store.setInt(400, 11);
    store.setInt(399, 22);
    std::vector<int32_t> ints(400, 3);
    ASSERT_TRUE(SaveBlob::LoadSave_v1(store, Blob(ints, {}, {}, {}, {}), 0));
    EXPECT_EQ(store.getInt(399), 3);
    EXPECT_EQ(store.getInt(400), 11);  // beyond the stored count: unchanged

    // Five ints more than the store has slots. They are dropped but still have to be read past,
    // because the load demands that the position ends exactly at the blob's length.
    std::vector<int32_t> more(500, 4);
    ASSERT_TRUE(SaveBlob::LoadSave_v1(store, Blob(more, {}, {}, {}, {}), 0));
    EXPECT_EQ(store.getInt(494), 4);
}

TEST_F(SaveBlobTest, MalformedBlobsApplyNothingAndKeepTheCounters) {
    UserData source;
    source.setInt(IntValues::Coins, 50);
    const std::vector<uint8_t> good = SaveBlob::GenerateSaveData_v1(source);

    // With the extra byte all values decode, so valid stays True and only the end position, 559 of
    // 560, gives the blob away. With one byte too few the last stat cannot be read, and valid
    // turns False.
    std::vector<uint8_t> padded = good;
    padded.push_back(0);
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> negative = good;
    negative[16] = negative[17] = negative[18] = negative[19] = 0xFF;  // ns = -1
    const std::vector<uint8_t> tiny = {0, 0, 0};

    struct Case {
        const char* name;
        const std::vector<uint8_t>* blob;
        std::string message;
    };
    const Case cases[] = {
        {"padded", &padded, "LoadSave_v1 failed. valid True pos 559 length 560"},
        {"truncated", &truncated, "LoadSave_v1 failed. valid False"},
        {"negative", &negative, "Negative count stat values -1"},
        {"tiny", &tiny, "LoadSave_v1 failed. valid False"},
    };
    for (const Case& c : cases) {
        // The truncated and tiny cases log the same text, so without clearing the log the later
        // one would count two lines.
        log.clear();
        UserData store;
        store.setInt(IntValues::Coins, 1);
        // The counters are set after setInt because a write raises generationCount itself.
        store.generationCount = 3;
        store.generationCountLoaded = 3;
        // Generation 10 is newer than the loaded 3, so the generation rule lets the blob through
        // and the refusal comes from its content.
        EXPECT_FALSE(SaveBlob::LoadSave(store, 1, 0, 10, *c.blob)) << c.name;
        EXPECT_EQ(Logged(c.message), 1) << c.name;
        EXPECT_EQ(store.getInt(IntValues::Coins), 1) << c.name;
        // A corrupt blob takes no counters: the store's values are not "saved" under its number, and a
        // good save with a lower count still loads.
        EXPECT_EQ(store.generationCount, 3) << c.name;
        EXPECT_EQ(store.generationCountLoaded, 3) << c.name;
        // Generation 4 lies between the loaded 3 and the failed 10. Had the corrupt blob left its
        // number behind, this load would be refused as older.
        EXPECT_TRUE(SaveBlob::LoadSave(store, 1, 0, 4, good)) << c.name;
        EXPECT_EQ(store.getInt(IntValues::Coins), 50) << c.name;
    }
}

TEST_F(SaveBlobTest, CountTooLargeForTheDataBecomesZeroWithOneMessage) {
    bool flag = false;
    int32_t count = 100;
    // 100 elements of at least one byte cannot fit in 20 bytes. The count is set to zero and the
    // check still returns true, so this case alone does not fail the load.
    EXPECT_TRUE(SaveBlob::CheckInBounds(count, 495, "int", 1, 20, flag));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(Logged("Element count too large to fit data. count 100 elementSize 1 totalDataLength 20"), 1);
    int32_t negative = -2;
    // A negative count does fail the check. The flag raised by the first call silences the second
    // message but does not change the result.
    EXPECT_FALSE(SaveBlob::CheckInBounds(negative, 6, "long", 1, 20, flag));
    EXPECT_EQ(Logged("Negative count"), 0);  // one message per blob
}

TEST_F(SaveBlobTest, OnlyVersionOneAndNewerGenerationsAreApplied) {
    UserData store;
    store.generationCountLoaded = 8;
    // GenerateSaveData_v1 leaves the counters alone, unlike GenerateSaveData: the loaded count is
    // still 8 in the messages below.
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData_v1(store);
    // Generation 9 would be accepted, so the refusal rests on the version alone.
    EXPECT_FALSE(SaveBlob::LoadSave(store, 2, 0, 9, blob));
    EXPECT_EQ(Logged("Unsupported save data version 2"), 1);
    EXPECT_FALSE(SaveBlob::LoadSave(store, 1, 0, 8, blob));
    EXPECT_FALSE(SaveBlob::LoadSave(store, 1, 0, 7, blob));
    EXPECT_EQ(Logged("Tried to load same or older save data 8 loaded 8"), 1);
    EXPECT_EQ(Logged("Tried to load same or older save data 7 loaded 8"), 1);
    EXPECT_TRUE(SaveBlob::LoadSave(store, 1, 0, 9, blob));
}

TEST_F(SaveBlobTest, HashIsSha512OfPrefixSaltAndBlob) {
    const std::vector<uint8_t> blob = {1, 2, 3};
    std::vector<uint8_t> input = {0, 0, 0, 3, 0, 0, 0, 1};
    // The salt enters as two bytes per character, low byte first. Its 11 characters take 22 bytes,
    // which with the 8 prefix bytes makes the 30 checked below.
    for (char c : std::string("runner_2016")) {
        input.push_back(static_cast<uint8_t>(c));
        input.push_back(0);
    }
    ASSERT_EQ(input.size(), 30u);
    input.insert(input.end(), blob.begin(), blob.end());
    const auto digest = platform::Crypto::Sha512(input);
    EXPECT_EQ(SaveHash::Generate(blob, 1), std::vector<uint8_t>(digest.begin(), digest.end()));
    EXPECT_NE(SaveHash::Generate(blob, 1), SaveHash::Generate(blob, 2));
}

TEST_F(SaveBlobTest, CheckNamesTheFirstDifferenceAndRefusesMissingOrShortHashes) {
    UserData store;
    std::vector<uint8_t> blob = SaveBlob::GenerateSaveData_v1(store);
    std::vector<uint8_t> hash = SaveHash::Generate(blob, 1);
    EXPECT_TRUE(SaveHash::Check(1, &blob, &hash));

    std::vector<uint8_t> badHash = hash;
    // One flipped bit in byte 5 leaves bytes 0 to 4 equal, so the message has to name index 5.
    badHash[5] ^= 1;
    EXPECT_FALSE(SaveHash::Check(1, &blob, &badHash));
    EXPECT_EQ(Logged("ReadSaveData hash not correct. Index 5 saveData.Length 559 version 1"), 1);

    std::vector<uint8_t> badBlob = blob;
    badBlob[100] = 9;
    EXPECT_FALSE(SaveHash::Check(1, &badBlob, &hash));

    // These 32 bytes equal the start of the right hash, so comparing just the shared length would
    // accept them. The lengths must be compared first.
    std::vector<uint8_t> shortHash(hash.begin(), hash.begin() + 32);
    EXPECT_FALSE(SaveHash::Check(1, &blob, &shortHash));
    EXPECT_EQ(Logged("ReadSaveData hash lengths mismatch. Expected 64 got 32"), 1);
    EXPECT_FALSE(SaveHash::Check(1, nullptr, &hash));
    EXPECT_EQ(Logged("saveData null True hash null False"), 1);
}

TEST_F(SaveBlobTest, AnotherSaltFailsEveryStoredHash) {
    UserData store;
    std::vector<uint8_t> blob = SaveBlob::GenerateSaveData_v1(store);
    std::vector<uint8_t> hash = SaveHash::Generate(blob, 1);
    EXPECT_FALSE(SaveHash::SetSalt("runner2016"));  // not the salt's form: refused
    EXPECT_FALSE(SaveHash::SetSalt("runne1_2016"));
    // A refused salt leaves the current one in place.
    EXPECT_EQ(SaveHash::Salt(), "runner_2016");
    ASSERT_TRUE(SaveHash::SetSalt("joggin_2017"));
    // Blob and hash are unchanged and still fail, so a changed salt makes the hashes of existing
    // saves useless.
    EXPECT_FALSE(SaveHash::Check(1, &blob, &hash));
}

}  // namespace
