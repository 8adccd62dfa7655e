#include "platform/system/AtomicFile.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

const QByteArray kOld = "old contents, 31 bytes of them\n";

QByteArray newContents() { return QByteArray(10000, 'n') + "end"; }

QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("file.txt");
        ASSERT_TRUE(TempEnvironment::write(path, kOld));
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndLeavesNothingElse)
{
    ASSERT_TRUE(writeFileAtomic(path, newContents()));
    EXPECT_EQ(TempEnvironment::read(path), newContents());
    EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"});
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheOldFileAndWritesThroughALink)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(writeFileAtomic(link, "via the link"));
    EXPECT_EQ(TempEnvironment::read(path), "via the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A disk that fills part-way, and every later step failing: the old file
// stays byte for byte, no temporary file is left, the caller is told.
TEST_F(AtomicFileTest, AnyFailingStepKeepsTheOldFileAndRemovesTheTemporaryOne)
{
    struct Case {
        const char* label;
        qint64 room;
        WriteFaults::Step step;
    };
    const qint64 n = newContents().size();
    const Case cases[] = {
        {"full before the first byte", 0, WriteFaults::Step::None},
        {"full after one byte", 1, WriteFaults::Step::None},
        {"full half-way", n / 2, WriteFaults::Step::None},
        {"full one byte short", n - 1, WriteFaults::Step::None},
        {"temporary file cannot be made", n * 2, WriteFaults::Step::Open},
        {"sync fails", n * 2, WriteFaults::Step::Sync},
        {"close fails (delayed write error)", n * 2, WriteFaults::Step::Close},
        {"rename fails", n * 2, WriteFaults::Step::Rename},
    };
    for (const Case& c : cases) {
        WriteFaults faults(c.room, c.step);
        AtomicFile f(path);
        const bool ok = f.open() && f.write(newContents()) && f.commit();
        EXPECT_FALSE(ok) << c.label;
        EXPECT_FALSE(f.errorString().isEmpty()) << c.label;
        EXPECT_EQ(TempEnvironment::read(path), kOld) << c.label;
        EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"}) << c.label;
    }
    // The same through the helpers.
    {
        WriteFaults faults(100);
        EXPECT_FALSE(writeFileAtomic(path, newContents()));
        const QString source = dir.filePath("source.bin");
        ASSERT_TRUE(TempEnvironment::write(source, newContents()));
        EXPECT_FALSE(copyFileAtomic(source, path));
        QFile::remove(source);
    }
    EXPECT_EQ(TempEnvironment::read(path), kOld);
    EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"});
    // Room enough: the write goes through.
    WriteFaults room(n);
    EXPECT_TRUE(writeFileAtomic(path, newContents()));
    EXPECT_EQ(TempEnvironment::read(path), newContents());
}

TEST_F(AtomicFileTest, AFileNeverCommittedLeavesNoTrace)
{
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write("half"));
        EXPECT_TRUE(QFileInfo::exists(f.temporaryPath()));
    }
    EXPECT_EQ(TempEnvironment::read(path), kOld);
    EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"});
}

TEST_F(AtomicFileTest, TargetsThatCannotBeWrittenAreReported)
{
    EXPECT_FALSE(writeFileAtomic(QString(), "x"));
    EXPECT_FALSE(writeFileAtomic(dir.path(), "x")) << "a folder";
    EXPECT_FALSE(writeFileAtomic(dir.filePath("missing/file.txt"), "x")) << "a missing folder";
    EXPECT_FALSE(copyFileAtomic(dir.filePath("missing.bin"), dir.filePath("copy.bin")));
    EXPECT_FALSE(copyFileAtomic(dir.path(), dir.filePath("copy.bin"))) << "a folder is no file to copy";
    EXPECT_FALSE(copyFileAtomic(QStringLiteral("/dev/zero"), dir.filePath("copy.bin"))) << "nor is a device";
    EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"});
}

// The real thing: the kernel refuses to let the file grow past a limit, as
// a full disk does, in a child process that ignores SIGXFSZ.
TEST_F(AtomicFileTest, AFileSizeLimitOfTheSystemKeepsTheOldFile)
{
    const QString source = dir.filePath("source.bin");
    ASSERT_TRUE(TempEnvironment::write(source, newContents()));
    for (int which = 0; which < 2; ++which) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const bool ok = which == 0 ? writeFileAtomic(path, newContents()) : copyFileAtomic(source, path);
            ::_exit(ok ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (which == 0 ? "write" : "copy") << " reported no failure";
        EXPECT_EQ(TempEnvironment::read(path), kOld);
        EXPECT_EQ(entries(dir.path()), (QStringList{"file.txt", "source.bin"}));
    }
}

