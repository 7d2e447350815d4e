// Number texts, byte order, buffers, random texts, digests and masking.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/DataUtils.h"
#include "engine/core/EngineTestFixture.h"
#include "platform/Crypto.h"
#include "support/CountingAllocator.h"

namespace {

TEST(DataUtilsNumbers, IntTexts) {
    // The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit in an int and
    // the minus sign is applied only after the literal is read. It has no positive int32
    // counterpart, so a conversion that negates first would overflow on this row.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {1000000, "1000000"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (auto [num, text] : cases) EXPECT_EQ(DataUtils::intToString(num), text);
}

TEST(DataUtilsNumbers, IntoArrays) {
    std::vector<uint8_t> bytes(8, 'x');
    // The result is the number of characters written, not the end index. At offset 3 the text
    // fills indices 3 to 5, and the x bytes on both sides show that nothing else was touched.
    EXPECT_EQ(DataUtils::intToStringByteArr(-45, bytes, 3), 3);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "xxx-45xx");

    char chars[12];
    std::memset(chars, '.', sizeof(chars));
    // The longest int text has 11 characters, so from offset 1 it ends exactly at the last index,
    // 11. There is no room for a terminator, which is why the string below is built with an
    // explicit length.
    EXPECT_EQ(DataUtils::intToStringCharArr(-2147483647 - 1, chars, 1), 11);
    EXPECT_EQ(std::string(chars, 12), ".-2147483648");

    // A text that would not fit is not written and is logged.
    tibbo::test::LogCapture log;
    std::vector<char> small(4, '.');
    // Offset 2 plus 3 digits needs 5 places and only 4 exist. A refused call returns 0 and leaves
    // the array as it was, with no partial text; a negative offset is refused the same way.
    EXPECT_EQ(DataUtils::intToStringCharArr(123, small, 2), 0);
    EXPECT_EQ(DataUtils::intToStringCharArr(1, small, -1), 0);
    EXPECT_EQ(std::string(small.begin(), small.end()), "....");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "does not fit"));
    // 1 + 3 = 4 is an exact fit and must still be accepted.
    EXPECT_EQ(DataUtils::intToStringCharArr(123, small, 1), 3);
    EXPECT_EQ(std::string(small.begin(), small.end()), ".123");
}

TEST(DataUtilsNumbers, FloatTexts) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float num;
        uint8_t decimals;
        const char* text;
    };
    // Digits past the requested count are dropped without a carry: 9.99999 gives 9.99, not 10.00.
    // Negative zero loses its sign, while -0.25 keeps it.
    const Case cases[] = {
        {3.14159f, 2, "3.14"},
        {-0.25f, 1, "-0.2"},  // truncated, never rounded; the sign stays with a zero integer part
        {5.0f, 2, "5.00"},
        {1.05f, 2, "1.04"},  // 1.05 is stored just below itself
        {0.5f, 0, "0"},
        {12.0f, 1, "12.0"},
        {7.125f, 2, "7.12"},
        {2.5f, 3, "2.500"},
        {9.99999f, 2, "9.99"},
        {123456.789f, 2, "123456.78"},
        {-0.0f, 1, "0.0"},
        {-2147483648.0f, 0, "-2147483648"},
        // Beyond the 32-bit range: the nearest int's text.
        {2147483648.0f, 0, "2147483647"},
        {3e9f, 1, "2147483647.0"},
        {-1e20f, 0, "-2147483648"},
        {inf, 2, "2147483647.00"},
        {-inf, 0, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataUtils::floatToString(c.num, c.decimals), c.text) << c.num;

    tibbo::test::LogCapture log;
    // NaN still yields a usable number text with the requested decimals, so only the log tells it
    // apart from a real zero.
    EXPECT_EQ(DataUtils::floatToString(std::nanf(""), 1), "0.0");
    EXPECT_TRUE(log.contains(engine::LogType::Error, "NaN"));
    // Up to 18 decimals fit the buffer; more are logged and cut to 18.
    EXPECT_EQ(DataUtils::floatToString(-2147483648.0f, 18).size(), 30u);
    // The longest text is a sign, 10 digits, the point and 18 decimals, 30 characters in all.
    // Asking for 200 decimals therefore gives the same text as asking for 18.
    EXPECT_EQ(DataUtils::floatToString(0.5f, 200), DataUtils::floatToString(0.5f, 18));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "200 decimals do not fit"));

    char arr[8];
    // The array's length comes before the offset here. Five characters from offset 2 end at index
    // 6; from offset 4 they would need 9 places of the 8, so the second call writes nothing.
    EXPECT_EQ(DataUtils::floatToStringCharArr(-1.5f, 2, arr, 8, 2), 5);
    EXPECT_EQ(std::string(arr + 2, 5), "-1.50");
    EXPECT_EQ(DataUtils::floatToStringCharArr(-1.5f, 2, arr, 8, 4), 0);
}

