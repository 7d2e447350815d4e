/*
 * Exercises the preference store against real files: typed values go into memory, Save writes them
 * as text through a temporary file and a rename, and a new store or Load reads them back. Failures
 * are staged on disk or in a forked child, and the tests then compare the file's bytes, the values
 * still in memory and the logged warnings. The last test covers the shared store behind
 * PlayerPrefs, which lives across tests and is moved from file to file with Open.
 */
#include "platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/Files.h"

namespace {

using platform::PreferenceStore;
using platform_test::LogCapture;
using platform_test::TempFolder;

// A missing file gives a marker text, so it cannot be mistaken for an empty one in a comparison.
std::string readFile(const std::string& path) {
    std::optional<std::string> text = platform::ReadWholeFile(path);
    return text ? *text : std::string("<missing>");
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(Preferences, ValuesOfEveryTypeSurviveSaveAndLoad) {
    TempFolder dir;
    const std::string path = dir.file("prefs.txt");
    // Tabs and line breaks separate fields and records in the file, so the key must be escaped to
    // survive. The part written back\\t is a real backslash followed by the letter t and must not
    // come back as a tab.
    const std::string oddKey = "tab\there\nnew line \\ back\\t slash \xE2\x82\xAC";
    {
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_EQ(log.count(engine::LogType::Warning), 0);  // a missing file is just empty
        store.SetInt("GameCount", 7);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("huge", -std::numeric_limits<float>::max());
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetString("name", "Tibbo \"the\" runner");
        store.SetString("empty", "");
        store.SetString(oddKey, "value\twith\r\nescapes\\");
        store.SetString("", "empty key");
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore loaded(path);
    EXPECT_EQ(loaded.GetInt("GameCount"), 7);
    EXPECT_EQ(loaded.GetInt("min"), std::numeric_limits<int32_t>::min());
    // The comparison is exact on purpose: the decimal text in the file must carry enough digits to
    // give back the same float, down to the smallest denormal.
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(loaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(loaded.GetFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isinf(loaded.GetFloat("inf")));
    EXPECT_EQ(loaded.GetString("name"), "Tibbo \"the\" runner");
    EXPECT_TRUE(loaded.HasKey("empty"));
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(loaded.GetString("empty", "default"), "");
    EXPECT_EQ(loaded.GetString(oddKey), "value\twith\r\nescapes\\");
    EXPECT_EQ(loaded.GetString(""), "empty key");
    // Loading and serializing again must reproduce the file byte for byte, so the order of records
    // and the number format have to be stable.
    EXPECT_EQ(loaded.Serialize(), readFile(path));
}

TEST(Preferences, DefaultsTypesAndDeletion) {
    TempFolder dir;
    PreferenceStore store(dir.file("prefs.txt"));
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "x"), "x");
    EXPECT_FALSE(store.HasKey("missing"));

    // A key holds one typed value; reading it as another type gives the default.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    store.SetString("k", "now text");
    // Setting a key with another type replaces the old value; the integer 3 is not kept beside the
    // text.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now text");

    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    PreferenceStore reread(dir.file("prefs.txt"));
    EXPECT_FALSE(reread.HasKey("a"));
    EXPECT_EQ(reread.GetInt("b"), 2);

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    // reread still holds b from its first load, so this also shows that Load replaces the contents
    // instead of merging into them.
    reread.Load();
    EXPECT_FALSE(reread.HasKey("b"));
    EXPECT_FALSE(reread.HasKey("k"));
}

TEST(Preferences, ChangesReachTheFileOnlyWithSave) {
    TempFolder dir;
    const std::string path = dir.file("prefs.txt");
    PreferenceStore store(path);
    store.SetInt("GameCount", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("GameCount", 2);
    // A separate store reads the file afresh and sees 1, while the first store holds an unsaved 2.
    EXPECT_EQ(PreferenceStore(path).GetInt("GameCount"), 1);
    // Loading again drops what was not saved.
    store.Load();
    EXPECT_EQ(store.GetInt("GameCount"), 1);
}

// The child process saves and dies between writing the temporary file and renaming it over the old one.
void dieBeforeRename(const std::string&) { ::_exit(0); }

TEST(Preferences, ACrashDuringSaveLeavesTheOldFileWhole) {
    TempFolder dir;
    const std::string path = dir.file("prefs.txt");
    const std::string temp = platform::AtomicWriteTempPath(path);
    PreferenceStore store(path);
    store.SetInt("coins", 100);
    store.SetString("name", "old");
    ASSERT_TRUE(store.Save());
    const std::string before = readFile(path);

    // The child works on its own copy of the store: its 999 never reaches the parent's memory, and
    // only the disk is shared.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store.SetInt("coins", 999);
        store.SetString("name", "new");
        // Set after the fork, the hook exists in the child alone, so the parent's later saves run
        // to the end.
        platform::SetAtomicWriteHookForTests(&dieBeforeRename);
        store.Save();
        ::_exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 comes from the hook and 1 from the line after Save, so this proves the child died
    // at the intended point.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save did not reach the rename";

    // The old file is untouched; the finished temporary file is left over.
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(exists(temp));

    LogCapture log;
    // Opening the store loads the old file and also removes the leftover temporary file, without a
    // warning, because an interrupted save is not damage.
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins"), 100);
    EXPECT_EQ(reopened.GetString("name"), "old");
    EXPECT_FALSE(exists(temp));  // the leftover is cleared away
    EXPECT_EQ(log.count(engine::LogType::Warning), 0);

    // A leftover cut off in the middle of writing is ignored just the same.
    writeFile(temp, "tibbo-preferences 1\ni\tcoins\t12");
    // The cut text ends in 12, which would pass for a whole number. Getting 100 shows that the
    // temporary file is not used as a source of values.
    reopened.Load();
    EXPECT_EQ(reopened.GetInt("coins"), 100);

    // And saving works again afterwards.
    reopened.SetInt("coins", 101);
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(PreferenceStore(path).GetInt("coins"), 101);
}

TEST(Preferences, AFailedWriteKeepsTheOldFileAndTheChanges) {
    TempFolder dir;
    const std::string path = dir.file("prefs.txt");
    PreferenceStore store(path);
    store.SetInt("coins", 100);
    ASSERT_TRUE(store.Save());
    const std::string before = readFile(path);

    // A folder where the temporary file should go makes the write fail.
    ASSERT_EQ(::mkdir(platform::AtomicWriteTempPath(path).c_str(), 0700), 0);
    // Save has to find a change to write; 200 is the value that must outlive the failed attempt.
    store.SetInt("coins", 200);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.contains(engine::LogType::Warning, "Preferences not saved"));
    }
    EXPECT_EQ(readFile(path), before);

    // With the obstacle gone, the same store saves again without another Set call, so a failed
    // Save must not mark the changes as written.
    ASSERT_EQ(::rmdir(platform::AtomicWriteTempPath(path).c_str()), 0);
    EXPECT_TRUE(store.Save());  // still marked as changed
    EXPECT_EQ(PreferenceStore(path).GetInt("coins"), 200);
}

TEST(Preferences, ADamagedFileLoadsEmptyWithAWarning) {
    TempFolder dir;
    const std::string path = dir.file("prefs.txt");
    PreferenceStore good(path);
    good.SetInt("a", 1);
    good.SetString("b", "two");
    ASSERT_TRUE(good.Save());
    const std::string whole = readFile(path);

    // A valid file has a header with version 1, one record per line made of type, key and value
    // separated by tabs, and a closing end line with the number of records. Each text breaks such
    // a rule. For example, 99999999999 is all digits but does not fit an int32_t, whose largest
    // value is 2147483647.
    const std::string damaged[] = {
        "",
        "garbage\n",
        std::string("\x00\x01\x02\xff", 4),
        whole.substr(0, whole.size() - 1),            // last line break missing
        whole.substr(0, whole.find("end")),           // closing line missing
        "tibbo-preferences 1\ni\ta\t1\nend\t2\n",     // count does not match
        "tibbo-preferences 2\ni\ta\t1\nend\t1\n",     // unknown version
        "tibbo-preferences 1\ni\ta\tx1\nend\t1\n",    // bad number
        "tibbo-preferences 1\ni\ta\t99999999999\nend\t1\n",
        "tibbo-preferences 1\nf\ta\t1.5.2\nend\t1\n",
        "tibbo-preferences 1\ns\ta\\q\tv\nend\t1\n",   // bad escape
        "tibbo-preferences 1\nx\ta\t1\nend\t1\n",      // unknown type
        "tibbo-preferences 1\ni\ta\nend\t1\n",         // missing field
        "tibbo-preferences 1\ni\ta\t1\t2\nend\t1\n",   // extra field
    };
    for (const std::string& text : damaged) {
        writeFile(path, text);
        LogCapture log;
        PreferenceStore store(path);
        // Loading is all or nothing: in the file without its closing line the records themselves
        // are intact, yet neither key may appear.
        EXPECT_FALSE(store.HasKey("a")) << text;
        EXPECT_FALSE(store.HasKey("b")) << text;
        EXPECT_TRUE(log.contains(engine::LogType::Warning, "damaged")) << text;
    }

    // The next save replaces the damaged file.
    LogCapture quiet;
    // This store starts from the last damaged text, so it is empty, but it must still accept
    // values and save them.
    PreferenceStore store(path);
    store.SetInt("fresh", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(path).GetInt("fresh"), 5);
}

TEST(Preferences, SharedStoreFollowsOpen) {
    TempFolder dir;
    // The folder named one does not exist yet; opening a file there works, and the folder is made
    // when saving.
    platform::PlayerPrefs::Open(dir.file("one/prefs.txt"));
    platform::PlayerPrefs::SetInt("GameCount", 3);
    platform::PreferenceStore& store = platform::PlayerPrefs::Store();
    EXPECT_EQ(store.FilePath(), dir.file("one/prefs.txt"));

    // Opening another file saves the previous one first (creating its folder).
    platform::PlayerPrefs::Open(dir.file("two/prefs.txt"));
    EXPECT_EQ(PreferenceStore(dir.file("one/prefs.txt")).GetInt("GameCount"), 3);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("GameCount"));
    // Open refills the same store object, so a reference taken earlier stays valid but now shows
    // the other file's values.
    EXPECT_EQ(&platform::PlayerPrefs::Store(), &store);
    platform::PlayerPrefs::SetFloat("f", 2.5f);
    EXPECT_TRUE(platform::PlayerPrefs::Save());
    EXPECT_EQ(PreferenceStore(dir.file("two/prefs.txt")).GetFloat("f"), 2.5f);
    // The shared store outlives this test while dir is deleted at its end, so the store is moved
    // off that path first.
    platform::PlayerPrefs::Open("");
}

}  // namespace
