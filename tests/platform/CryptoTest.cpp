// The crypto helper: SHA-512, Base64 and secure random bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/Crypto.h"

namespace {

using namespace platform::Crypto;

// Two lower-case digits per byte, so a 64-byte digest becomes 128 characters.
std::string Hex(const Sha512Digest& d) {
    std::string out;
    // Two digits and the terminating null.
    char b[3];
    for (uint8_t v : d) {
        std::snprintf(b, sizeof(b), "%02x", v);
        out += b;
    }
    return out;
}

TEST(Crypto, Sha512KnownDigests) {
    EXPECT_EQ(Hex(Sha512(std::string_view("abc"))),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    // Compares the first 32 digits only, which are 16 of the 64 bytes.
    EXPECT_EQ(Hex(Sha512(std::string_view(""))).substr(0, 32), "cf83e1357eefb8bdf1542850d66d8007");

    // The reusable hasher gives the same digests, one after another.
    Sha512Hasher hasher;
    Sha512Digest d{};
    const std::string abc = "abc";
    // State left over from one call would change the digest of the next, so the same hasher runs
    // three times.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(hasher.Compute(reinterpret_cast<const uint8_t*>(abc.data()), abc.size(), d));
        EXPECT_EQ(d, Sha512(std::string_view(abc)));
    }
    ASSERT_TRUE(hasher.Compute(nullptr, 0, d));
    EXPECT_EQ(d, Sha512(std::string_view("")));

    // In parts: the digest of the parts joined, whatever the cut (empty parts included), across block
    // boundaries of the digest's 128-byte blocks.
    std::vector<uint8_t> bytes(300);
    // The pattern repeats only after 256 bytes, so parts that are skipped or swapped change the
    // digest. 300 bytes fill two blocks and leave 44 bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    const Sha512Digest whole = Sha512(bytes);
    const std::span<const uint8_t> all(bytes);
    // 0 and 300 make one part empty, 127 and 128 fall just before and on a block boundary, and 299
    // leaves a single byte.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{30}, size_t{127}, size_t{128}, size_t{299}, size_t{300}}) {
        ASSERT_TRUE(hasher.Compute({all.first(cut), all.subspan(cut)}, d.data())) << cut;
        EXPECT_EQ(d, whole) << "cut at " << cut;
    }
    // 10 + 0 + 200 + 90 bytes, with the empty part in the middle.
    ASSERT_TRUE(hasher.Compute({all.first(10), {}, all.subspan(10, 200), all.subspan(210)}, d.data()));
    EXPECT_EQ(d, whole);
    ASSERT_TRUE(hasher.Compute({}, d.data()));
    EXPECT_EQ(d, Sha512(std::string_view("")));
}

TEST(Crypto, Base64RoundTrips) {
    // Covers each remainder of the length by three: one byte left over needs two '=', two bytes
    // need one, and none need no padding.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many hands", "TWFueSBoYW5kcw=="},
    };
    for (auto [plain, encoded] : cases) {
        const std::string p(plain);
        EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(p.data()), p.size()), encoded);
        const auto back = Base64Decode(encoded);
        ASSERT_TRUE(back.has_value()) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), p);
    }
    std::vector<uint8_t> all(256);
    for (int k = 0; k < 256; ++k) all[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);

    // Blanks, tabs and line breaks are skipped wherever they stand, even inside a group of four.
    const auto spaced = Base64Decode(" TW\r\nFu\t");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "Man");
}

TEST(Crypto, Base64RejectsMalformedText) {
    // Among these are a missing pad, data after a pad, two encodings run together, a foreign
    // character and the URL-safe alphabet.
    for (const char* bad : {"TWE", "TW=E", "T===", "====", "TW!u", "TWFu=", "TQ==TQ==", "TQ=A", "-_-_"})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(Crypto, SecureRandomBytes) {
    std::vector<uint8_t> a(64), b(64);
    ASSERT_TRUE(SecureRandomBytes(a.data(), a.size()));
    ASSERT_TRUE(SecureRandomBytes(b.data(), b.size()));
    // Both buffers start as zeros, so a call that reported success without filling them would be
    // caught here.
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandomBytes(nullptr, 0));
}

}  // namespace
