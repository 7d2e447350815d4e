// The byte codec: variable-length integers, fixed-width numbers, UTF-16 texts, the invalid-read rule,
// buffer growth and the refused caller errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "net/codec/ByteArray.h"
#include "support/CountingAllocator.h"
#include "net/codec/ByteData.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Network::ByteArray;
using Network::ByteData;

// Checks the byte codec by writing values through one ByteData into a shared ByteArray and reading
// the bytes back through another that SetReadData aims at them. Writes append to m_data, while
// reads move pos towards len and clear valid at the first failure, which blocks later reads until
// valid is set again. Expected bytes are spelled out, so matching mistakes in writer and reader
// cannot cancel out. The ByteArray tests cover the storage beneath: growth swaps arr for a larger
// buffer while arrOrig keeps the first one for Clear.
ByteData Writer(int32_t size = 16) {
    ByteData w;
    w.m_data = std::make_shared<ByteArray>(size);
    return w;
}

// Asks for a copy, so the result holds just the count bytes written so far and later writes or
// overrides do not change it.
Bytes Written(const ByteData& w) { return *w.m_data->ToArray(true); }

// A value with its exact encoding, lowest seven-bit group first.
struct VarCase {
    int64_t value;
    Bytes bytes;
};

// The sign is folded into the lowest bit: n becomes 2n when not negative and -2n - 1 otherwise.
// Seven bits then go out per byte, with the high bit set while more follow. So 300 becomes 600 =
// 0x258, which gives 0x58 | 0x80 = 0xD8 and then 600 >> 7 = 0x04.
TEST(ByteDataVarInt, EncodesTheTableAndReadsItBack) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const std::vector<VarCase> cases = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {63, {0x7E}},
        {-64, {0x7F}},
        {64, {0x80, 0x01}},
        {-65, {0x81, 0x01}},
        {300, {0xD8, 0x04}},
        {-300, {0xD7, 0x04}},
        {8191, {0xFE, 0x7F}},       // last 2-byte value
        {8192, {0x80, 0x80, 0x01}},  // first 3-byte value
        {1048575, {0xFE, 0xFF, 0x7F}},
        {1048576, {0x80, 0x80, 0x80, 0x01}},
        {134217727, {0xFE, 0xFF, 0xFF, 0x7F}},
        {134217728, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {2147483647, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
        {-2147483648LL, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {kMax, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {kMin, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const VarCase& c : cases) {
        SCOPED_TRACE(c.value);
        // A one-byte buffer makes each longer encoding grow the array on the way.
        ByteData w = Writer(1);
        w.writeVarInt64(c.value);
        const Bytes bytes = Written(w);
        EXPECT_EQ(bytes, c.bytes);

        ByteData r;
        r.SetReadData(bytes);
        EXPECT_EQ(r.readVarInt64(), c.value);
        EXPECT_TRUE(r.valid);
        // The reader must stop right behind the byte whose high bit is clear.
        EXPECT_EQ(r.pos, static_cast<int32_t>(bytes.size()));
    }
}

// Narrow writes sign-extend first: -1 as int16 takes the single byte 0x01, where a zero-extended
// 65535 would need three bytes.
TEST(ByteDataVarInt, NarrowFormsSignExtendAndTruncate) {
    ByteData w = Writer();
    w.writeVarInt16(-1);
    w.writeVarInt32(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Written(w), (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));

    // The largest int32 in five bytes, then the largest int64 in ten. A narrow read consumes the
    // whole encoding before it truncates, so the second read starts at index 5, and the lost high
    // bits do not count as a failure.
    const Bytes max32 = {0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    ByteData r;
    r.SetReadData(max32);
    EXPECT_EQ(r.readVarInt16(), -1);  // low 16 bits of 2,147,483,647
    EXPECT_EQ(r.readVarInt32(), -1);  // low 32 bits of the largest int64
    EXPECT_TRUE(r.valid);
}

TEST(ByteDataVarInt, OverlongEncodingsKeepReadingWithTheShiftWrapped) {
    // Eleven bytes: the eleventh byte's group lands at shift 70 mod 64 = 6.
    const Bytes bytes = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02};
    ByteData r;
    r.SetReadData(bytes);
    // The last byte adds 2 << 6 = 128, and undoing the sign folding gives 64.
    const uint64_t u = uint64_t{2} << 6;
    EXPECT_EQ(r.readVarInt64(), static_cast<int64_t>((u >> 1) ^ (0 - (u & 1))));
    EXPECT_EQ(r.pos, 11);
    EXPECT_TRUE(r.valid);
}

// Both remaining bytes announce a successor that is not there. The partial value is dropped for 0,
// and pos rests on index 2, the last byte looked at, not behind it at 3. With no byte at all pos
// stays where it was.
TEST(ByteDataVarInt, RunningOutAfterTheFirstByteInvalidatesOnTheLastExaminedByte) {
    const Bytes bytes = {0x05, 0x80, 0x80};
    ByteData r;
    r.SetReadData(bytes);
    EXPECT_EQ(r.readInt8(), 5);
    EXPECT_EQ(r.readVarInt64(), 0);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.pos, 2);

    ByteData empty;
    empty.SetReadData({});
    EXPECT_EQ(empty.readVarInt64(), 0);
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.pos, 0);
}

// The sizes add up to 1 + 2 + 4 + 8 + 4 + 8 = 27 bytes, highest byte first. Negative numbers are
// two's complement, so -0x01020304 is stored as FE FD FC FC.
TEST(ByteDataFixed, BigEndianRoundTrip) {
    ByteData w = Writer(2);
    w.writeInt8(-2);
    w.writeInt16(0x1234);
    w.writeInt32(-0x01020304);
    w.writeInt64(0x0102030405060708LL);
    w.writeFloat(1.0f);
    w.writeDouble(-2.5);
    const Bytes bytes = Written(w);
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ((Bytes(bytes.begin() + 1, bytes.begin() + 3)), (Bytes{0x12, 0x34}));
    EXPECT_EQ((Bytes(bytes.begin() + 3, bytes.begin() + 7)), (Bytes{0xFE, 0xFD, 0xFC, 0xFC}));
    EXPECT_EQ((Bytes(bytes.begin() + 7, bytes.begin() + 15)), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ((Bytes(bytes.begin() + 15, bytes.begin() + 19)), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    // Only the first two bytes of the double are compared here; the read below covers the rest.
    EXPECT_EQ((Bytes(bytes.begin() + 19, bytes.begin() + 21)), (Bytes{0xC0, 0x04}));

    ByteData r;
    r.SetReadData(bytes);
    EXPECT_EQ(r.readInt8(), -2);
    EXPECT_EQ(r.readInt16(), 0x1234);
    EXPECT_EQ(r.readInt32(), -0x01020304);
    EXPECT_EQ(r.readInt64(), 0x0102030405060708LL);
    EXPECT_EQ(r.readFloat(), 1.0f);
    EXPECT_EQ(r.readDouble(), -2.5);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.pos, r.len);

    ByteData nan = Writer();
    nan.writeFloat(std::numeric_limits<float>::quiet_NaN());
    const Bytes nanBytes = Written(nan);
    // Reusing the reader works because SetReadData also rewinds pos, which stood at 27, far beyond
    // these four bytes.
    r.SetReadData(nanBytes);
    EXPECT_TRUE(std::isnan(r.readFloat()));
}

TEST(ByteDataReads, AShortReadInvalidatesAndEveryLaterReadFails) {
    const Bytes bytes = {0x00, 0x00, 0x00, 0x07, 0x01, 0x02, 0x03};
    ByteData r;
    r.SetReadData(bytes);
    EXPECT_EQ(r.readInt32(), 7);
    EXPECT_EQ(r.readInt32(), 0);  // three bytes left
    EXPECT_FALSE(r.valid);
    // A failed fixed-width read consumes nothing, so pos stays behind the first integer.
    EXPECT_EQ(r.pos, 4);
    EXPECT_EQ(r.readInt8(), 0);  // a byte is left, but the reader is invalid
    EXPECT_EQ(r.readString(2), "");
    EXPECT_TRUE(r.readByteArray(1).empty());
    EXPECT_EQ(r.pos, 4);

    // The owner resets it.
    r.valid = true;
    // Setting valid is enough to resume, and reading goes on at index 4, the byte that was left.
    EXPECT_EQ(r.readInt8(), 1);
}

// len is an end index, not a count from pos: with pos 1 and len 3 just BB and CC can be read, and
// DD stays out of reach.
TEST(ByteDataReads, StopAtLenNotAtTheEndOfTheArray) {
    const Bytes bytes = {0xAA, 0xBB, 0xCC, 0xDD};
    ByteData r;
    r.m_readData = bytes;
    r.pos = 1;
    r.len = 3;
    // The cast is needed because 0xBBCC is the int 48076, while the signed 16-bit read gives
    // -17460.
    EXPECT_EQ(r.readInt16(), static_cast<int16_t>(0xBBCC));
    EXPECT_EQ(r.readInt8(), 0);
    EXPECT_FALSE(r.valid);

    // A len beyond the array (a carelessly aimed reader) fails instead of reading outside it.
    ByteData bad;
    bad.m_readData = bytes;
    bad.len = 10;
    EXPECT_EQ(bad.readInt8(), 0);
    EXPECT_FALSE(bad.valid);
}

// The sizes are negative or larger than the three bytes there are; 4 is the nearest one that is
// too long.
TEST(ByteDataReads, SizedReadsRejectNegativeAndTooLongSizes) {
    const Bytes bytes = {1, 2, 3};
    for (int32_t size : {-1, 4, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(size);
        // Each size gets a fresh reader, since after one refusal the next would fail merely for
        // being invalid.
        ByteData r;
        r.SetReadData(bytes);
        EXPECT_TRUE(r.readByteArray(size).empty());
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.pos, 0);
    }
    ByteData r;
    r.SetReadData(bytes);
    EXPECT_EQ(r.readByteArray(2), (Bytes{1, 2}));
    // Size zero is a valid read with an empty result, so callers must look at valid, not at
    // emptiness, to notice a failure.
    EXPECT_EQ(r.readByteArray(0), Bytes{});
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.pos, 2);
}

// Sizes are counted in bytes, not characters: "AB" takes 4, and the three characters below take 2
// + 2 + 4 = 8. Text units are stored low byte first, unlike the fixed-width integers, so D83D
// appears as 3D D8.
TEST(ByteDataStrings, Utf16LittleEndianWithSupplementaryCharacters) {
    const Bytes ab = {0x41, 0x00, 0x42, 0x00};
    ByteData r;
    r.SetReadData(ab);
    EXPECT_EQ(r.readString(0), "");
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.readString(4), "AB");

    // "é" (U+00E9), "€" (U+20AC) and "😀" (U+1F600, a surrogate pair D83D DE00).
    const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(ByteData::Utf16ByteCount(text), 8);
    ByteData w = Writer(1);
    w.writeString(text);
    const Bytes bytes = Written(w);
    EXPECT_EQ(bytes, (Bytes{0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    r.SetReadData(bytes);
    EXPECT_EQ(r.readString(8), text);
    EXPECT_EQ(r.pos, 8);
}

// Bad text does not invalidate the reader. The high surrogate is followed by "A", which cannot
// complete it, so it alone is replaced and the "A" survives; the odd last byte becomes one more
// replacement.
TEST(ByteDataStrings, MalformedUnitsBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A lone high surrogate, a lone low surrogate, then one stray byte.
    const Bytes bytes = {0x3D, 0xD8, 0x41, 0x00, 0x00, 0xDE, 0x42};
    ByteData r;
    r.SetReadData(bytes);
    EXPECT_EQ(r.readString(7), replacement + "A" + replacement + replacement);
    EXPECT_TRUE(r.valid);

    // Malformed UTF-8 (a stray continuation byte, a truncated sequence) is written as U+FFFD.
    ByteData w = Writer();
    // The literal is split because a hex escape would otherwise take the "A" as a further digit.
    // The cut-off sequence E2 82 yields two replacements, one for each byte.
    w.writeString("\x80" "A\xE2\x82");
    EXPECT_EQ(Written(w), (Bytes{0xFD, 0xFF, 0x41, 0x00, 0xFD, 0xFF, 0xFD, 0xFF}));
}

// A single byte grows the buffer to four times the size needed, (10 + 1) * 4 = 44, and a range to
// twice that size, (11 + 40) * 2 = 102.
TEST(ByteArrayGrowth, SingleBytesGrowFourfoldRangesTwofoldAndClearReturns) {
    ByteArray a(10);
    const auto original = a.arr;
    // Ten bytes of value 7 fill the buffer exactly, which does not grow it yet.
    a.AddBytes(7, 10);
    EXPECT_EQ(a.capacity(), 10);
    a.Add(1);
    EXPECT_EQ(a.capacity(), 44);
    EXPECT_EQ(a.count, 11);
    EXPECT_EQ((*a.arr)[0], 7);
    EXPECT_EQ((*a.arr)[10], 1);
    EXPECT_EQ(a.arrOrig, original);

    const Bytes range(40, 3);
    a.AddRange(range);  // 51 needed
    EXPECT_EQ(a.capacity(), 102);
    // Takes the 2 bytes from offset 38 of the source; 51 + 2 = 53 still fits into 102.
    a.AddRange(range, 38, 2);
    EXPECT_EQ(a.count, 53);

    // Clear gives up the grown buffer and goes back to the first one.
    a.Clear();
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.arr, original);
    EXPECT_EQ(a.capacity(), 10);

    // Multiplying the old capacity would stay at zero; counting the byte to come gives 1 * 4 = 4.
    ByteArray zero(0);
    zero.Add(9);
    EXPECT_EQ(zero.capacity(), 4);
}

// With spare room even ToArray(false) must build a trimmed array, as arr is longer than count.
// Once count equals capacity it returns arr itself, shared with the writer.
TEST(ByteArrayGrowth, ToArrayHandsOutTheFullBufferUnlessACopyIsAsked) {
    ByteArray a(4);
    a.AddRange(Bytes{1, 2, 3});
    auto partial = a.ToArray(false);
    EXPECT_NE(partial, a.arr);
    EXPECT_EQ(*partial, (Bytes{1, 2, 3}));

    a.Add(4);
    EXPECT_EQ(a.ToArray(false), a.arr);
    auto copy = a.ToArray(true);
    EXPECT_NE(copy, a.arr);
    EXPECT_EQ(*copy, (Bytes{1, 2, 3, 4}));
}

TEST(ByteArrayGrowth, ExpandReserveAndDataAdded) {
    ByteArray a(2);
    a.AddRange(Bytes{5, 6});
    const auto original = a.arrOrig;
    // expand sets exactly the size asked for, keeps the contents and leaves arrOrig on the first
    // buffer.
    a.expand(8);
    EXPECT_EQ(a.capacity(), 8);
    EXPECT_EQ(a.arrOrig, original);
    EXPECT_EQ((*a.arr)[1], 6);
    // Bytes stored directly through data() count only after DataAdded has moved count over them.
    a.data()[2] = 9;
    a.DataAdded(1);
    EXPECT_EQ(*a.ToArray(true), (Bytes{5, 6, 9}));

    // Unlike expand, reserve drops the contents and replaces the first buffer too, so arr and
    // arrOrig are one again.
    a.reserve(3);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity(), 3);
    EXPECT_EQ(a.arr, a.arrOrig);
}

// Each of the six calls logs one error and changes neither count nor capacity.
TEST(ByteArrayCallerErrors, AreRefusedWithoutTouchingTheBuffer) {
    core_test::LogCapture log;
    ByteArray a(4);
    a.AddRange(Bytes{1, 2, 3});
    a.expand(2);                  // below count
    // 3 + 5 = 8 would pass the capacity of 4.
    a.DataAdded(5);               // beyond the buffer
    a.DataAdded(-1);
    a.AddRange(Bytes{1, 2}, 1, 2);  // outside its source
    a.AddRange(Bytes{1, 2}, -1, 1);
    a.AddBytes(0, -3);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.capacity(), 4);
    EXPECT_EQ(*a.ToArray(true), (Bytes{1, 2, 3}));
    EXPECT_EQ(log.entries().size(), 6u);
    EXPECT_EQ(log.count(engine::LogType::Error, "expand to 2 below count 3"), 1);
}

