// Kept frames in the Flash control: a small looping movie drawn by frame
// alone shows, from its kept pictures, exactly what drawing it shows; the two
// controls of a window that show one movie keep one picture per frame; a
// change of size and the end of the window drop the pictures; movies whose
// pictures may depend on more than the frame are always drawn; the sound
// plays on. Time is driven through the player's advance().
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Form.h"
#include "platform/forms/PaintNow.h"
#include "platform/media/MovieSound.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"
#include "platform/swf/SwfSoundTestSupport.h"
#include "support/TempEnvironment.h"
#include "swfwriter/SwfWriter.h"

#include "support/TwoMovieForm.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

using namespace zv;
using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// `frames` frames at 10 fps: a square with an outline moving and turning,
// and a sprite of three frames turning a circle (its phase meets the main
// frame again only after a loop); `extra` adds to the first frame.
QByteArray fixture(int frames, const std::function<void(SwfWriter&)>& extra = {})
{
    SwfWriter w(QSizeF(100, 80), 10);
    w.setBackground(QColor(240, 235, 200));
    ShapeBuilder sq;
    sq.rect({-300, -300, 600, 600},
            sq.addFill(linearFill({{0, Qt::red}, {1, Qt::yellow}}, gradientBox(QRectF(-300, -300, 600, 600)))),
            sq.addLine(lineStyle(40, Qt::black)));
    const int square = w.defineShape(sq);
    ShapeBuilder ci;
    ci.ellipse({0, 0}, 250, 150, ci.addFill(solidFill(QColor(20, 90, 200, 180))), ci.addLine(lineStyle(20, Qt::darkBlue)));
    const int circle = w.defineShape(ci);
    TimelineWriter sprite;
    for (int f = 0; f < 3; ++f) {
        PlaceOptions o;
        o.matrix = Matrix::fromTransform(QTransform().rotate(40.0 * f));
        if (f == 0)
            sprite.place(1, circle, o);
        else
            sprite.modify(1, o);
        sprite.showFrame();
    }
    const int sp = w.defineSprite(sprite);
    for (int f = 0; f < frames; ++f) {
        PlaceOptions o;
        o.matrix = Matrix::fromTransform(QTransform().translate(400 + 150 * f, 500 + 60 * f).rotate(13.0 * f));
        if (f == 0) {
            w.place(1, square, o);
            PlaceOptions s;
            s.matrix = Matrix::fromTransform(QTransform().translate(1400, 1000));
            w.place(2, sp, s);
            if (extra)
                extra(w);
        } else {
            w.modify(1, o);
        }
        w.showFrame();
    }
    return w.finish();
}

// The regions of the paint events a widget gets.
struct Painted : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

class SwfFrameCacheWidgetTest : public zv::test::TwoMovieTest {
public:
    SwfFrameCacheWidgetTest() : TwoMovieTest(2205) {} // 147 x 147 pixels each
    void SetUp() override
    {
        SwfPlayerWidget::setFrameCacheEnabled(true);
        TwoMovieTest::SetUp();
    }
    void TearDown() override
    {
        TwoMovieTest::TearDown();
        SwfPlayerWidget::setFrameCacheEnabled(true);
        SwfPlayerWidget::setDrawnTogether(true);
    }
    // What the control shows now, through the cache when it keeps frames.
    QImage shown(int i = 0) { return player(i)->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // What the control shows when every frame is drawn.
    QImage drawn(int i = 0)
    {
        SwfPlayerWidget::setFrameCacheEnabled(false);
        QImage img = shown(i);
        SwfPlayerWidget::setFrameCacheEnabled(true);
        return img;
    }
    // What the window holds for the control (not a fresh drawing of it).
    QImage onScreen(int i)
    {
        SwfPlayerWidget* p = player(i);
        const QPoint at = p->mapTo(p->window(), QPoint(0, 0));
        return p->screen()
            ->grabWindow(p->window()->winId(), at.x(), at.y(), p->width(), p->height())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }
    // Lets time pass in small steps until the movie moves on one frame.
    static void nextFrame(SwfPlayerWidget& p)
    {
        const int before = p.currentFrame();
        for (int i = 0; i < 1000 && p.currentFrame() == before; ++i)
            p.advance(5);
    }

    RecordingMovieSoundOutput output;
};

} // namespace

