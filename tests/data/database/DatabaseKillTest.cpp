// A process killed in the middle of a burst of save writes leaves the last committed save readable
// and the file intact.
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DatabaseTestSupport.h"

using namespace dbtest;

namespace {

// The child: boots the database and writes saves with a rising generation count, reporting each one
// whose job came back Done.
[[noreturn]] void WriteSavesForever(int reportFd) {
    engine::LogChannel::SetConsoleEnabled(false);
    auto db = StartDatabase();
    if (!Boot(*db)) _exit(3);
    for (int32_t generation = 1;; ++generation) {
        std::vector<uint8_t> blob(2000 + (generation % 500), static_cast<uint8_t>(generation));
        auto job = std::make_shared<UpdateSaveData>(1, 1, generation, generation, blob);
        db->executeAsync(std::static_pointer_cast<Job>(job));
        while (job->doneCode() == JobDoneBase::NotDone) std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (job->doneCode() != JobDoneBase::Done) _exit(4);
        if (write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) _exit(5);
    }
}

}  // namespace

TEST(DatabaseKill, SigkillDuringSaveBurstKeepsLastCommittedSave) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TempFolder dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteSavesForever(fds[1]);
        }
        close(fds[1]);
        // Let it commit for a while (a different moment each round), then kill it without warning.
        int32_t lastCommitted = 0;
        auto start = std::chrono::steady_clock::now();
        auto runFor = std::chrono::milliseconds(80 + 60 * round);
        while (std::chrono::steady_clock::now() - start < runFor || lastCommitted < 5) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            int32_t g = 0;
            if (read(fds[0], &g, sizeof g) != static_cast<ssize_t>(sizeof g)) break;
            lastCommitted = g;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Reports written just before the kill.
        int32_t g = 0;
        while (read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) lastCommitted = g;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << WEXITSTATUS(status);
        ASSERT_GE(lastCommitted, 5);

        EXPECT_EQ(IntegrityCheck(dir.file()), "ok");
        auto db = StartDatabase();
        ASSERT_TRUE(Boot(*db));
        auto save = std::make_shared<ReadSaveData>(1);
        db->executeAsync(std::static_pointer_cast<Job>(save));
        ASSERT_TRUE(WaitDone(*db, save));
        EXPECT_EQ(save->doneCode(), JobDoneBase::Done);  // the hash matches: a whole row
        EXPECT_GE(save->generationCount, lastCommitted);
        EXPECT_EQ(save->rawData.size(), static_cast<size_t>(2000 + (save->generationCount % 500)));
        db->OnApplicationQuitExternal();
    }
}
