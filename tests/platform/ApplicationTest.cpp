/*
 * Tests the platform layer's folders, reachability setting, URL opening and locale detection.
 * Application and Locale keep process-wide settings, so the fixture's TearDown() resets them after
 * each test, while EnvGuard does the same for environment variables. FakeOpener puts a recording
 * script first on PATH, which shows exactly what OpenURL() hands over without starting a browser.
 * Because of this shared state, the tests cannot run in parallel within one process.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/Files.h"

namespace {

using platform::Application;
using platform::NetworkReachability;
using platform_test::LogCapture;
using platform_test::TempFolder;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string;
    // the locale test uses both.
    void set(const char* name, const char* value) {
        remember(name);
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        // Newest first, because every set() saves an entry. If a variable goes from a to b to c,
        // the saved values are a and b, and walking backwards ends on a.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    void remember(const char* name) {
        // The value is copied at once, since a later setenv() may invalidate getenv()'s pointer.
        // nullopt records that the variable was absent rather than empty.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool isFolder(const std::string& path) {
    // A missing path makes stat() fail and counts as no folder; a link to a folder counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class ApplicationTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the test early, so no setting leaks into the next one. An
    // empty path brings back the default, and the reachability value is the one
    // ReachabilityIsASetting expects at its start.
    void TearDown() override {
        Application::SetDataPath("");
        Application::SetStreamingAssetsPath("");
        Application::SetPersistentDataPath("");
        Application::SetTemporaryCachePath("");
        Application::SetOpenURLInBrowser(false);
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Locale::SetOverride(std::nullopt);
    }
};

TEST_F(ApplicationTest, PersistentAndCacheFoldersFollowXdgUnlessSet) {
    TempFolder dir;
    // Declared after dir and so destroyed first: the variables stop pointing into the folder
    // before dir goes away.
    EnvGuard env;
    env.set("HOME", dir.path().c_str());
    env.set("XDG_DATA_HOME", (dir.path() + "/xdg-data/").c_str());
    env.set("XDG_CACHE_HOME", (dir.path() + "/xdg-cache").c_str());
    // The variable ends in a slash but the result has no doubled one. Asking for the path is also
    // what creates the folder, as the next check shows.
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/xdg-data/tibbo");
    EXPECT_TRUE(isFolder(dir.path() + "/xdg-data/tibbo"));
    EXPECT_EQ(Application::temporaryCachePath(), dir.path() + "/xdg-cache/tibbo");
    EXPECT_TRUE(isFolder(dir.path() + "/xdg-cache/tibbo"));

    // Relative XDG settings are ignored in favour of the home folder.
    env.set("XDG_DATA_HOME", "relative/data");
    env.set("XDG_CACHE_HOME", nullptr);
    // The changed variables take effect on the next call, so the earlier answer must not be
    // cached.
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/.local/share/tibbo");
    EXPECT_TRUE(isFolder(dir.path() + "/.local/share/tibbo"));
    EXPECT_EQ(Application::temporaryCachePath(), dir.path() + "/.cache/tibbo");

    // The host's --data wins, made absolute and without a trailing slash.
    Application::SetPersistentDataPath(dir.path() + "/given/");
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/given");
    EXPECT_TRUE(isFolder(dir.path() + "/given"));
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // A relative setting is resolved against the working directory and its "./" is dropped.
    Application::SetPersistentDataPath("./rel-data");
    EXPECT_EQ(Application::persistentDataPath(), std::string(cwd) + "/rel-data");
    ::rmdir((std::string(cwd) + "/rel-data").c_str());
    Application::SetPersistentDataPath("");
    // Clearing the setting returns to the folder derived from the environment.
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/.local/share/tibbo");
}

TEST_F(ApplicationTest, DataAndStreamingAssetsFolders) {
    char exe[4096];
    // readlink() adds no terminator and returns the byte count, so the string is built from n.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string exePath(exe, static_cast<size_t>(n));
    std::string exeFolder = exePath.substr(0, exePath.find_last_of('/'));
    EXPECT_EQ(Application::dataPath(), exeFolder);
    EXPECT_EQ(Application::streamingAssetsPath(), exeFolder + "/StreamingAssets");

    Application::SetDataPath("/opt/game/");
    EXPECT_EQ(Application::dataPath(), "/opt/game");
    // The streaming folder follows the data path until it is given a value of its own.
    EXPECT_EQ(Application::streamingAssetsPath(), "/opt/game/StreamingAssets");
    Application::SetStreamingAssetsPath("/srv/bundles");
    EXPECT_EQ(Application::streamingAssetsPath(), "/srv/bundles");
}

TEST_F(ApplicationTest, ReachabilityIsASetting) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// A stand-in opener on PATH that records its arguments, one a line, after their count.
class FakeOpener {
public:
    FakeOpener() {
        bin_ = dir_.path() + "/bin";
        ::mkdir(bin_.c_str(), 0700);
        record_ = dir_.file("args.txt");
        std::string script = bin_ + "/xdg-open";
        {
            // The inner scope closes the script before anything can launch it; Linux refuses to
            // execute a file that is still open for writing.
            std::ofstream out(script);
            // The script writes to a .part file and renames it when done, so waitForRecord() never
            // reads half a record. Its first line is the argument count.
            out << "#!/bin/sh\n"
                << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << record_ << ".part'\n"
                << "mv '" << record_ << ".part' '" << record_ << "'\n";
        }
        ::chmod(script.c_str(), 0700);
        // The fake opener's folder comes first, so it is found before an installed xdg-open. The
        // system folders stay because the script needs mv.
        env_.set("PATH", (bin_ + ":/usr/bin:/bin").c_str());
    }
    // What the opener received, waiting for it a little; empty when it never ran.
    std::string waitForRecord(std::chrono::milliseconds limit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (std::optional<std::string> text = platform::ReadWholeFile(record_)) return *text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Getting an empty result takes the whole limit. Tests that expect no launch therefore
        // wait 300 ms, while those that expect one allow 10 seconds and return as soon as the
        // record appears.
        return {};
    }
    std::string path(const std::string& name) const { return dir_.file(name); }

private:
    TempFolder dir_;
    // Comes after dir_ so that it is destroyed first and PATH is restored before the script's
    // folder object goes.
    EnvGuard env_;
    std::string bin_;
    std::string record_;
};

TEST_F(ApplicationTest, OpenURLOnlyLogsUnlessABrowserIsAllowed) {
    FakeOpener opener;
    LogCapture log;
    Application::OpenURL("https://example.com/terms");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "OpenURL: https://example.com/terms"));
    EXPECT_EQ(opener.waitForRecord(std::chrono::milliseconds(300)), "");
}

TEST_F(ApplicationTest, OpenURLPassesTheAddressAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    Application::SetOpenURLInBrowser(true);
    // This file would appear only if a shell ran one of the touch commands embedded in the
    // address.
    const std::string marker = opener.path("pwned");
    // The space, quote, semicolon, $(...) and backquotes would each be split or interpreted by a
    // shell.
    const std::string url = "https://example.com/a b?x=1&y='2';$(touch " + marker + ")`touch " + marker + "`";
    LogCapture log;
    Application::OpenURL(url);
    // The leading 1 shows that the whole address, space included, arrived as a single argument.
    EXPECT_EQ(opener.waitForRecord(std::chrono::seconds(10)), "1\n" + url + "\n");
    EXPECT_FALSE(platform::ReadWholeFile(marker));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "OpenURL: " + url));
}

TEST_F(ApplicationTest, OpenURLRefusesWhatIsNotAWebOrMailAddress) {
    FakeOpener opener;
    Application::SetOpenURLInBrowser(true);
    LogCapture log;
    // In turn: a local file, text the opener could take for an option, an empty address, a script
    // scheme, and a web address with a line break in it. Each must log one warning, hence the 5
    // below.
    for (const char* url : {"file:///etc/passwd", "--help", "", "javascript:alert(1)", "https://x\n--y"}) {
        Application::OpenURL(url);
    }
    EXPECT_EQ(log.count(engine::LogType::Warning), 5);
    EXPECT_EQ(opener.waitForRecord(std::chrono::milliseconds(300)), "");
    // Comes after the check for no launch, which this record would spoil. It shows that the scheme
    // is matched without regard to case and that the address is passed on unchanged.
    Application::OpenURL("MAILTO:support@example.com");
    EXPECT_EQ(opener.waitForRecord(std::chrono::seconds(10)), "1\nMAILTO:support@example.com\n");
}

TEST_F(ApplicationTest, LocaleNamesAndLanguages) {
    using platform::Locale;
    using platform::LocaleInfo;
    using platform::SystemLanguage;
    struct Case {
        const char* name;
        LocaleInfo info;
        SystemLanguage language;
    };
    // The cases cover encodings and modifiers being dropped, a hyphen as separator, and a
    // lower-case country being raised, so "en-us" gives en and US. C, POSIX and an empty name all
    // mean English without a country.
    const Case cases[] = {
        {"fi_FI.UTF-8", {"fi", "FI"}, SystemLanguage::Finnish},
        {"pt_BR", {"pt", "BR"}, SystemLanguage::Portuguese},
        {"de", {"de", ""}, SystemLanguage::German},
        {"en-us", {"en", "US"}, SystemLanguage::English},
        {"sr_RS@latin", {"sr", "RS"}, SystemLanguage::SerboCroatian},
        {"zh_TW.UTF-8", {"zh", "TW"}, SystemLanguage::ChineseTraditional},
        {"zh_HK", {"zh", "HK"}, SystemLanguage::ChineseTraditional},
        {"zh_CN.GB18030", {"zh", "CN"}, SystemLanguage::ChineseSimplified},
        {"zh", {"zh", ""}, SystemLanguage::ChineseSimplified},
        {"nb_NO", {"nb", "NO"}, SystemLanguage::Norwegian},
        {"ja_JP.eucJP", {"ja", "JP"}, SystemLanguage::Japanese},
        {"C", {"en", ""}, SystemLanguage::English},
        {"POSIX", {"en", ""}, SystemLanguage::English},
        {"C.UTF-8", {"en", ""}, SystemLanguage::English},
        {"", {"en", ""}, SystemLanguage::English},
        {"xx_YY", {"xx", "YY"}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        LocaleInfo info = Locale::FromName(c.name);
        EXPECT_EQ(info, c.info) << c.name << " gave " << info.language << "/" << info.country;
        // Chinese needs the country as well: TW and HK give Traditional, while CN or no country
        // gives Simplified. An unlisted code such as xx keeps its name parts but maps to Unknown.
        EXPECT_EQ(Locale::LanguageOf(info), c.language) << c.name;
    }
    EXPECT_STREQ(platform::SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_STREQ(platform::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_STREQ(platform::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(platform::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST_F(ApplicationTest, LocaleComesFromTheEnvironmentInPosixOrder) {
    using platform::Locale;
    using platform::LocaleInfo;
    EnvGuard env;
    // Three different locales, so each result shows which variable was used; removing them one by
    // one exposes the next in line.
    env.set("LC_ALL", "fr_CA.UTF-8");
    env.set("LC_MESSAGES", "de_DE.UTF-8");
    env.set("LANG", "it_IT.UTF-8");
    EXPECT_EQ(Locale::Current(), (LocaleInfo{"fr", "CA"}));
    env.set("LC_ALL", "");  // set but empty: skipped
    EXPECT_EQ(Locale::Current(), (LocaleInfo{"de", "DE"}));
    env.set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Locale::Current(), (LocaleInfo{"it", "IT"}));
    EXPECT_EQ(Application::systemLanguage(), platform::SystemLanguage::Italian);
    env.set("LANG", nullptr);
    // With LC_ALL empty and the other two gone, the fallback is English without a country.
    EXPECT_EQ(Locale::Current(), (LocaleInfo{"en", ""}));

    // The override replaces that fallback, and systemLanguage() follows it as well.
    Locale::SetOverride(LocaleInfo{"ko", "KR"});
    EXPECT_EQ(Locale::Current(), (LocaleInfo{"ko", "KR"}));
    EXPECT_EQ(Application::systemLanguage(), platform::SystemLanguage::Korean);
}

}  // namespace
