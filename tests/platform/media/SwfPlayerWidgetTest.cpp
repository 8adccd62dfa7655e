// The Flash player control: loading, Play/Stop/StopPlay, Loop, ShowAll,
// and files that are not movies. Time is driven through advance().
#include "platform/media/SwfPlayerWidget.h"
#include "platform/media/SwfFlashPlayer.h"
#include "support/BrokenMark.h"
#include "swfwriter/SwfWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::swf;

namespace {

// A 100x100 movie at 10 fps whose frame n shows a red square at x = 10·n.
QByteArray counterMovie(int frames)
{
    // Shape and offset values are in twips, 20 to a pixel, so the 200-twip square is 10 px wide
    // and frame 3 moves it to 600 twips, which is x = 30 px.
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    ShapeBuilder s;
    s.rect({0, 0, 200, 200}, s.addFill(solidFill(Qt::red)));
    int id = w.defineShape(s);
    for (int f = 0; f < frames; ++f) {
        PlaceOptions o;
        Matrix m;
        m.tx = float(200 * f);
        o.matrix = m;
        // Only the first frame places the square at depth 1; later frames modify that depth, so
        // each frame shows one square that has moved, not a growing row of them.
        if (f == 0)
            w.place(1, id, o);
        else
            w.modify(1, o);
        w.showFrame();
    }
    return w.finish();
}

class SwfPlayerWidgetTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& data)
    {
        // The file lives in the fixture's temporary directory, so each test starts with files of
        // its own.
        QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // Reports which frame is on screen by sampling the centre of each frame's square, (10·f + 5,
    // 5), and returning the first one that is strongly red. It returns -1 when none is red. This
    // relies on the 100x100 widget showing the movie at one widget pixel per movie pixel.
    int shownFrame()
    {
        QImage img = widget.grab().toImage();
        for (int f = 0; f < 10; ++f) {
            QColor c = img.pixelColor(10 * f + 5, 5);
            // White background pixels have green 255 and fail this test, so only the red square
            // matches.
            if (c.red() > 200 && c.green() < 60)
                return f;
        }
        return -1;
    }
    QTemporaryDir dir;
    SwfPlayerWidget widget;
    // Matching the movie's 100x100 stage keeps ShowAll at scale 1 with no bars, which shownFrame's
    // pixel positions depend on.
    void SetUp() override { widget.resize(100, 100); }
};

} // namespace