TEST_F(SwfFrameCacheWidgetTest, KeptFramesLookExactlyAsDrawnOnes)
{
    const QString sole = zv::test::assetsFolder() + QStringLiteral("/memorypronti/swf/sole.swf");
    ASSERT_TRUE(QFile::exists(sole)) << sole.toStdString();
    struct Case {
        const char* name;
        QString path;
        SwfPlayerWidget::Quality quality;
    };
    const std::vector<Case> cases = {
        {"shipped movie", sole, SwfPlayerWidget::Quality::High},
        {"fixture with a sprite", write("f.swf", fixture(5)), SwfPlayerWidget::Quality::High},
        {"fixture, low quality", write("f.swf", fixture(5)), SwfPlayerWidget::Quality::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flash(0).setMovie(c.path);
        flash(0).play();
        SwfPlayerWidget* p = player();
        ASSERT_NE(p, nullptr);
        p->setQuality(c.quality);
        ASSERT_TRUE(p->framesCached());
        const int n = p->frameCount();
        ASSERT_GT(n, 1);
        auto cache = p->frameCache();
        ASSERT_NE(cache, nullptr);
        cache->clear();
        std::vector<QImage> firstPass;
        for (int i = 0; i < 2 * n; ++i) {
            const QImage fromCache = shown();
            const QImage reference = drawn();
            ASSERT_EQ(fromCache.size(), QSize(147, 147));
            ASSERT_EQ(fromCache, reference) << "frame " << p->currentFrame() << " pass " << i / n;
            if (i < n)
                firstPass.push_back(fromCache);
            else
                EXPECT_EQ(cache->entries(), n) << "the second pass draws nothing new";
            nextFrame(*p);
        }
        EXPECT_TRUE(std::any_of(firstPass.begin(), firstPass.end(), [&](const QImage& i) { return i != firstPass.front(); }));
    }
}

TEST_F(SwfFrameCacheWidgetTest, TwoControlsShowingOneMovieKeepOnePicturePerFrame)
{
    const QString path = write("f.swf", fixture(4));
    for (int i = 0; i < 2; ++i) {
        flash(i).setMovie(path);
        flash(i).play();
    }
    ASSERT_TRUE(player(0)->framesCached());
    auto cache = player(0)->frameCache();
    EXPECT_EQ(cache, player(1)->frameCache()) << "one cache for the window";
    cache->clear();
    for (int f = 0; f < 4; ++f) {
        const QImage first = shown(0);
        const std::size_t bytes = cache->bytes();
        EXPECT_EQ(shown(1), first);
        EXPECT_EQ(cache->entries(), f + 1);
        EXPECT_EQ(cache->bytes(), bytes) << "the second control found the first one's picture";
        EXPECT_GT(bytes, 0u);
        EXPECT_LT(bytes, std::size_t(f + 1) * 147 * 147 * 4) << "pictures kept without their plain border";
        nextFrame(*player(0));
        nextFrame(*player(1));
    }

    // A new size drops the movie's pictures at the old one.
    flash(1).setWidth(1500);
    flash(1).setHeight(1500);
    ASSERT_EQ(player(1)->size(), QSize(100, 100));
    EXPECT_EQ(cache->entries(), 0);
    EXPECT_EQ(cache->bytes(), 0u);
    EXPECT_EQ(shown(1), drawn(1));
    EXPECT_EQ(cache->entries(), 1);
    EXPECT_GT(cache->bytes(), 0u);
    EXPECT_LE(cache->bytes(), std::size_t(100 * 100 * 4));
}

TEST_F(SwfFrameCacheWidgetTest, TheCacheGoesWithItsWindow)
{
    flash(0).setMovie(write("f.swf", fixture(4)));
    flash(0).play();
    for (int f = 0; f < 3; ++f) {
        shown(0);
        nextFrame(*player(0));
    }
    std::weak_ptr<FrameCache> weak = player(0)->frameCache();
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->entries(), 3);
    form.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.expired());

    // Loaded again: a new, empty cache.
    form.show();
    flash(0).setMovie(write("f.swf", fixture(4)));
    flash(0).play();
    EXPECT_EQ(player(0)->frameCache()->entries(), 0);
}