// Each kind of thing a save may find at its path. Only a regular file, a
// missing one, or a link to a regular file (whose target is written and the
// link kept) may be replaced; anything else is refused before a temporary
// file is even made, and stays as it was.
TEST_F(AtomicFileTest, ReplacesOnlyARegularFileOrAMissingOneAndRefusesEveryOtherTarget)
{
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder")));
    ASSERT_TRUE(QFile::link(path, dir.filePath("to-file")));
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("to-fifo")));
    ASSERT_TRUE(QFile::link(dir.filePath("folder"), dir.filePath("to-folder")));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing"), dir.filePath("dangling")));
    // The device is never written: only open() runs, and an open() that
    // wrongly succeeded is cancelled by the destructor before any rename.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.filePath("to-device")));

    struct Case {
        const char* name;
        bool written;
        const char* fileThatGetsIt; // where the new contents land
    };
    const Case cases[] = {
        {"file.txt", true, "file.txt"}, {"missing", true, "missing"},  {"to-file", true, "file.txt"},
        {"to-device", false, nullptr},  {"fifo", false, nullptr},      {"to-fifo", false, nullptr},
        {"folder", false, nullptr},     {"to-folder", false, nullptr}, {"dangling", false, nullptr},
    };
    const auto kindOf = [](const QString& p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0u;
    };
    const QStringList before = entries(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TempEnvironment::write(path, kOld));
        const QString target = dir.filePath(QString::fromLatin1(c.name));
        const unsigned kind = kindOf(target);
        AtomicFile f(target);
        const bool opened = f.open();
        EXPECT_EQ(opened, c.written);
        if (!opened) {
            EXPECT_FALSE(f.errorString().isEmpty());
            EXPECT_TRUE(f.temporaryPath().isEmpty());
            continue; // a refused target is left exactly as it was (below)
        }
        ASSERT_TRUE(f.write("new") && f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(TempEnvironment::read(dir.filePath(QString::fromLatin1(c.fileThatGetsIt))), "new");
        if (kind == S_IFLNK) {
            EXPECT_EQ(kindOf(target), unsigned(S_IFLNK)) << "the link stays a link";
        }
        QFile::remove(dir.filePath("missing"));
    }
    EXPECT_EQ(kindOf(QStringLiteral("/dev/null")), unsigned(S_IFCHR));
    EXPECT_EQ(kindOf(fifo), unsigned(S_IFIFO));
    EXPECT_EQ(kindOf(dir.filePath("folder")), unsigned(S_IFDIR));
    EXPECT_EQ(QFileInfo(dir.filePath("to-device")).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nothing"))) << "a dangling link creates nothing";
    EXPECT_EQ(entries(dir.path()), before) << "no temporary file is left anywhere";
    EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());

    // The helpers refuse the same, and a refused save keeps the old file.
    EXPECT_FALSE(writeFileAtomic(fifo, "x"));
    EXPECT_FALSE(writeFileAtomic(dir.filePath("to-folder"), "x"));
    EXPECT_FALSE(copyFileAtomic(path, dir.filePath("to-fifo")));
    EXPECT_EQ(kindOf(fifo), unsigned(S_IFIFO));
}

// A writer killed half-way leaves its temporary file: its name is the one
// the leftovers' cleaner knows, and the cleaner takes it only when it is
// older than the time given (the start of the program).
TEST_F(AtomicFileTest, ALeftoverOfAKilledWriterIsKnownByItsNameAndRemovedWhenOlder)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile f(path);
        if (f.open() && f.write("half"))
            ::_exit(0); // as a kill: no cancel, no commit
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left = entries(dir.path());
    left.removeAll("file.txt");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(isTemporaryName(left[0], {"*.TXT"}));
    EXPECT_FALSE(isTemporaryName(left[0], {"*.ini"}));
    EXPECT_FALSE(isTemporaryName("file.txt", {"*.txt"}));

    EXPECT_EQ(removeLeftoverTemporaries(dir.path(), {"*.txt"}, QDateTime::currentDateTime().addSecs(-3600)), 0);
    EXPECT_EQ(removeLeftoverTemporaries(dir.path(), {"*.ini"}, QDateTime::currentDateTime().addSecs(3600)), 0);
    EXPECT_EQ(removeLeftoverTemporaries(dir.path(), {"*.txt"}, QDateTime::currentDateTime().addSecs(3600)), 1);
    EXPECT_EQ(entries(dir.path()), QStringList{"file.txt"});
    EXPECT_EQ(TempEnvironment::read(path), kOld);
}
