// One data folder, one game: a game started on a folder that another process holds stops at once with
// exit code 2 and says why, before it reads or writes anything there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/TempBundles.h"
#include "support/GameWindow.h"
#include "platform/Files.h"

namespace {

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        names.insert(item.path().lexically_relative(folder).string());
    return names;
}

TEST(DataFolderLock, ASecondGameOnALockedFolderStopsBeforeTouchingIt) {
    // A folder of this run's own: another test run at the same time takes another one.
    testing_support::TempBundles folders;
    const std::string folder = folders.path("locked-data");
    std::filesystem::create_directories(folder);
    // This process plays the first game: it holds the folder until it ends.
    ASSERT_EQ(platform::LockFolderForProcess(folder), platform::FolderLock::Taken);
    const testing_support::GameShot run = testing_support::RunGameHeadless("--fixed-dt 0.0166667 --frames 120", folder);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("another tibbo is using " + folder), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("boot stage"), std::string::npos) << run.output;
    // Only the leak checker's file that the test's runner writes.
    EXPECT_EQ(Names(folder), std::set<std::string>{"lsan.supp"});
    EXPECT_FALSE(std::filesystem::exists(folder + "/db.sqlite"));
}

}  // namespace