TEST_F(SwfPlayerWidgetTest, PlaysAtTheFrameRate)
{
    widget.setMovie(write("m.swf", counterMovie(6)));
    EXPECT_TRUE(widget.isPlaying());
    EXPECT_EQ(widget.frameCount(), 6);
    EXPECT_EQ(shownFrame(), 0);
    // Each 25 ms step is shorter than one 100 ms frame, so the player must carry leftover time
    // between calls: 250 ms gives two whole frames with 50 ms left over.
    for (int i = 0; i < 10; ++i)
        widget.advance(25); // 250 ms at 10 fps
    EXPECT_EQ(widget.currentFrame(), 2);
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(SwfPlayerWidgetTest, StopHoldsTheFrameAndPlayGoesOn)
{
    widget.setMovie(write("m.swf", counterMovie(6)));
    // 100 ms is exactly one frame, which reaches frame 1 before the stop.
    widget.advance(100);
    widget.stop();
    EXPECT_FALSE(widget.isPlaying());
    widget.advance(300);
    EXPECT_EQ(widget.currentFrame(), 1);
    // Play resumes from the held frame 1 rather than rewinding, so the next 100 ms reaches frame
    // 2.
    widget.play();
    widget.advance(100);
    EXPECT_EQ(widget.currentFrame(), 2);
}

TEST_F(SwfPlayerWidgetTest, StopPlayGoesBackToTheFirstFrameStopped)
{
    widget.setMovie(write("m.swf", counterMovie(6)));
    widget.advance(100);
    widget.advance(100);
    widget.advance(100);
    // Three frames in, stopPlay both stops and rewinds to frame 0, unlike stop().
    widget.stopPlay();
    EXPECT_FALSE(widget.isPlaying());
    EXPECT_EQ(widget.currentFrame(), 0);
    EXPECT_EQ(shownFrame(), 0);
    widget.advance(500);
    EXPECT_EQ(widget.currentFrame(), 0);
    widget.play();
    widget.advance(100);
    EXPECT_EQ(widget.currentFrame(), 1);
}

TEST_F(SwfPlayerWidgetTest, MovieSetWhileStoppedShowsItsFirstFrame)
{
    QString a = write("a.swf", counterMovie(6)), b = write("b.swf", counterMovie(4));
    widget.setMovie(a);
    widget.advance(100);
    widget.stopPlay();
    // The stopped state survives the change of movie, so the new movie shows frame 0 and does not
    // advance until play().
    widget.setMovie(b);
    EXPECT_FALSE(widget.isPlaying());
    EXPECT_EQ(widget.frameCount(), 4);
    widget.advance(300);
    EXPECT_EQ(shownFrame(), 0);
    widget.play();
    widget.advance(100);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(SwfPlayerWidgetTest, DesignSettingPlayOffLoadsStopped)
{
    // The playing setting is taken before any movie exists and applies to the movie loaded next.
    widget.setPlaying(false);
    widget.setMovie(write("m.swf", counterMovie(6)));
    EXPECT_FALSE(widget.isPlaying());
    widget.advance(300);
    EXPECT_EQ(widget.currentFrame(), 0);
}

TEST_F(SwfPlayerWidgetTest, LoopOnStartsAgainAndLoopOffStopsAtTheEnd)
{
    QString path = write("m.swf", counterMovie(3));
    widget.setMovie(path);
    // Looping is on by default: three frames of 100 ms go 0→1→2 and then wrap to 0, still playing.
    for (int i = 0; i < 3; ++i)
        widget.advance(100);
    EXPECT_EQ(widget.currentFrame(), 0);
    EXPECT_TRUE(widget.isPlaying());

    widget.setLoop(false);
    widget.setMovie(path);
    // With loop off, five frames' worth of time stops on the last frame, 2, and playing ends.
    for (int i = 0; i < 5; ++i)
        widget.advance(100);
    EXPECT_EQ(widget.currentFrame(), 2);
    EXPECT_FALSE(widget.isPlaying());
    widget.play(); // Play after the end starts from the beginning
    EXPECT_EQ(widget.currentFrame(), 0);
    EXPECT_TRUE(widget.isPlaying());
}

TEST_F(SwfPlayerWidgetTest, ShowAllFillsTheRestWithTheMovieBackground)
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(QColor(0, 0, 255));
    ShapeBuilder s;
    s.rect({0, 0, 2000, 2000}, s.addFill(solidFill(Qt::green)));
    w.place(1, w.defineShape(s));
    w.showFrame();
    // A 200x100 widget with a square movie leaves a 50 px bar on each side under ShowAll, at scale
    // 1.
    widget.resize(200, 100);
    widget.setMovie(write("m.swf", w.finish()));
    EXPECT_EQ(widget.scaleMode(), ScaleMode::ShowAll);
    QImage img = widget.grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 50), QColor(0, 0, 255)); // side bar
    EXPECT_EQ(img.pixelColor(190, 50), QColor(0, 0, 255));
    // x = 100 is the middle of the widget and falls inside the movie's 50..150 span.
    EXPECT_EQ(img.pixelColor(100, 50), QColor(0, 255, 0)); // the movie, centred
    widget.setScaleMode(ScaleMode::ExactFit);
    // ExactFit stretches the movie over the whole 200 px, so the former bar at x = 10 turns green.
    EXPECT_EQ(widget.grab().toImage().pixelColor(10, 50), QColor(0, 255, 0));
}

