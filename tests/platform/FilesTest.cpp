/*
 * Checks file helpers against a real scratch folder: a folder lock seen from two processes, an
 * atomic write that starts with its temporary path already occupied, and Guid creation while
 * random bytes are made to fail. The lock test forks because its question is what a second process
 * is told while the first still holds the folder.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "TempFolder.h"
#include "platform/Guid.h"
#include "platform/RandomBytes.h"

namespace {

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Files, AFolderLockedByOneProcessIsRefusedToAnother) {
    platform_test::TempFolder dir;
    ASSERT_EQ(platform::LockFolderForProcess(dir.path()), platform::FolderLock::Taken);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the destructor of dir, which would delete
    // the parent's folder, nor the rest of the test run. Its exit code carries the answer: 0 for
    // Held, 1 otherwise.
    if (child == 0) _exit(platform::LockFolderForProcess(dir.path()) == platform::FolderLock::Held ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(platform::LockFolderForProcess(dir.file("missing")), platform::FolderLock::Failed);
}

TEST(Files, TheTemporaryFileIsNeverWrittenThroughALinkLeftInItsPlace) {
    platform_test::TempFolder dir;
    const std::string target = dir.file("elsewhere");
    std::ofstream(target) << "not yours";
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "stale file");
        const std::string path = dir.file(link ? "prefs" : "other");
        const std::string temp = platform::AtomicWriteTempPath(path);
        // The temporary path follows from the final path alone, which lets the test occupy it
        // beforehand.
        if (link) {
            ASSERT_EQ(::symlink(target.c_str(), temp.c_str()), 0);
        } else {
            std::ofstream(temp) << "left by a crash";
        }
        ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
        EXPECT_EQ(Text(path), "new");
        EXPECT_EQ(Text(target), "not yours");
        struct stat st {};
        // lstat does not follow links, so a link renamed into place would fail the regular file
        // check.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST(Files, AFailedEntropyReadGivesNoGuid) {
    ASSERT_TRUE(platform::Guid::TryNewGuid());
    platform::SetEntropyFailureForTests(true);
    EXPECT_FALSE(platform::Guid::TryNewGuid());
    // The switch outlasts this test; left on, it would break later tests that need random bytes.
    platform::SetEntropyFailureForTests(false);
}

}  // namespace
