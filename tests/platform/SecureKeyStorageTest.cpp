/*
 * Checks key files on disk and the sealing of data with a key. The key tests run in a fixture that
 * points the persistent data path at a scratch folder, since SecureKeyStorage is a single shared
 * instance that derives its file paths from it. The sealing test needs no files: it seals a text,
 * opens it, and then expects refusal once a bit, the key or the length differs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Sealing.h"
#include "platform/SecureKeyStorage.h"

using platform::SecureKeyStorage;

namespace {

// Gives each test its own data folder, so keys left by one test cannot be seen by the next.
class KeyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbo-keys-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp replaces the X characters in place and needs a writable, null-terminated buffer.
        buf.push_back('\0');
        // The result points into buf, so it is copied into the member before buf goes out of
        // scope.
        folder = mkdtemp(buf.data());
        platform::Application::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        platform::Application::SetPersistentDataPath("");
    }
    std::string folder;
};

}  // namespace

TEST_F(KeyFolder, KeyFilesArePrivateAndCreateNeverOverwrites) {
    SecureKeyStorage& s = SecureKeyStorage::instance();
    const std::vector<uint8_t> first(32, 0x11);
    const std::vector<uint8_t> second(32, 0x22);
    EXPECT_FALSE(s.Exists("k"));
    ASSERT_TRUE(s.Create("k", first));
    // Create and Set differ here: Create reports false and leaves the 0x11 key, whereas Set
    // further down replaces it.
    EXPECT_FALSE(s.Create("k", second));  // the existing key is kept
    EXPECT_EQ(s.Get("k"), first);
    struct stat st {};
    ASSERT_EQ(stat(SecureKeyStorage::PathOf("k").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(SecureKeyStorage::PathOf("k"), folder + "/k.key");

    ASSERT_TRUE(s.Set("k", second));  // an explicit replacement
    EXPECT_EQ(s.Get("k"), second);
    // The mode is read again because a replacement may put a new file in place; it too must be
    // readable and writable by the owner only.
    ASSERT_EQ(stat(SecureKeyStorage::PathOf("k").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(s.Delete("k"));
    EXPECT_FALSE(s.Delete("k"));
    EXPECT_FALSE(s.Get("k"));

    // Names that could leave the folder are refused.
    for (const char* bad : {"", "../x", "a/b", "dot.key"}) {
        EXPECT_FALSE(s.Set(bad, first)) << bad;
        EXPECT_FALSE(s.Get(bad)) << bad;
    }
}

TEST(Sealing, SealsOpensAndRejectsTampering) {
    const std::vector<uint8_t> key(32, 0x42);
    const std::string clear = "the clear text";
    auto sealed = platform::Sealing::Seal(key, reinterpret_cast<const uint8_t*>(clear.data()), clear.size());
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), platform::Sealing::kNonceSize + clear.size() + platform::Sealing::kTagSize);
    auto again = platform::Sealing::Seal(key, reinterpret_cast<const uint8_t*>(clear.data()), clear.size());
    EXPECT_NE(*sealed, *again);  // a fresh nonce every time
    auto opened = platform::Sealing::Open(key, sealed->data(), sealed->size());
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::string(opened->begin(), opened->end()), clear);

    // The clear text has 14 bytes, so index 13 lies inside the result whatever the nonce and tag
    // sizes are. One flipped bit at the start, there or in the last byte must make Open fail.
    for (size_t i : {size_t{0}, size_t{13}, sealed->size() - 1}) {
        auto copy = *sealed;
        copy[i] ^= 0x01;
        EXPECT_FALSE(platform::Sealing::Open(key, copy.data(), copy.size())) << i;
    }
    std::vector<uint8_t> otherKey(32, 0x43);
    EXPECT_FALSE(platform::Sealing::Open(otherKey, sealed->data(), sealed->size()));
    // Only the first 10 bytes are offered, so a cut-off input yields no value.
    EXPECT_FALSE(platform::Sealing::Open(key, sealed->data(), 10));
    // A 16-byte key is refused, where the 32-byte keys above are accepted.
    EXPECT_FALSE(platform::Sealing::Seal(std::vector<uint8_t>(16), nullptr, 0));
}