TEST_F(SwfFrameCacheWidgetTest, MoviesThatMayShowMoreThanTheirFrameAreAlwaysDrawn)
{
    struct Case {
        const char* name;
        QByteArray movie;
        std::function<void(SwfFrameCacheWidgetTest&)> setUp;
    };
    const std::vector<Case> cases = {
        {"a frame script",
         fixture(4,
                 [](SwfWriter& w) {
                     w.doAction({Action{Action::Play, 0, {}}});
                 }),
         {}},
        {"a button",
         fixture(4,
                 [](SwfWriter& w) {
                     ShapeBuilder s;
                     s.rect({0, 0, 300, 300}, s.addFill(solidFill(Qt::magenta)));
                     ButtonRecordSpec r;
                     r.states = 15;
                     r.character = w.defineShape(s);
                     w.place(5, w.defineButton2({r}));
                 }),
         {}},
        {"a text field",
         fixture(4,
                 [](SwfWriter& w) {
                     EditTextSpec e;
                     e.bounds = QRectF(0, 0, 1500, 300);
                     e.text = QStringLiteral("ciao");
                     w.place(5, w.defineEditText(e));
                 }),
         {}},
        {"too many frames", fixture(SwfPlayerWidget::maxCachedFrames + 1), {}},
        {"played once, no loop", fixture(4), [](SwfFrameCacheWidgetTest& t) { t.flash(0).setLoop(false); }},
        {"a large control", fixture(4),
         [](SwfFrameCacheWidgetTest& t) {
             // One frame takes more than its share of the cache.
             const double side = std::sqrt(double(SwfPlayerWidget::frameCacheBudget() / SwfPlayerWidget::maxFrameShare) / 4) + 2;
             t.flash(0).setWidth(15 * side);
             t.flash(0).setHeight(15 * side);
         }},
        {"kept frames switched off", fixture(4), [](SwfFrameCacheWidgetTest&) { SwfPlayerWidget::setFrameCacheEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SwfPlayerWidget::setFrameCacheEnabled(true);
        form.show();
        if (c.setUp)
            c.setUp(*this);
        flash(0).setMovie(write(QStringLiteral("m.swf"), c.movie));
        flash(0).play();
        ASSERT_GT(player()->frameCount(), 1);
        EXPECT_FALSE(player()->framesCached());
        for (int f = 0; f < 3; ++f) {
            const QImage img = shown();
            EXPECT_FALSE(img.isNull());
            nextFrame(*player());
        }
        SwfPlayerWidget::setFrameCacheEnabled(true);
        EXPECT_EQ(player()->frameCache()->entries(), 0);
    }
}

// Kept frames save the drawing only: the movie's sound plays as before.
TEST_F(SwfFrameCacheWidgetTest, TheSoundPlaysOnWhileFramesComeFromTheCache)
{
    const SoundFormat pcm = format(SoundFormat::PcmLittle, 3, true, false);
    const QByteArray movie = fixture(
        3, [&pcm](SwfWriter& w) { w.startSound(w.defineSound(pcm, 100, littleEndian16(std::vector<std::int16_t>(100, 700)))); });
    flash(0).setMovie(write("s.swf", movie));
    flash(0).play();
    ASSERT_TRUE(player()->framesCached());
    ASSERT_TRUE(player()->soundHeard());
    auto cache = player()->frameCache();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const auto got = output.pull(200);
        ASSERT_EQ(got.size(), 400u);
        for (std::size_t i = 0; i < 200; ++i)
            ASSERT_EQ(got[i], 700) << i;
        for (std::size_t i = 200; i < 400; ++i)
            ASSERT_EQ(got[i], 0) << i;
        for (int f = 0; f < 3; ++f) {
            shown();
            nextFrame(*player());
        }
        EXPECT_EQ(cache->entries(), 3);
    }
}

// Tiles of a board differ by the pixel that rounding their places adds: a
// tile a pixel wider than the other shows the other's picture in its middle,
// over the movie's background, and no picture of its own is drawn. Each
// control paints its whole rectangle, so nothing beneath it is painted.
TEST_F(SwfFrameCacheWidgetTest, TilesAPixelApartShareOnePicture)
{
    const QString path = write("f.swf", fixture(4));
    flash(1).setWidth(2205 + 15);
    ASSERT_EQ(player(1)->size(), QSize(148, 147));
    for (int i = 0; i < 2; ++i) {
        flash(i).setMovie(path);
        flash(i).play();
        EXPECT_TRUE(player(i)->testAttribute(Qt::WA_OpaquePaintEvent));
    }
    auto cache = player(0)->frameCache();
    cache->clear();
    const QColor background(240, 235, 200);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const QImage narrow = shown(0);
        const QImage wide = shown(1);
        EXPECT_EQ(cache->entries(), f + 1) << "the wider tile drew a picture of its own";
        ASSERT_EQ(wide.size(), QSize(148, 147));
        EXPECT_EQ(wide.copy(0, 0, 147, 147), narrow);
        for (int y = 0; y < 147; ++y)
            ASSERT_EQ(wide.pixelColor(147, y), background) << y;
        nextFrame(*player(0));
        nextFrame(*player(1));
    }

    // Drawn each on its own (as before), each size has its own pictures.
    SwfPlayerWidget::setDrawnTogether(false);
    cache->clear();
    shown(0);
    shown(1);
    EXPECT_EQ(cache->entries(), 2);
    SwfPlayerWidget::setDrawnTogether(true);

    // Two pixels apart are two sizes.
    flash(1).setWidth(2205 + 30);
    cache->clear();
    shown(0);
    shown(1);
    EXPECT_EQ(cache->entries(), 2);

    // A control without a movie lets the window show through.
    flash(1).setMovie(QString());
    EXPECT_FALSE(player(1)->testAttribute(Qt::WA_OpaquePaintEvent));
}