TEST(ByteDataOverrides, PatchWrittenBytesAndRefuseOutsideThem) {
    core_test::LogCapture log;
    ByteData w = Writer(6);
    w.writeInt16(0);
    w.writeInt32(0);
    // The second argument is a byte position. 2 + 4 = 6 ends exactly at count, the furthest an
    // override may reach, and count does not move.
    w.writeInt32Override(0x0A0B0C0D, 2);
    EXPECT_EQ(w.m_data->count, 6);
    EXPECT_EQ(Written(w), (Bytes{0, 0, 0x0A, 0x0B, 0x0C, 0x0D}));
    w.writeInt16Override(0x0102, 0);
    w.writeInt8Override(-1, 5);
    EXPECT_EQ(Written(w), (Bytes{1, 2, 0x0A, 0x0B, 0x0C, 0xFF}));

    // Outside the written bytes (though inside the buffer's capacity after growth): refused.
    w.m_data->expand(64);
    // The limit is count, not capacity: 3 + 4 = 7 is past the 6 written bytes, though 64 are
    // allocated.
    w.writeInt32Override(1, 3);
    w.writeInt64Override(1, 0);
    w.writeInt8Override(1, -1);
    w.writeInt8Override(1, 6);
    EXPECT_EQ(w.m_data->count, 6);
    EXPECT_EQ(Written(w), (Bytes{1, 2, 0x0A, 0x0B, 0x0C, 0xFF}));
    // The refused int32 at 3 would have put its lowest byte, 1, here.
    EXPECT_EQ(w.m_data->data()[6], 0);

    ByteData detached;  // no write buffer attached: writes are dropped
    detached.writeInt32(1);
    detached.writeString("x");
    EXPECT_EQ(detached.m_data, nullptr);
    // Four refused overrides and two writes without a buffer.
    EXPECT_EQ(log.entries().size(), 6u);
    EXPECT_EQ(log.count(engine::LogType::Error, "override of 4 bytes at 3 outside the 6 written"), 1);
}

