/*
 * Pins down the byte order, text form and parsing of Guid, then the random source behind new ones.
 * Fixed byte patterns give exact expected texts, while random values are checked by their version
 * and variant digits, a round trip through text, and the absence of repeats.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/RandomBytes.h"

namespace {

using platform::Guid;

// Each byte equals its index, so the text shows where every byte went.
Guid::Bytes countingBytes() {
    Guid::Bytes b{};
    for (int i = 0; i < 16; ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

TEST(Guid, FixedBytesGiveTheirTextAndBack) {
    Guid g(countingBytes());
    // The first three groups print their bytes reversed: bytes 0 to 3 become 03020100, 4 and 5
    // become 0504, 6 and 7 become 0706. The last eight bytes keep their order.
    EXPECT_EQ(g.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(g.ToByteArray(), countingBytes());

    std::optional<Guid> back = Guid::Parse("03020100-0504-0706-0809-0a0b0c0d0e0f");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, g);
    EXPECT_EQ(back->ToByteArray(), countingBytes());
    // Upper-case digits parse to the same value, although ToString writes lower case.
    EXPECT_EQ(Guid::Parse("03020100-0504-0706-0809-0A0B0C0D0E0F"), g);

    Guid::Bytes high{};
    for (int i = 0; i < 16; ++i) high[i] = static_cast<uint8_t>(0xF0 + i);
    // Bytes from 0xF0 to 0xFF have the top bit set, so sign extension while shifting or printing
    // would show here.
    EXPECT_EQ(Guid(high).ToString(), "f3f2f1f0-f5f4-f7f6-f8f9-fafbfcfdfeff");

    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty);
    EXPECT_NE(g, Guid::Empty);
}

TEST(Guid, BadTextIsRejected) {
    const char* bad[] = {
        "",
        "03020100-0504-0706-0809-0a0b0c0d0e0",     // one digit short
        "03020100-0504-0706-0809-0a0b0c0d0e0f0",   // one digit long
        "030201000504-0706-0809-0a0b0c0d0e0f-",    // dash moved
        "03020100-0504-0706-0809_0a0b0c0d0e0f",    // wrong separator
        "0302010g-0504-0706-0809-0a0b0c0d0e0f",    // not hex
        "{03020100-0504-0706-0809-0a0b0c0d0e0f}",  // braces
        "030201000504070608090a0b0c0d0e0f",        // no dashes
        " 03020100-0504-0706-0809-0a0b0c0d0e0f",   // space
        "03020100-0504-0706-0809-0a0b0c0d0e0 ",
        "+3020100-0504-0706-0809-0a0b0c0d0e0f",
    };
    for (const char* text : bad) EXPECT_FALSE(Guid::Parse(text)) << text;
}

TEST(Guid, NewGuidsAreRandomVersion4) {
    std::set<Guid> seen;
    for (int i = 0; i < 2000; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        // Index 14 is the first digit of the third group (8 digits, dash, 4 digits, dash) and
        // holds the version. Index 19 opens the fourth group, where the variant bits allow only 8,
        // 9, a or b.
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        ASSERT_EQ(Guid::Parse(text), g);
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(RandomBytes, FillsTheWholeBuffer) {
    // Two 64-byte draws that agree, or a buffer left as it was, would both be faults.
    uint8_t a[64] = {}, b[64] = {};
    ASSERT_TRUE(platform::FillRandomBytes(a, sizeof a));
    ASSERT_TRUE(platform::FillRandomBytes(b, sizeof b));
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    int zeros = 0;
    for (uint8_t v : a) zeros += v == 0 ? 1 : 0;
    // Among 64 random bytes about 64 / 256 = 0.25 zeros are expected, so ten would mean an
    // unfilled stretch.
    EXPECT_LT(zeros, 10);
    EXPECT_TRUE(platform::FillRandomBytes(nullptr, 0));
}

}  // namespace