// A frame of a kept loop paints again only the rectangle that holds the
// picture it replaces and its own (the movie's plain background stays around
// them), and what the window shows is still exactly the drawn frame: for a
// tile of its own size and for one a pixel narrower, which shows the other's
// pictures in its middle.
TEST_F(SwfFrameCacheWidgetTest, AKeptFrameRepaintsOnlyWhereItsPictureStands)
{
    const QString palla = zv::test::assetsFolder() + QStringLiteral("/memorypronti/swf/palla.swf");
    ASSERT_TRUE(QFile::exists(palla)) << palla.toStdString();
    flash(0).setWidth(2205 - 15);
    std::vector<Painted> painted(2);
    for (int i = 0; i < 2; ++i) {
        flash(i).setMovie(palla);
        flash(i).play();
        ASSERT_TRUE(player(i)->framesCached());
        player(i)->installEventFilter(&painted[std::size_t(i)]);
    }
    player(0)->frameCache()->clear();
    const int n = player(0)->frameCount();
    ASSERT_GT(n, 2);
    // The window paints what is due; when the frame clock moved a tile on
    // meanwhile, it paints again, until what it shows is the frame in play.
    auto paintNow = [&] {
        for (int k = 0; k < 10; ++k) {
            const int f0 = player(0)->currentFrame(), f1 = player(1)->currentFrame();
            QCoreApplication::processEvents();
            if (f0 == player(0)->currentFrame() && f1 == player(1)->currentFrame())
                return;
        }
    };
    // Each frame as drawn whole: the wider tile's own drawing, the narrow
    // tile's picture from the cache, where the wider tile's comes first.
    std::vector<std::vector<QImage>> expected(2, std::vector<QImage>(std::size_t(n)));
    for (int f = 0; f < 4 * n && std::any_of(expected[0].begin(), expected[0].end(), [](const QImage& i) { return i.isNull(); });
         ++f) {
        const auto frame = std::size_t(player(0)->currentFrame());
        ASSERT_EQ(player(1)->currentFrame(), int(frame));
        shown(1);
        expected[1][frame] = drawn(1);
        expected[0][frame] = shown(0);
        nextFrame(*player(0));
        nextFrame(*player(1));
    }
    for (int i = 0; i < 2; ++i)
        player(i)->update();
    paintNow();
    for (int f = 0; f < 2 * n; ++f) {
        SCOPED_TRACE(f);
        for (int i = 0; i < 2; ++i) {
            painted[std::size_t(i)].regions.clear();
            nextFrame(*player(i));
        }
        paintNow();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            SwfPlayerWidget* p = player(i);
            const std::vector<QRegion> regions = painted[std::size_t(i)].regions;
            ASSERT_FALSE(regions.empty()) << "a new frame is painted";
            ASSERT_FALSE(expected[std::size_t(i)][std::size_t(p->currentFrame())].isNull()) << p->currentFrame();
            ASSERT_EQ(onScreen(i), expected[std::size_t(i)][std::size_t(p->currentFrame())]) << "frame " << p->currentFrame();
            for (const QRegion& r : regions) {
                const QRect region = r.boundingRect();
                EXPECT_LT(region.width() * region.height(), p->width() * p->height() * 3 / 4)
                    << "painted " << region.width() << "x" << region.height() << " of " << p->width() << "x" << p->height();
            }
        }
    }
    // A change of size paints the whole control again.
    flash(0).setWidth(2205);
    painted[0].regions.clear();
    paintNow();
    ASSERT_FALSE(painted[0].regions.empty());
    EXPECT_EQ(painted[0].regions.front().boundingRect(), player(0)->rect());
    for (int f = 0; f < 2; ++f) {
        nextFrame(*player(0));
        paintNow();
        EXPECT_EQ(onScreen(0), drawn(0));
    }
    for (int i = 0; i < 2; ++i)
        player(i)->removeEventFilter(&painted[std::size_t(i)]);
}

