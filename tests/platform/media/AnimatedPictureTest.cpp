// The animated picture: the still first frame at its own size, the frames
// in the file's order with the file's delays and loop count, and frames
// decoded and scaled once for every picture that shows the same file at the
// same size.
#include "platform/media/AnimatedPicture.h"
#include "platform/forms/PaintNow.h"
#include "platform/media/GifFrames.h"
#include "support/RgbGif.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using zv::AnimatedPicture;
using zv::GifFrames;
using zv::test::patchGif;
using zv::test::rgbGif;

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

// What the picture shows: the colour of its middle pixel, as a letter.
char colour(const AnimatedPicture& p)
{
    const QImage img = p.currentFrame().toImage();
    if (img.isNull())
        return '-';
    const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return 'R';
    if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
        return 'G';
    if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        return 'B';
    return '?';
}

// The step due taken, as the shared step timer takes it.
void step(AnimatedPicture& p)
{
    ASSERT_GE(p.nextStepDue(), 0) << "no frame is due";
    p.takeStep();
}

class AnimatedPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(AnimatedPictureTest, ShowsTheStillFirstFrameAtItsOwnSizeUntilStarted)
{
    const QString gif = write(dir, "rgb.gif", rgbGif(0));
    AnimatedPicture p;
    p.resize(40, 30);
    p.show();
    p.setFileAnimazione(gif);
    EXPECT_EQ(p.fileAnimazione(), gif);
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.frameNumber(), 0);
    EXPECT_EQ(p.currentFrame().size(), QSize(40, 30));
    EXPECT_EQ(colour(p), 'R');
    EXPECT_EQ(p.nextStepDue(), -1) << "a still picture runs no timer";

    // A new size shows the same frame at that size.
    p.resize(24, 48);
    EXPECT_EQ(p.currentFrame().size(), QSize(24, 48));
    EXPECT_EQ(colour(p), 'R');
}

// Starting shows the next frame at once, then each frame stays for its own
// delay; at the end the file's loop count decides.
TEST_F(AnimatedPictureTest, PlaysTheFramesWithTheirDelaysAndTheFilesLoopCount)
{
    struct Case {
        const char* name;
        std::optional<int> loops;
        const char* shown; // the frames in view, from the start on
        bool runsAfter;
    };
    const Case cases[] = {
        {"for ever", 0, "GBRGBRGBRG", true},
        {"one loop more", 1, "GBRGB", false},
        {"no loop block", std::nullopt, "GB", false},
    };
    const std::map<char, int> delays{{'R', 100}, {'G', 200}, {'B', 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedPicture p;
        p.resize(16, 16);
        p.setFileAnimazione(write(dir, QStringLiteral("%1.gif").arg(c.name), rgbGif(c.loops)));
        ASSERT_TRUE(p.avviaAnimazione());
        std::string seen;
        for (const char* s = c.shown; *s; ++s) {
            ASSERT_TRUE(p.running()) << "after " << seen;
            seen += colour(p);
            EXPECT_EQ(p.nextDelay(), delays.at(seen.back())) << seen;
            if (s[1] || c.runsAfter)
                step(p);
        }
        EXPECT_EQ(seen, c.shown);
        if (!c.runsAfter) {
            step(p);
            EXPECT_FALSE(p.running());
            EXPECT_EQ(p.nextStepDue(), -1);
            EXPECT_EQ(colour(p), 'B') << "the last frame stays in view";
        }
    }
}

TEST_F(AnimatedPictureTest, StoppingShowsTheFirstFrameAgainAndAStartGoesOnFromIt)
{
    AnimatedPicture p;
    p.resize(16, 16);
    p.setFileAnimazione(write(dir, "rgb.gif", rgbGif(0)));
    ASSERT_TRUE(p.avviaAnimazione());
    step(p);
    EXPECT_EQ(colour(p), 'B');
    p.fermaAnimazione();
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.nextStepDue(), -1);
    EXPECT_EQ(colour(p), 'R');
    ASSERT_TRUE(p.avviaAnimazione());
    EXPECT_EQ(colour(p), 'G');
    EXPECT_TRUE(p.avviaAnimazione()) << "starting a running picture changes nothing";
    EXPECT_EQ(colour(p), 'G');
}