TEST_F(SwfPlayerWidgetTest, FilesThatAreNotMoviesShowNothingAndDoNotPlay)
{
    // The cases are an empty file, plain text, a real movie cut to its first 9 bytes, and a short
    // header-like byte string.
    const QByteArray junk[] = {QByteArray(), QByteArray("not a movie"), counterMovie(3).left(9),
                               QByteArray("CWS\x0a\xff\xff\xff\xff\x01\x02", 10)};
    int n = 0;
    for (const QByteArray& j : junk) {
        widget.setMovie(write(QString("bad%1.swf").arg(n++), j));
        EXPECT_FALSE(widget.isPlaying());
        EXPECT_EQ(widget.currentFrame(), 0);
        // For a movie that never loaded, advance() reports 0 however much time passes.
        EXPECT_EQ(widget.advance(500), 0);
        // These calls are made on an unloaded movie only to check that they return; the test
        // asserts nothing about them.
        widget.play();
        widget.stopPlay();
        widget.grab();
    }
    widget.setMovie(dir.filePath("missing.swf"));
    EXPECT_EQ(widget.frameCount(), 0);
    // An empty path clears the movie, and movie() then reports the empty path.
    widget.setMovie(QString());
    EXPECT_EQ(widget.movie(), QString());
    widget.grab();
}

// A path that names no playable movie shows the broken-picture mark (a red
// cross) on the widget's background; no path shows the background only.
TEST_F(SwfPlayerWidgetTest, AMovieThatCannotBeLoadedShowsTheBrokenPictureMark)
{
    // Counts the red pixels of the broken-picture mark in the grabbed image.
    const auto rossi = [](const QImage& im) { return test::redMarkPixels(im); };
    widget.resize(120, 120);
    for (const QString& file : {dir.filePath("missing.swf"), write("junk.swf", QByteArray("not a movie"))}) {
        widget.setMovie(file);
        // The mark must cover more than 1 % of the 120x120 widget, that is more than 144 pixels.
        EXPECT_GT(rossi(widget.grab().toImage()), 120 * 120 / 100) << file.toStdString();
    }
    widget.setMovie(QString());
    EXPECT_EQ(rossi(widget.grab().toImage()), 0);
}