// The frames the clock moves the controls on to are painted together at the
// end of its tick, straight into the window, with no paint event, and the
// window holds exactly the frame in play; a tile that something is shown
// over is painted by the window's repaint pass, under what covers it.
TEST_F(SwfFrameCacheWidgetTest, TheClocksFramesArePaintedStraightIntoTheWindow)
{
    const QString palla = zv::test::assetsFolder() + QStringLiteral("/memorypronti/swf/palla.swf");
    ASSERT_TRUE(QFile::exists(palla)) << palla.toStdString();
    std::vector<Painted> paints(2);
    for (int i = 0; i < 2; ++i) {
        flash(i).setMovie(palla);
        flash(i).play();
        ASSERT_TRUE(player(i)->framesCached());
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player(0)->window()));
    // Every frame kept, so that each tick finds its pictures.
    for (int f = 0; f < player(0)->frameCount(); ++f) {
        shown(0);
        shown(1);
        nextFrame(*player(0));
        nextFrame(*player(1));
    }
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i)
        player(i)->installEventFilter(&paints[std::size_t(i)]);
    // Some frames moved on by the clock.
    auto clockFrames = [&](int frames) {
        int seen = 0;
        for (int last = player(0)->currentFrame();
             seen < frames && QTest::qWaitFor([&] { return player(0)->currentFrame() != last; }, 2000);
             last = player(0)->currentFrame())
            ++seen;
        return seen;
    };
    const int before = partsPaintedNow();
    ASSERT_EQ(clockFrames(3), 3);
    EXPECT_GE(partsPaintedNow() - before, 2 * 3 - 2) << "painted now, each tile at each frame";
    EXPECT_EQ(paints[0].regions.size() + paints[1].regions.size(), 0u) << "no paint event for a frame painted now";
    for (int i = 0; i < 2; ++i)
        flash(i).stop();
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i)
        player(i)->removeEventFilter(&paints[std::size_t(i)]);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(onScreen(i), drawn(i)) << "tile " << i << " at frame " << player(i)->currentFrame();

    // Something shown over the second tile: it is painted through its paint
    // events, the cover stays in front, and the first is still painted now.
    auto* cover = new QWidget(player(1)->parentWidget());
    cover->setGeometry(QRect(player(1)->mapTo(player(1)->parentWidget(), QPoint(20, 20)), QSize(30, 30)));
    cover->setAutoFillBackground(true);
    QPalette green = cover->palette();
    green.setColor(QPalette::Window, QColor(0, 160, 0));
    cover->setPalette(green);
    cover->show();
    cover->raise();
    for (int i = 0; i < 2; ++i)
        flash(i).play();
    QCoreApplication::processEvents();
    paints[1].regions.clear();
    player(1)->installEventFilter(&paints[1]);
    const int left = partsLeftToRepaint();
    ASSERT_EQ(clockFrames(3), 3);
    QCoreApplication::processEvents();
    player(1)->removeEventFilter(&paints[1]);
    EXPECT_GE(partsLeftToRepaint() - left, 3 - 1);
    EXPECT_GE(paints[1].regions.size(), 3u - 1);
    const QPoint inCover = player(1)->mapTo(player(1)->window(), QPoint(30, 30));
    EXPECT_EQ(
        player(1)->screen()->grabWindow(player(1)->window()->winId(), inCover.x(), inCover.y(), 1, 1).toImage().pixelColor(0, 0),
        QColor(0, 160, 0));
    for (int i = 0; i < 2; ++i)
        flash(i).stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(onScreen(0), drawn(0));
    delete cover;
}