TEST_F(AnimatedPictureTest, AFileThatIsNoPictureShowsNothingAndDoesNotStart)
{
    const QString cases[] = {
        write(dir, "text.gif", "not a picture"),
        write(dir, "empty.gif", QByteArray()),
        dir.filePath("missing.gif"),
        QString(),
    };
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        AnimatedPicture p;
        p.resize(16, 16);
        p.setFileAnimazione(file);
        EXPECT_TRUE(p.currentFrame().isNull());
        EXPECT_FALSE(p.avviaAnimazione());
        EXPECT_FALSE(p.running());
        EXPECT_EQ(p.frameNumber(), -1);
    }
}

// A board of 24 tiles shows 12 pictures, each on two tiles: each file is
// decoded once, its frames scaled once and shared by both tiles, and all of
// it goes with the tiles.
TEST_F(AnimatedPictureTest, TilesOfOneFileAndSizeShareOneDecodeAndTheSameFrames)
{
    const int entriesBefore = GifFrames::liveEntries();
    const int decodesBefore = GifFrames::decodesStarted();
    std::vector<QString> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(write(dir, QStringLiteral("p%1.gif").arg(i), rgbGif(i)));
    std::vector<std::unique_ptr<AnimatedPicture>> tiles;
    for (int t = 0; t < 6; ++t) {
        tiles.push_back(std::make_unique<AnimatedPicture>());
        tiles.back()->resize(50, 50);
        tiles.back()->show();
        tiles.back()->setFileAnimazione(files[std::size_t(t % 3)]);
        tiles.back()->avviaAnimazione();
    }
    for (auto& t : tiles) { // every frame of every tile, twice round
        for (int k = 0; k < 6 && t->running(); ++k)
            step(*t);
    }
    EXPECT_EQ(GifFrames::decodesStarted() - decodesBefore, 3);
    EXPECT_EQ(GifFrames::liveEntries() - entriesBefore, 3);
    // Tiles 0 and 3 show the same file: on the same frame they show the very
    // same scaled pixmap.
    tiles[0]->fermaAnimazione();
    tiles[3]->fermaAnimazione();
    EXPECT_EQ(tiles[0]->currentFrame().cacheKey(), tiles[3]->currentFrame().cacheKey());
    EXPECT_EQ(tiles[0]->currentFrame().size(), QSize(50, 50));

    // Tiles placed a pixel wider by rounding count as the same size.
    AnimatedPicture wider;
    wider.resize(51, 50);
    wider.show();
    wider.setFileAnimazione(files[0]);
    EXPECT_EQ(GifFrames::decodesStarted() - decodesBefore, 3);
    EXPECT_EQ(wider.currentFrame().cacheKey(), tiles[0]->currentFrame().cacheKey());
    wider.setFileAnimazione(QString());

    // A new size: the tiles of the new size share new frames, and the old
    // ones go when the last tile of the old size leaves them.
    tiles[0]->resize(70, 60);
    EXPECT_EQ(GifFrames::liveEntries() - entriesBefore, 4);
    EXPECT_EQ(tiles[0]->currentFrame().size(), QSize(70, 60));
    tiles[3]->resize(70, 60);
    EXPECT_EQ(GifFrames::liveEntries() - entriesBefore, 3);
    EXPECT_EQ(tiles[0]->currentFrame().cacheKey(), tiles[3]->currentFrame().cacheKey());
    EXPECT_EQ(GifFrames::decodesStarted() - decodesBefore, 4);

    tiles.clear(); // the board unloads
    EXPECT_EQ(GifFrames::liveEntries(), entriesBefore);
}

