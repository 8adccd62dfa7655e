#include "platform/system/RegularFile.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// Runs `read` on another thread; a read that blocks fails the test instead
// of hanging it, and the FIFO at `fifo` (if any) is then opened for writing
// so that the blocked read can end.
std::optional<BoundedRead> readWithin(const QString& path, qint64 bound, const QString& fifo = {})
{
    auto pending = std::async(std::launch::async, [=] { return readRegularFile(path, bound); });
    if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read of " << path.toStdString() << " blocked";
        if (!fifo.isEmpty()) {
            const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            if (w >= 0)
                ::close(w);
        }
    }
    return pending.get();
}

} // namespace

TEST_F(RegularFileTest, OnlyARegularFileAfterLinksIsOpened)
{
    ASSERT_TRUE(TempEnvironment::write(at("plain"), "abc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    ASSERT_TRUE(QFile::link(at("plain"), at("to-plain")));
    ASSERT_TRUE(QFile::link(at("fifo"), at("to-fifo")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("to-zero")));
    ASSERT_TRUE(QFile::link(at("nothing"), at("dangling")));

    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"plain", true}, {"to-plain", true}, {"missing", false}, {"folder", false},
        {"fifo", false}, {"to-fifo", false}, {"to-zero", false}, {"dangling", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BoundedRead> r = readWithin(at(c.name), 1 << 20, at("fifo"));
        EXPECT_EQ(r.has_value(), c.opens);
        if (r && c.opens) {
            EXPECT_EQ(r->bytes, "abc");
            EXPECT_TRUE(r->whole);
        }
        EXPECT_EQ(RegularFile(at(c.name)).isOpen(), c.opens);
    }
    EXPECT_FALSE(readRegularFile(QString(), 10));
}

// A FIFO that a writer holds open is opened at once by anyone, and still
// refused: a writer could feed it without end.
TEST_F(RegularFileTest, AFifoWithAWriterIsRefusedToo)
{
    const QByteArray fifo = QFile::encodeName(at("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "data", 4), 4);
    EXPECT_FALSE(readWithin(at("fifo"), 100));
    ::close(writer);
    ::close(reader);
}

TEST_F(RegularFileTest, ReadsStopAtTheBoundAndTellWhetherTheFileEnded)
{
    const QByteArray bytes = QByteArray(200000, 'x') + "tail";
    ASSERT_TRUE(TempEnvironment::write(at("big"), bytes));
    struct Case {
        qint64 bound;
        qint64 got;
        bool whole;
    };
    const qint64 n = bytes.size();
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {n - 1, n - 1, false}, {n, n, true}, {n + 1, n, true}, {n * 10, n, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        const std::optional<BoundedRead> r = readRegularFile(at("big"), c.bound);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->bytes, bytes.left(c.got));
        EXPECT_EQ(r->whole, c.whole);
        const std::optional<QByteArray> whole = readWholeRegularFile(at("big"), c.bound);
        EXPECT_EQ(whole.has_value(), c.whole);
        if (whole) {
            EXPECT_EQ(*whole, bytes);
        }
    }
    RegularFile f(at("big"));
    EXPECT_EQ(f.size(), n);
    // Bounded reads one after the other lose no byte between them.
    QByteArray again;
    bool ended = false;
    while (!ended) {
        const std::optional<QByteArray> part = f.read(70001, &ended);
        ASSERT_TRUE(part);
        again += *part;
        ASSERT_LE(again.size(), n);
    }
    EXPECT_EQ(again, bytes);
}

TEST_F(RegularFileTest, AnEmptyFileIsReadWhole)
{
    ASSERT_TRUE(TempEnvironment::write(at("empty"), ""));
    const std::optional<QByteArray> r = readWholeRegularFile(at("empty"), 10);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isEmpty());
}

// A file over the bound of a whole read is refused by its size, before a
// byte of it is read; what is read is counted per file, through every way
// of reading (a bounded read, the device an image reader pulls from).
TEST_F(RegularFileTest, AFileOverTheBoundIsRefusedUnreadAndReadsAreCounted)
{
    ASSERT_TRUE(TempEnvironment::write(at("huge"), "GIF89a"));
    ASSERT_EQ(::truncate(QFile::encodeName(at("huge")).constData(), off_t(200) << 20), 0);
    EXPECT_FALSE(readWholeRegularFile(at("huge"), qint64(64) << 20));
    ReadCount c = readCountOf(at("huge"));
    EXPECT_EQ(c.opens, 1);
    EXPECT_EQ(c.bytes, 0);

    // A bounded read of its start reads that much (and the one byte that
    // tells whether more follows).
    const std::optional<BoundedRead> start = readRegularFile(at("huge"), 1000);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->bytes.startsWith("GIF89a"));
    c = readCountOf(at("huge"));
    EXPECT_EQ(c.opens, 2);
    EXPECT_EQ(c.bytes, 1001);

    const QByteArray small(5000, 's');
    ASSERT_TRUE(TempEnvironment::write(at("small"), small));
    RegularFileDevice device{RegularFile(at("small"))};
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.peek(10), small.left(10));
    EXPECT_EQ(device.readAll(), small);
    ASSERT_TRUE(device.seek(4990));
    EXPECT_EQ(device.readAll(), small.right(10));
    c = readCountOf(at("small"));
    EXPECT_EQ(c.opens, 1);
    EXPECT_GE(c.bytes, small.size());
    // The path is the key whatever its spelling.
    EXPECT_EQ(readCountOf(dir.path() + "//./small").bytes, c.bytes);
    bool listed = false;
    for (const ReadCount& r : readCounts())
        listed = listed || (r.path == QDir::cleanPath(at("small")) && r.bytes == c.bytes);
    EXPECT_TRUE(listed);
}