// The controls that play in view at one frame rate are driven by one timer,
// so their frames change in the same pass of the event loop; a control
// hidden or gone leaves it, and the last one stops it.
TEST_F(SwfFrameCacheWidgetTest, ControlsPlayingInViewMoveOnUnderOneTimer)
{
    const int before = SwfPlayerWidget::runningClocks();
    const QString path = write("f.swf", fixture(4));
    for (int i = 0; i < 2; ++i) {
        flash(i).setMovie(path);
        flash(i).play();
    }
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before + 1);
    flash(0).setVisible(false);
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before + 1);
    flash(1).setVisible(false);
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before) << "hidden controls keep a timer running";
    flash(0).setVisible(true);
    flash(1).setVisible(true);
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before + 1);

    // Another frame rate has a timer of its own.
    SwfWriter fast(QSizeF(100, 80), 25);
    ShapeBuilder s;
    s.rect({0, 0, 300, 300}, s.addFill(solidFill(Qt::red)));
    const int shape = fast.defineShape(s);
    for (int f = 0; f < 3; ++f) {
        PlaceOptions o;
        o.matrix = Matrix::fromTransform(QTransform().translate(100 * f, 0));
        if (f == 0)
            fast.place(1, shape, o);
        else
            fast.modify(1, o);
        fast.showFrame();
    }
    flash(0).setMovie(write("fast.swf", fast.finish()));
    flash(0).play();
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before + 2);

    // Each on its own, as before: a timer per control.
    flash(0).setMovie(path);
    flash(0).play();
    ASSERT_EQ(SwfPlayerWidget::runningClocks(), before + 1);
    SwfPlayerWidget::setDrawnTogether(false);
    flash(0).play();
    flash(1).play();
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before + 2);
    SwfPlayerWidget::setDrawnTogether(true);

    form.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SwfPlayerWidget::runningClocks(), before);
}

// When the program wakes for something else less than the slack before a
// frame is due, the frame is shown in that pass, by no timer of its own, and
// never earlier than the slack allows; the movie is given the time up to the
// frame's due moment, so it shows exactly the next frame.
TEST_F(SwfFrameCacheWidgetTest, AFrameDueSoonIsShownWhenTheProgramWakesAnyway)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    const QString path = write("f.swf", fixture(40));
    QElapsedTimer sinceStart;
    sinceStart.start();
    flash(0).setMovie(path); // the clock starts: the next frame is due 100 ms on
    flash(0).play();
    SwfPlayerWidget* p = player(0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->currentFrame(), 0);
    const int ownBefore = SwfPlayerWidget::clockWakeUps();
    // No event is processed: only the wake-ups told here can move the movie.
    qint64 shownAt = -1;
    while (sinceStart.elapsed() < 5000) {
        emit dispatcher->awake();
        if (p->currentFrame() != 0) {
            shownAt = sinceStart.elapsed();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(shownAt, 0) << "the frame was not shown at a wake-up";
    EXPECT_GE(shownAt, 100 - qint64(SwfPlayerWidget::frameSlackMs) - 1) << "shown long before its time";
    // The next frame exactly, unless the machine kept this thread waiting
    // until the one after it was due within the slack (a wait in the middle
    // of the pass gives the movie the time up to that later moment).
    if (shownAt + qint64(SwfPlayerWidget::frameSlackMs) < 200) {
        EXPECT_EQ(p->currentFrame(), 1) << "shown " << shownAt << " ms after the movie was set";
    }
    EXPECT_EQ(SwfPlayerWidget::clockWakeUps(), ownBefore);
}

// Beside a window's 20 ms timer (a board's focus timer), the movies add
// few wake-ups of their own, and keep time with the real clock.
TEST_F(SwfFrameCacheWidgetTest, BesideAnotherTimerMoviesKeepTimeWithFewWakeUpsOfTheirOwn)
{
    const QString path = write("f.swf", fixture(40));
    QTimer focus;
    QObject::connect(&focus, &QTimer::timeout, [] {});
    focus.start(20);
    QElapsedTimer sinceStart;
    sinceStart.start();
    flash(0).setMovie(path);
    flash(0).play();
    SwfPlayerWidget* p = player(0);
    ASSERT_NE(p, nullptr);
    const int ownBefore = SwfPlayerWidget::clockWakeUps();
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    const int frames = p->currentFrame();
    const double due = double(sinceStart.elapsed()) / 100.0;
    const int own = SwfPlayerWidget::clockWakeUps() - ownBefore;
    // Shown at most the slack early; late by no more than the few frames a
    // busy machine may keep the event loop waiting.
    EXPECT_LE(frames, int((sinceStart.elapsed() + SwfPlayerWidget::frameSlackMs) / 100.0));
    EXPECT_GE(frames, int(due) - 3);
    ASSERT_GT(frames, 5);
    EXPECT_LT(own, frames) << own << " of " << frames << " frames woke the program themselves";
}