// The pictures of a board step on one timer: pictures whose steps fall on
// the same beats wake the program once a step, however many they are, and
// stay in step.
TEST_F(AnimatedPictureTest, PicturesInStepWakeTheProgramOnceAStep)
{
    const QString gif = write(dir, "rgb.gif", rgbGif(0));
    std::vector<std::unique_ptr<AnimatedPicture>> pictures;
    for (int i = 0; i < 8; ++i) {
        pictures.push_back(std::make_unique<AnimatedPicture>());
        pictures.back()->resize(20, 20);
        pictures.back()->show();
        pictures.back()->setFileAnimazione(gif);
    }
    // Started within one beat of their delay (a busy machine may take long
    // enough over it to cross into the next: then they start again).
    auto inStep = [&] {
        return std::all_of(pictures.begin(), pictures.end(),
                           [&](const auto& p) { return p->nextStepDue() == pictures[0]->nextStepDue(); });
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (auto& p : pictures) {
            p->fermaAnimazione();
            ASSERT_TRUE(p->avviaAnimazione());
        }
        if (inStep())
            break;
    }
    ASSERT_TRUE(inStep());
    const int wakeUpsBefore = AnimatedPicture::stepWakeUps();
    int steps = 0;
    for (int last = pictures[0]->frameNumber();
         steps < 4 && QTest::qWaitFor([&] { return pictures[0]->frameNumber() != last; }, 2000);
         last = pictures[0]->frameNumber()) {
        ++steps;
        for (auto& p : pictures)
            EXPECT_EQ(p->frameNumber(), pictures[0]->frameNumber()) << "a picture fell out of step";
    }
    ASSERT_EQ(steps, 4);
    // One wake-up a step (and at most one more, a timer woken a moment early).
    EXPECT_LE(AnimatedPicture::stepWakeUps() - wakeUpsBefore, steps + 1);
    EXPECT_GE(AnimatedPicture::stepWakeUps() - wakeUpsBefore, steps);
}

// A tile a pixel wider, taller, narrower or shorter than the tile whose
// frames it shares is painted whole, with nothing of what lay beneath left
// in view.
TEST_F(AnimatedPictureTest, ATileAPixelOffItsSharedFramesSizeIsPaintedWhole)
{
    const QString gif = write(dir, "rgb.gif", rgbGif(0));
    AnimatedPicture first;
    first.resize(50, 50);
    first.setFileAnimazione(gif);
    ASSERT_EQ(first.currentFrame().size(), QSize(50, 50));
    const QSize sizes[] = {{51, 51}, {51, 50}, {50, 51}, {49, 49}, {49, 51}, {51, 49}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        AnimatedPicture p;
        p.resize(size);
        p.setFileAnimazione(gif);
        ASSERT_EQ(p.currentFrame().cacheKey(), first.currentFrame().cacheKey()) << "the frames are not shared";
        ASSERT_TRUE(p.testAttribute(Qt::WA_OpaquePaintEvent));
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        p.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                wrong += img.pixelColor(x, y) == QColor(255, 0, 0) ? 0 : 1;
        EXPECT_EQ(wrong, 0) << "pixels not painted with the frame";
    }
}

