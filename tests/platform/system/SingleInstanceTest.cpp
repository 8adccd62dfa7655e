/*
 * Tests the SingleInstance lock file. A holder may re-acquire its own lock, while a second holder
 * is refused until the first is destroyed. A lock naming an exited process is taken over, the
 * default path carries the user's uid, and a lock held by another process frees up once that
 * process is killed.
 */
#include "platform/system/SingleInstance.h"

#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using zv::SingleInstance;
using zv::test::TempEnvironment;

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    TempEnvironment env;
    const QString lock = env.root() + "/app.lock";
    auto first = std::make_unique<SingleInstance>(lock);
    ASSERT_TRUE(first->acquire());
    // Asking again from the holder succeeds instead of reporting a conflict with itself.
    EXPECT_TRUE(first->acquire()) << "asking again keeps the lock";
    {
        SingleInstance second(lock);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.held());
    }
    // Destroying the holder frees the lock for the next instance.
    first.reset();
    SingleInstance third(lock);
    EXPECT_TRUE(third.acquire());
}

TEST(SingleInstance, LockOfACrashedInstanceIsTakenOver)
{
    TempEnvironment env;
    const QString lock = env.root() + "/app.lock";
    // A process that has ended: its id names no running instance.
    QProcess gone;
    gone.start("/bin/true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // The lock is written by hand as pid, application name and host name on separate lines, with
    // the pid of a process that has already exited.
    ASSERT_TRUE(TempEnvironment::write(lock, QByteArray::number(pid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
                                                 + QSysInfo::machineHostName().toUtf8() + "\n"));
    SingleInstance after(lock);
    EXPECT_TRUE(after.acquire());
}

TEST(SingleInstance, DefaultLockIsPerUser)
{
    const QString path = SingleInstance::defaultLockPath();
    // Putting the uid in the file name keeps users from blocking each other.
    EXPECT_TRUE(path.endsWith(QStringLiteral("zirvano-brivale-%1.lock").arg(::getuid()))) << path.toStdString();
}

// Another process holds the lock: refused while it lives, taken once it is
// killed (a killed instance cleans nothing up).
TEST(SingleInstance, AnotherProcessHoldsItUntilItIsKilled)
{
    TempEnvironment env;
    const QString lock = env.root() + "/app.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock, reports the outcome through the pipe, then pauses forever so the
    // lock stays held until SIGKILL.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance mine(lock);
        const char c = mine.acquire() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // Blocking here until the child reports ensures the second acquire runs only after the child
    // has tried.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    {
        SingleInstance second(lock);
        EXPECT_FALSE(second.acquire()) << "the other process holds the lock";
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping the child ensures its pid no longer names a running process before the retry.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    SingleInstance after(lock);
    EXPECT_TRUE(after.acquire()) << "the lock of a killed instance is free";
}