// One pass writes 27 fixed-width bytes and a 5-byte variable-length integer, so ten passes give
// 320 and the buffer has no need to grow.
TEST(ByteDataAllocation, FixedWidthAndVarIntTrafficInAReusedBufferAllocatesNothing) {
    ByteData w = Writer(1024);  // room for a round of 320 bytes
    ByteData r;
    const auto warm = w.m_data->arr;
    // Counting starts once the buffer exists, so its own allocation is left out.
    tibbo::test::AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        w.m_data->Clear();
        for (int i = 0; i < 10; ++i) {
            w.writeInt8(1);
            w.writeInt16(2);
            w.writeInt32(3);
            w.writeInt64(4);
            w.writeFloat(5.0f);
            w.writeDouble(6.0);
            w.writeVarInt64(-7000000000LL);
        }
        // This overwrites the first int8, the first int16 and one byte of the first int32. The
        // layout stays readable, but the sum is no longer that of the values written.
        w.writeInt32Override(9, 0);
        r.SetReadData(std::span<const uint8_t>(w.m_data->data(), static_cast<size_t>(w.m_data->count)));
        int64_t sum = 0;
        for (int i = 0; i < 10; ++i) {
            sum += r.readInt8() + r.readInt16() + r.readInt32() + r.readInt64();
            sum += static_cast<int64_t>(r.readFloat() + r.readDouble()) + r.readVarInt64();
        }
        EXPECT_TRUE(r.valid);
        EXPECT_NE(sum, 0);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(w.m_data->arr, warm);
}

}  // namespace
