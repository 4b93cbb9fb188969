/*
 * Checks that a folder has one lock holder at a time, and that the lock goes both when its object
 * is destroyed and when its process is killed. The second case needs a real child process.
 */
#include "platform/store/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace {

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir folder;
    std::string why;
    std::optional<FolderLock> first = FolderLock::Acquire(folder.Path(), why);
    ASSERT_TRUE(first);
    EXPECT_FALSE(FolderLock::Acquire(folder.Path(), why));
    EXPECT_NE(why.find("in use"), std::string::npos) << why;
    EXPECT_NE(why.find(folder.Path().string()), std::string::npos) << why;
    first.reset();
    EXPECT_TRUE(FolderLock::Acquire(folder.Path(), why));
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
    TempDir folder;
    // The child reports through the pipe once it has tried the lock, so the parent never races it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::string why;
        std::optional<FolderLock> held = FolderLock::Acquire(folder.Path(), why);
        char held_byte = held ? 1 : 0;
        if (write(ready[1], &held_byte, 1) != 1) _exit(1);
        // Keeps `held` alive until SIGKILL, which runs no destructors.
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    std::string why;
    EXPECT_FALSE(FolderLock::Acquire(folder.Path(), why));
    kill(child, SIGKILL);
    // Waits until the child is really gone before trying the lock again.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(FolderLock::Acquire(folder.Path(), why)) << why;
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
