#include "platform/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace cpq;

TEST(SingleInstance, ASecondLockFailsWhileTheFirstIsHeld)
{
    QTemporaryDir dir;
    auto first = std::make_unique<LockFileInstance>(dir.path());
    LockFileInstance second(dir.path());

    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock()) << "asking again keeps the lock";
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.tryLock());

    first.reset(); // the first client ends
    EXPECT_TRUE(second.tryLock());
    EXPECT_TRUE(QFile::exists(second.lockPath()));
}

TEST(SingleInstance, ALockLeftByACrashedClientIsTakenOver)
{
    QTemporaryDir dir;
    LockFileInstance probe(dir.path());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        QLockFile held(probe.lockPath());
        _exit(held.tryLock(0) ? 0 : 1); // ends without removing the file
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(probe.lockPath()));

    EXPECT_TRUE(probe.tryLock());
}