// A hidden picture does no work: no timer, no frames held; shown again it
// takes them back and goes on from the frame it showed. One hidden before
// it is started waits for its first step until it is shown.
TEST_F(AnimatedPictureTest, AHiddenPictureStopsAndLetsItsFramesGoUntilShownAgain)
{
    const int entriesBefore = GifFrames::liveEntries();
    AnimatedPicture p;
    p.resize(16, 16);
    p.show();
    p.setFileAnimazione(write(dir, "rgb.gif", rgbGif(0)));
    ASSERT_TRUE(p.avviaAnimazione());
    step(p);
    ASSERT_EQ(colour(p), 'B');
    ASSERT_EQ(GifFrames::liveEntries() - entriesBefore, 1);

    p.hide();
    EXPECT_EQ(p.nextStepDue(), -1) << "a hidden picture runs its timer";
    EXPECT_FALSE(p.holdsFrames());
    EXPECT_TRUE(p.currentFrame().isNull());
    EXPECT_EQ(GifFrames::liveEntries(), entriesBefore) << "a hidden picture keeps its frames";
    EXPECT_TRUE(p.running()) << "the animation waits, it is not stopped";

    p.show();
    EXPECT_TRUE(p.holdsFrames());
    EXPECT_EQ(colour(p), 'B') << "it goes on from the frame it showed";
    EXPECT_EQ(p.nextDelay(), 300);
    step(p);
    EXPECT_EQ(colour(p), 'R');

    // Given a file and started while hidden: nothing runs and nothing is
    // held until it is shown.
    p.hide();
    p.setFileAnimazione(write(dir, "other.gif", rgbGif(0)));
    EXPECT_FALSE(p.holdsFrames());
    EXPECT_EQ(p.frameNumber(), 0);
    EXPECT_TRUE(p.avviaAnimazione());
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.nextStepDue(), -1);
    EXPECT_FALSE(p.holdsFrames());
    EXPECT_EQ(GifFrames::liveEntries(), entriesBefore);
    p.show();
    EXPECT_EQ(colour(p), 'G');
    EXPECT_GE(p.nextStepDue(), 0);

    // A file that is no picture still does not start while hidden.
    p.hide();
    p.setFileAnimazione(write(dir, "text.gif", "not a picture"));
    EXPECT_FALSE(p.avviaAnimazione());
    EXPECT_EQ(p.frameNumber(), -1);
}

// Pictures keep in step: a start puts the next step on a multiple of the
// frame's delay on the shared clock, so pictures with the same delays change
// their frames together whenever each was started; later steps follow the
// file's delays from there, without drifting.
TEST_F(AnimatedPictureTest, PicturesWithTheSameDelaysStepTogether)
{
    const QString gif = write(dir, "rgb.gif", rgbGif(0));
    AnimatedPicture a, b;
    for (AnimatedPicture* p : {&a, &b}) {
        p->resize(16, 16);
        p->show();
        p->setFileAnimazione(gif);
    }
    ASSERT_TRUE(a.avviaAnimazione());
    ASSERT_TRUE(b.avviaAnimazione());
    for (AnimatedPicture* p : {&a, &b}) {
        ASSERT_EQ(colour(*p), 'G');
        ASSERT_GE(p->nextStepDue(), 0);
        EXPECT_EQ(p->nextStepDue() % 200, 0) << "the step is not on the shared beat of its delay";
    }
    const qint64 due = a.nextStepDue();
    step(a);
    EXPECT_EQ(colour(a), 'B');
    EXPECT_EQ(a.nextStepDue(), due + 300);
    step(a);
    EXPECT_EQ(a.nextStepDue(), due + 400);
    a.fermaAnimazione();
    EXPECT_EQ(a.nextStepDue(), -1);
}

TEST_F(AnimatedPictureTest, AFileRewrittenOnDiskIsDecodedAfresh)
{
    const QString file = write(dir, "p.gif", rgbGif(0));
    AnimatedPicture a;
    a.resize(16, 16);
    a.setFileAnimazione(file);
    ASSERT_EQ(colour(a), 'R');
    // Same name, other content: the first frame's colour (the first entry
    // of the global palette) made blue.
    QByteArray blueFirst = rgbGif(std::nullopt);
    ASSERT_EQ(blueFirst.mid(13, 3), QByteArray("\xff\x00\x00", 3));
    blueFirst.replace(13, 3, QByteArray("\x00\x00\xff", 3));
    ASSERT_EQ(write(dir, "p.gif", blueFirst), file);
    AnimatedPicture b;
    b.resize(16, 16);
    b.setFileAnimazione(file);
    EXPECT_EQ(colour(b), 'B');
    EXPECT_EQ(colour(a), 'R') << "a picture keeps the frames it took";
}