// A large movie is loaded on a worker thread: setMovie() returns at once,
// the control shows its background (no broken mark) while it loads, and the
// movie arrives in the state the control is in by then (stopped here). A
// movie asked for after it wins over it, however late it arrives.
TEST_F(SwfPlayerWidgetTest, ALargeMovieLoadsOffTheWindowsThread)
{
    // A movie of 1 MB: the small movie and 1 MB of nothing after its end.
    const QString large = write("large.swf", counterMovie(6) + QByteArray(1 << 20, '\0'));
    // Polls until the worker's result is delivered: up to 1000 rounds of event processing plus a 5
    // ms sleep. It returns whether loading finished in that time.
    const auto arrived = [&] {
        for (int i = 0; i < 1000 && widget.loading(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return !widget.loading();
    };
    widget.setMovie(large);
    // setMovie returns while the file is still being read, so no frames are known yet.
    EXPECT_TRUE(widget.loading());
    EXPECT_EQ(widget.frameCount(), 0);
    EXPECT_EQ(test::redMarkPixels(widget.grab().toImage()), 0) << "a loading movie shows the broken mark";
    // Stopping during the load decides the state the movie arrives in: stopped, on frame 0.
    widget.stopPlay();
    ASSERT_TRUE(arrived());
    EXPECT_EQ(widget.frameCount(), 6);
    EXPECT_FALSE(widget.isPlaying());
    EXPECT_EQ(shownFrame(), 0);
    widget.play();
    widget.advance(100);
    EXPECT_EQ(shownFrame(), 1);

    // Asked for, then replaced by a small movie before it arrives.
    const QString small = write("small.swf", counterMovie(4));
    widget.setMovie(dir.filePath("large.swf"));
    // The small file loads at once, with no loading phase, while the large one is still in flight.
    widget.setMovie(small);
    EXPECT_FALSE(widget.loading());
    EXPECT_EQ(widget.frameCount(), 4);
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // Waiting on the global pool lets the large load finish if it runs there. The following
    // processEvents then delivers any result it queued, so a late arrival would show in the checks
    // below.
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.frameCount(), 4) << "the replaced movie came over the new one";
    EXPECT_EQ(widget.movie(), small);
}

TEST(SwfPlayerWidgetNames, DesignSettingNames)
{
    EXPECT_EQ(SwfPlayerWidget::scaleModeFromName("ShowAll"), ScaleMode::ShowAll);
    // The lowercase "noborder" matches NoBorder, so names are matched regardless of case.
    EXPECT_EQ(SwfPlayerWidget::scaleModeFromName("noborder"), ScaleMode::NoBorder);
    EXPECT_EQ(SwfPlayerWidget::scaleModeFromName("ExactFit"), ScaleMode::ExactFit);
    EXPECT_EQ(SwfPlayerWidget::scaleModeFromName("NoScale"), ScaleMode::NoScale);
    // An unknown name gives an empty result rather than a default mode.
    EXPECT_FALSE(SwfPlayerWidget::scaleModeFromName("Stretch"));
    EXPECT_EQ(SwfPlayerWidget::qualityFromName("High"), SwfPlayerWidget::Quality::High);
    // "AutoLow" maps to plain Low.
    EXPECT_EQ(SwfPlayerWidget::qualityFromName("AutoLow"), SwfPlayerWidget::Quality::Low);
    EXPECT_FALSE(SwfPlayerWidget::qualityFromName("Ultra"));
}

TEST_F(SwfPlayerWidgetTest, FlashControlAdapterLoadsStoppedAndForwardsSettings)
{
    QWidget parent;
    installSwfFlashPlayer();
    std::unique_ptr<FlashPlayer> flash = makeFlashPlayer(&parent);
    // The factory is cleared once this player exists; the adapter already made stays in use.
    setFlashPlayerFactory(nullptr);
    auto* player = qobject_cast<SwfPlayerWidget*>(flash->widget());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->parentWidget(), &parent);

    QString path = write("m.swf", counterMovie(4));
    // The control is playing before the movie is set, yet the adapter's setMovie still loads it
    // stopped.
    player->play(); // even a playing control gets the new movie stopped
    flash->setMovie(path);
    EXPECT_FALSE(player->isPlaying());
    player->advance(300);
    EXPECT_EQ(player->currentFrame(), 0);
    flash->play();
    player->advance(100);
    EXPECT_EQ(player->currentFrame(), 1);
    flash->stopPlay();
    EXPECT_EQ(player->currentFrame(), 0);
    EXPECT_FALSE(player->isPlaying());

    flash->setLoop(false);
    EXPECT_FALSE(player->loop());
    flash->setScale("ExactFit");
    EXPECT_EQ(player->scaleMode(), ScaleMode::ExactFit);
    // An unknown scale name leaves the previous mode, ExactFit, in place.
    flash->setScale("Nonsense");
    EXPECT_EQ(player->scaleMode(), ScaleMode::ExactFit);
    flash->setQuality("Low");
    EXPECT_EQ(player->quality(), SwfPlayerWidget::Quality::Low);
    flash->play();
    // The QPointer turns null when the widget is deleted, which shows when the deferred deletion
    // runs.
    QPointer<SwfPlayerWidget> gone = player;
    flash.reset();
    // The adapter stops and hides its widget at once and leaves the deletion
    // to the event loop, where no event can still be on its way to it.
    ASSERT_FALSE(gone.isNull());
    EXPECT_FALSE(gone->isPlaying());
    EXPECT_FALSE(gone->isVisible());
    // Running the posted DeferredDelete events carries out the adapter's deleteLater; only after
    // this is the widget gone from the parent's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(parent.findChildren<SwfPlayerWidget*>().isEmpty());
}
