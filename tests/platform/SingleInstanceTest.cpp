/*
 * Checks the one-client lock that LockFileInstance keeps in a folder. tryLock answers Taken,
 * HeldByAnother or CannotWrite, and release removes the lock file. The tests cover a holder that
 * is destroyed, one that exits abruptly, and a folder that cannot hold the file.
 */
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
    // Held through a pointer so that reset can end the first holder partway through.
    auto first = std::make_unique<LockFileInstance>(dir.path());
    LockFileInstance second(dir.path());

    ASSERT_EQ(first->tryLock(), InstanceLock::Taken);
    EXPECT_EQ(first->tryLock(), InstanceLock::Taken) << "asking again keeps the lock";
    EXPECT_EQ(second.tryLock(), InstanceLock::HeldByAnother);
    EXPECT_EQ(second.tryLock(), InstanceLock::HeldByAnother);

    first.reset(); // the first client ends
    EXPECT_EQ(second.tryLock(), InstanceLock::Taken);
    EXPECT_TRUE(QFile::exists(second.lockPath()));
    second.release();
    EXPECT_FALSE(QFile::exists(second.lockPath()));
    second.release(); // nothing held: nothing to do
}

TEST(SingleInstance, ALockLeftByACrashedClientIsTakenOver)
{
    QTemporaryDir dir;
    LockFileInstance probe(dir.path());
    // The child takes the lock in its own process, so the parent later meets a holder that no
    // longer runs.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        QLockFile held(probe.lockPath());
        // _exit skips destructors, so the lock file outlives the child the way a crash would leave
        // it.
        _exit(held.tryLock(0) ? 0 : 1); // ends without removing the file
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(probe.lockPath()));

    EXPECT_EQ(probe.tryLock(), InstanceLock::Taken);
}

// A lock that cannot be written is told apart from one that another client holds.
TEST(SingleInstance, ALockThatCannotBeWrittenIsNoSecondInstance)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A missing folder and a plain file standing where the folder should be both leave no place to
    // create the lock file.
    for (const QString folder : {dir.filePath("missing"), file.fileName()}) {
        SCOPED_TRACE(folder.toStdString());
        LockFileInstance l(folder);
        EXPECT_EQ(l.tryLock(), InstanceLock::CannotWrite);
        EXPECT_EQ(l.folder(), folder);
    }
}