// A large file (over GifFrames::kQuickFileBytes) is decoded on a worker
// thread: setting it and starting it return at once with nothing in view,
// and the frames come, in order and with their delays, when the decoding
// ends; a picture started meanwhile plays from its first frame on.
TEST_F(AnimatedPictureTest, ALargeFileIsDecodedOffTheWindowsThread)
{
    // The three frames, then a megabyte of nothing after the file's end.
    const QString gif = write(dir, "large.gif", rgbGif(0) + QByteArray(GifFrames::kQuickFileBytes + 1, '\0'));
    const auto decoded = [](const std::shared_ptr<GifFrames>& f) {
        for (int i = 0; i < 1000 && f->pending(); ++i) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
        return !f->pending();
    };
    AnimatedPicture still;
    still.resize(16, 16);
    still.setFileAnimazione(gif);
    EXPECT_EQ(colour(still), '-') << "shown before it was decoded";
    auto frames = GifFrames::of(gif, QSize(16, 16));
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->pending());
    ASSERT_TRUE(decoded(frames));
    EXPECT_EQ(frames->frameCount(), 3);
    EXPECT_EQ(colour(still), 'R');
    EXPECT_FALSE(still.running());

    // Started before its frames exist (another size: decoded afresh).
    AnimatedPicture p;
    p.resize(20, 20);
    p.setFileAnimazione(gif);
    ASSERT_TRUE(p.avviaAnimazione());
    EXPECT_EQ(colour(p), '-');
    auto big = GifFrames::of(gif, QSize(20, 20));
    ASSERT_TRUE(big && decoded(big));
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(p.running()) << seen;
        seen += colour(p);
        step(p);
    }
    EXPECT_EQ(seen, "GBRG") << "a start shows the frame after the one in view";

    // A large file that is no picture shows nothing and does not play.
    const QString junk = write(dir, "junk.gif", QByteArray(GifFrames::kQuickFileBytes + 10, 'x'));
    AnimatedPicture none;
    none.resize(16, 16);
    none.setFileAnimazione(junk);
    auto nothing = GifFrames::of(junk, QSize(16, 16));
    if (nothing) {
        ASSERT_TRUE(decoded(nothing));
    }
    EXPECT_EQ(colour(none), '-');
    EXPECT_FALSE(none.avviaAnimazione() && none.running());
}