TEST(DataUtilsNumbers, DoubleTexts) {
    EXPECT_EQ(DataUtils::doubleToString(3.14159, 2), "3.14");
    EXPECT_EQ(DataUtils::doubleToString(-0.5, 1), "-0.5");
    // 2^53 + 1 has no double of its own, so the literal is already rounded to the even neighbour
    // before the call.
    EXPECT_EQ(DataUtils::doubleToString(9007199254740993.0, 0), "9007199254740992");
    EXPECT_EQ(DataUtils::doubleToString(1e17, 2), "1E+17");
    EXPECT_EQ(DataUtils::doubleToString(std::nan(""), 2), "NaN");
}

TEST(DataUtilsNumbers, AllocateOnlyTheResult) {
    (void)DataUtils::intToString(1);  // the shared buffer exists from now on
    tibbo::test::AllocationCounter counter;
    std::string a = DataUtils::intToString(-2147483647 - 1);
    std::string b = DataUtils::floatToString(-2147483648.0f, 6);  // 18 characters: one heap text
    std::string c = DataUtils::floatToString(1.25f, 2);
    // The bound allows one allocation per returned string, whether or not the library stores short
    // texts inline. A temporary made during conversion would exceed it if all three results were
    // on the heap.
    EXPECT_LE(counter.count(), 3u);
    EXPECT_EQ(b, "-2147483648.000000");

    char chars[32];
    uint8_t bytes[32];
    counter.reset();
    // The last write starts at offset 10, clear of the 7 characters written here, so the sum of
    // the lengths and the text can both be checked at the end.
    int32_t n = DataUtils::intToStringCharArr(-123456, chars, 32, 0);
    n += DataUtils::intToStringByteArr(987, bytes, 32, 5);
    n += DataUtils::floatToStringCharArr(-3.75f, 3, chars, 32, 10);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(n, 7 + 3 + 6);
    EXPECT_EQ(std::string(chars + 10, 6), "-3.750");
}

TEST(DataUtilsBytes, Reversals) {
    uint8_t v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DataUtils::Reverse2(v);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 1);
    DataUtils::Reverse4(v + 4);
    // The outer parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ((std::array<uint8_t, 4>{v[4], v[5], v[6], v[7]}), (std::array<uint8_t, 4>{8, 7, 6, 5}));
    uint8_t w[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DataUtils::Reverse8(w);
    EXPECT_EQ(w[0], 8);
    EXPECT_EQ(w[7], 1);
    EXPECT_EQ(w[3], 5);

    // A big-endian 32-bit field read back on this little-endian machine.
    uint8_t field[4] = {0x12, 0x34, 0x56, 0x78};
    DataUtils::Reverse4(field);
    uint32_t value = 0;
    // Copying the bytes avoids reading a byte array through a uint32_t pointer, which would break
    // the alignment and aliasing rules.
    std::memcpy(&value, field, 4);
    EXPECT_EQ(value, 0x12345678u);

    uint8_t r[5] = {1, 2, 3, 4, 5};
    // The numbers are a start and a length, not a start and an end: 1 and 3 turn around indices 1
    // to 3. Lengths 1 and 0 change nothing.
    DataUtils::Reverse(r, 1, 3);
    EXPECT_EQ((std::array<uint8_t, 5>{r[0], r[1], r[2], r[3], r[4]}), (std::array<uint8_t, 5>{1, 4, 3, 2, 5}));
    DataUtils::Reverse(r, 0, 1);
    DataUtils::Reverse(r, 0, 0);
    EXPECT_EQ(r[0], 1);

    std::vector<char> text{'a', 'b', 'c', 'd'};
    DataUtils::reverse(text, 0, 4);
    EXPECT_EQ(std::string(text.begin(), text.end()), "dcba");
    DataUtils::reverse(text, 2, 5);  // beyond the vector: nothing
    EXPECT_EQ(std::string(text.begin(), text.end()), "dcba");
}

TEST(DataUtilsBytes, CutAndMatch) {
    std::vector<uint8_t> arr{1, 2, 3, 4, 5, 6};
    // Two bytes from index 3 move to the front and their old places become 0. Index 2, between the
    // two ranges, and index 5, after them, keep their values.
    DataUtils::cutDataFromArrayStart(arr, 3, 2);
    EXPECT_EQ(arr, (std::vector<uint8_t>{4, 5, 3, 0, 0, 6}));

    std::vector<uint8_t> overlap{1, 2, 3, 4, 5};
    // Source and target overlap here. Only index 4 is cleared, because indices 1 to 3 already hold
    // moved data that must survive.
    DataUtils::cutDataFromArrayStart(overlap, 1, 4);
    EXPECT_EQ(overlap, (std::vector<uint8_t>{2, 3, 4, 5, 0}));

    tibbo::test::LogCapture log;
    std::vector<uint8_t> same{1, 2, 3};
    DataUtils::cutDataFromArrayStart(same, 2, 5);  // would read past the end: refused
    EXPECT_EQ(same, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "cutDataFromArrayStart"));

    EXPECT_TRUE(DataUtils::arraysMatch({1, 2}, {1, 2}));
    EXPECT_FALSE(DataUtils::arraysMatch({1, 2}, {1, 3}));
    // The lengths must agree as well; a matching prefix is not enough.
    EXPECT_FALSE(DataUtils::arraysMatch({1, 2}, {1, 2, 0}));
    EXPECT_TRUE(DataUtils::arraysMatch({}, {}));
}

TEST(DataUtilsBytes, Xor) {
    const std::vector<uint8_t> input{0x00, 0xFF, 0x10, 0x20, 0x30};
    const std::vector<uint8_t> key{0x0F, 0xF0};
    // The key repeats over the input: 0x10 meets 0x0F again and gives 0x1F, then 0x20 meets 0xF0
    // and gives 0xD0. Applying the same key twice restores the input.
    const auto masked = DataUtils::encrypt_XOR(input, key);
    EXPECT_EQ(masked, (std::vector<uint8_t>{0x0F, 0x0F, 0x1F, 0xD0, 0x3F}));
    EXPECT_EQ(DataUtils::encrypt_XOR(masked, key), input);
    EXPECT_TRUE(DataUtils::encrypt_XOR({}, key).empty());
    std::vector<uint8_t> inPlace = input;
    DataUtils::encrypt_XOR_noAlloc(inPlace, key);
    EXPECT_EQ(inPlace, masked);
}

// An empty text passes too, so the length has to be checked separately.
bool InAlphabet(const std::string& s) { return s.find_first_not_of(DataUtils::kRandomAlphabet) == std::string::npos; }

TEST(DataUtilsRandom, TextsComeFromTheAlphabet) {
    EXPECT_EQ(DataUtils::randomString(0), "");
    EXPECT_EQ(DataUtils::randomString(-3), "");
    const std::string a = DataUtils::randomString(20);
    const std::string b = DataUtils::randomString(20);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_TRUE(InAlphabet(a));
    EXPECT_NE(a, b);

    // A text longer than the shared buffer grows it; number texts still come out right afterwards.
    EXPECT_EQ(DataUtils::randomString(40).size(), 40u);
    EXPECT_EQ(DataUtils::intToString(-123), "-123");
    EXPECT_EQ(DataUtils::floatToString(1.5f, 1), "1.5");

    char arr[10];
    std::memset(arr, '#', sizeof(arr));
    tibbo::test::AllocationCounter counter;
    EXPECT_TRUE(DataUtils::randomString(arr, 8));
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(InAlphabet(std::string(arr, 8)));
    // Exactly 8 characters are written, with no terminator after them.
    EXPECT_EQ(arr[8], '#');
}

TEST(DataUtilsRandom, EveryCharacterIsEquallyLikely) {
    // 62,000 draws: each character expects 1000 (standard deviation about 31).
    std::array<int, 256> counts{};
    for (int k = 0; k < 62; ++k)
        for (char c : DataUtils::randomString(1000)) ++counts[static_cast<uint8_t>(c)];
    for (char c : DataUtils::kRandomAlphabet) {
        // The limits lie almost six standard deviations from 1000, so a fair draw practically
        // never fails. A random byte taken modulo 62 would give eight characters about 1211 draws
        // each and be caught. The cast keeps a signed char from becoming a negative index.
        EXPECT_GT(counts[static_cast<uint8_t>(c)], 820) << c;
        EXPECT_LT(counts[static_cast<uint8_t>(c)], 1180) << c;
    }
}

TEST(DataUtilsHashes, Base64Digests) {
    EXPECT_EQ(DataUtils::base64Hashed(std::string_view("abc")),
              "3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==");
    EXPECT_EQ(DataUtils::base64Hashed(std::vector<uint8_t>{'a', 'b', 'c'}),
              DataUtils::base64Hashed(std::string_view("abc")));
    // Texts are hashed as UTF-8.
    EXPECT_EQ(DataUtils::base64Hashed(std::string_view("\xC3\xBC")),
              "IwoGiZAHHUpgb/YzJXEqLxK7Hx8L5VH0GBJ6lOnCa7LHiHEd1afT77acWnRBpTDEwhL6kMqQfC4FK8qJPx2RhQ==");

    std::string salt;
    // The salt is an output: it goes in empty and comes back filled. It must be kept with the
    // digest, which cannot be computed again without it.
    const std::string hashed = DataUtils::base64HashedSalted("secret", salt);
    EXPECT_EQ(salt.size(), 8u);
    EXPECT_TRUE(InAlphabet(salt));
    // The salt is appended after the text. The joined string lives until the end of the full
    // expression, so the view into it stays valid during the call.
    EXPECT_EQ(hashed, DataUtils::base64Hashed(std::string_view("secret" + salt)));
}

}  // namespace