// The pictures that step in one pass of the event loop are painted together
// once the pass's timers are done, straight into their window, with no
// paint event; the window holds the frame each shows. One that something is
// shown over is painted through its paint events, under what covers it.
TEST_F(AnimatedPictureTest, PicturesSteppingTogetherArePaintedStraightIntoTheWindow)
{
    const QString gif = write(dir, "rgb.gif", rgbGif(0));
    QWidget window;
    window.setGeometry(30, 30, 140, 80);
    struct Paints : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    std::vector<std::unique_ptr<Paints>> paints;
    std::vector<AnimatedPicture*> pictures;
    for (int i = 0; i < 2; ++i) {
        auto* p = new AnimatedPicture(&window);
        p->setGeometry(10 + 60 * i, 10, 50, 50);
        p->setFileAnimazione(gif);
        pictures.push_back(p);
        paints.push_back(std::make_unique<Paints>());
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (AnimatedPicture* p : pictures)
        ASSERT_TRUE(p->avviaAnimazione());
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < 2; ++i)
        pictures[i]->installEventFilter(paints[i].get());
    // The colour the window holds in the middle of a picture, as a letter.
    auto held = [&](const AnimatedPicture* p) {
        const QPoint at = p->mapTo(&window, QPoint(25, 25));
        const QColor c = window.screen()->grabWindow(window.winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
        return c == QColor(255, 0, 0) ? 'R' : c == QColor(0, 255, 0) ? 'G' : c == QColor(0, 0, 255) ? 'B' : '?';
    };
    // Steps of the first picture seen; after each, the window holds the
    // frame every picture shows: painted with its pass, or once the window
    // has repainted.
    auto steps = [&](int n, bool atOnce) {
        int seen = 0;
        for (char last = colour(*pictures[0]); seen < n && QTest::qWaitFor([&] { return colour(*pictures[0]) != last; }, 2000);
             last = colour(*pictures[0])) {
            QCoreApplication::processEvents();
            for (const AnimatedPicture* p : pictures) {
                // A picture whose step fell in the next pass is painted with that pass.
                const bool settled = QTest::qWaitFor([&] { return held(p) == colour(*p); }, atOnce ? 300 : 1000);
                EXPECT_TRUE(settled) << "the window was not repainted";
                EXPECT_EQ(held(p), colour(*p)) << "the window does not hold the frame the picture shows";
            }
            ++seen;
        }
        return seen;
    };
    const int before = zv::partsPaintedNow();
    ASSERT_EQ(steps(3, true), 3);
    EXPECT_GE(zv::partsPaintedNow() - before, 2 * 3);
    EXPECT_EQ(paints[0]->n + paints[1]->n, 0) << "no paint event for a frame painted now";

    // Something over the second picture.
    auto* cover = new QWidget(&window);
    cover->setGeometry(pictures[1]->geometry().adjusted(5, 5, -30, -30));
    cover->setAutoFillBackground(true);
    QPalette grey = cover->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    cover->setPalette(grey);
    cover->show();
    QCoreApplication::processEvents();
    paints[1]->n = 0;
    const int left = zv::partsLeftToRepaint();
    ASSERT_EQ(steps(2, false), 2);
    EXPECT_GE(zv::partsLeftToRepaint() - left, 2);
    EXPECT_GE(paints[1]->n, 1);
    const QPoint inCover = cover->mapTo(&window, QPoint(2, 2));
    EXPECT_EQ(window.screen()->grabWindow(window.winId(), inCover.x(), inCover.y(), 1, 1).toImage().pixelColor(0, 0),
              QColor(128, 128, 128));
    for (std::size_t i = 0; i < 2; ++i)
        pictures[i]->removeEventFilter(paints[i].get());
}

// A step paints again only the part of the picture that changed from the
// frame in view before, and the window then holds the new frame whole: a
// mark put into the window where no frame changes stays there through
// every step, while every other pixel of the picture is the frame's.
TEST_F(AnimatedPictureTest, AStepPaintsAgainOnlyWhatChanged)
{
    const QString gif = write(dir, "patch.gif", patchGif());
    auto frames = GifFrames::of(gif, QSize(16, 16));
    ASSERT_TRUE(frames);
    ASSERT_TRUE(frames->frame(2));
    struct Case {
        int from, to;
        QRect changed;
    };
    const Case cases[] = {
        {0, 1, QRect(4, 6, 4, 4)},  // the green square
        {1, 2, QRect(10, 2, 3, 5)}, // the blue block
        {2, 0, QRect(4, 2, 9, 8)},  // both taken away again
        {1, 1, QRect()},            // the same frame
        {1, 0, QRect(4, 6, 4, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frames->changed(c.from, c.to), c.changed) << c.from << " to " << c.to;

    QWidget window;
    window.setGeometry(30, 30, 60, 40);
    auto* p = new AnimatedPicture(&window);
    p->setGeometry(10, 10, 16, 16);
    p->setFileAnimazione(gif);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(p->avviaAnimazione());
    const QPoint mark(0, 15);
    auto putMark = [&] {
        zv::paintNow({{p, QRect(mark, QSize(1, 1))}},
                     [&](QWidget&, QPainter& painter) { painter.fillRect(QRect(mark, QSize(1, 1)), Qt::black); });
    };
    auto held = [&] {
        const QPoint at = p->mapTo(&window, QPoint(0, 0));
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), 16, 16)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return held() == p->currentFrame().toImage().convertToFormat(QImage::Format_RGB32); }, 2000));
    putMark();
    ASSERT_EQ(held().pixelColor(mark), QColor(Qt::black));
    for (int step = 0; step < 4; ++step) {
        const int last = p->frameNumber();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->frameNumber() != last; }, 2000));
        // (What the picture shows is read again at each look: on a slow
        // machine it may have moved on meanwhile.)
        auto marked = [&] {
            QImage frame = p->currentFrame().toImage().convertToFormat(QImage::Format_RGB32);
            frame.setPixelColor(mark, Qt::black);
            return frame;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return held() == marked(); }, 1000))
            << "step " << step << " to frame " << p->frameNumber()
            << ": the window does not hold the frame, or the step painted the unchanged part again";
        putMark();
    }
}
