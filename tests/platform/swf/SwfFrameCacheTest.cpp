// Keeping drawn frames: the cache's bound and its least-recently-used order,
// which movies draw by frame alone, and when the player's stage is the
// picture of its frame alone (the same picture on every pass of a loop).
#include "platform/swf/SwfFrameCache.h"
#include "platform/swf/SwfPlayer.h"
#include "support/TempEnvironment.h"
#include "swfwriter/SwfWriter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace zv;
using namespace zv::swf;

namespace {

std::shared_ptr<const Movie> tinyMovie(QColor background)
{
    SwfWriter w(QSizeF(10, 10), 12);
    w.setBackground(background);
    w.showFrame();
    return Movie::parse(w.finish());
}

FrameCache::Picture picture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return {img, {}, {}};
}

FrameCache::Key key(const std::shared_ptr<const Movie>& m, int frame, QSize size = {10, 10})
{
    return FrameCache::Key{m.get(), size, ScaleMode::ShowAll, true, frame};
}

// A shape whose place depends on `step`, so each frame differs.
int squareShape(SwfWriter& w, QColor c)
{
    ShapeBuilder s;
    s.rect({0, 0, 300, 300}, s.addFill(solidFill(c)), s.addLine(lineStyle(30, Qt::black)));
    return w.defineShape(s);
}

PlaceOptions at(double x, double y, double turn = 0)
{
    PlaceOptions o;
    o.matrix = Matrix::fromTransform(QTransform().translate(x * 20, y * 20).rotate(turn));
    return o;
}

// Main timeline of `frames` frames moving a square, with a sprite of
// `spriteFrames` frames turning another square inside it: the sprite's
// phase and the main frame only meet again after a loop of the main
// timeline, which starts every sprite afresh.
QByteArray movieWithSprite(int frames, int spriteFrames, const std::function<void(SwfWriter&, int)>& extra = {})
{
    SwfWriter w(QSizeF(80, 60), 12);
    w.setBackground(QColor(230, 240, 250));
    const int a = squareShape(w, Qt::red);
    const int b = squareShape(w, Qt::darkGreen);
    TimelineWriter sprite;
    for (int f = 0; f < spriteFrames; ++f) {
        if (f == 0)
            sprite.place(1, b, at(0, 0));
        else
            sprite.modify(1, at(0, 0, 25.0 * f));
        sprite.showFrame();
    }
    const int sp = w.defineSprite(sprite);
    if (extra)
        extra(w, a);
    for (int f = 0; f < frames; ++f) {
        if (f == 0) {
            w.place(1, a, at(5, 5));
            w.place(2, sp, at(50, 30));
        } else {
            w.modify(1, at(5 + 6 * f, 5 + 2 * f));
        }
        w.showFrame();
    }
    return w.finish();
}

} // namespace

TEST(SwfFrameCache, NeverHoldsMoreThanItsBudgetAndDropsTheLeastRecentlyUsed)
{
    const auto m = tinyMovie(Qt::white);
    const std::size_t one = std::size_t(picture(10, 10, Qt::red).image.sizeInBytes());
    FrameCache cache(3 * one);
    for (int f = 0; f < 3; ++f)
        cache.insert(key(m, f), m, picture(10, 10, QColor::fromHsv(40 * f, 255, 255)));
    EXPECT_EQ(cache.entries(), 3);
    EXPECT_EQ(cache.bytes(), 3 * one);
    // Frame 0 is used again, so frame 1 is now the least recently used.
    EXPECT_EQ(cache.find(key(m, 0)).image.pixel(0, 0), QColor::fromHsv(0, 255, 255).rgb());
    cache.insert(key(m, 3), m, picture(10, 10, Qt::blue));
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_EQ(cache.entries(), 3);
    EXPECT_TRUE(cache.find(key(m, 1)).isNull());
    EXPECT_FALSE(cache.find(key(m, 0)).isNull());
    EXPECT_FALSE(cache.find(key(m, 2)).isNull());
    EXPECT_EQ(cache.find(key(m, 3)).image.pixel(0, 0), QColor(Qt::blue).rgb());

    // A bigger picture pushes out as many as it needs, oldest first (2, then 0
    // after the finds above, which used 0, 2, 3 in that order).
    cache.insert(key(m, 4, {10, 20}), m, picture(10, 20, Qt::green));
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_TRUE(cache.find(key(m, 0)).isNull());
    EXPECT_TRUE(cache.find(key(m, 2)).isNull());
    EXPECT_FALSE(cache.find(key(m, 3)).isNull());
    EXPECT_FALSE(cache.find(key(m, 4, {10, 20})).isNull());
    EXPECT_EQ(cache.bytes(), 3 * one);
}

TEST(SwfFrameCache, BytesStayWithinTheBudgetWhateverIsInserted)
{
    const auto m = tinyMovie(Qt::white);
    const auto n = tinyMovie(Qt::black);
    FrameCache cache(5000);
    // Sizes from tiny to larger than the whole budget, two movies, keys repeated.
    for (int i = 0; i < 200; ++i) {
        const int w = 1 + (i * 7) % 40, h = 1 + (i * 13) % 37;
        const auto& movie = i % 3 ? m : n;
        cache.insert(key(movie, i % 11, {w, h}), movie, picture(w, h, Qt::gray));
        ASSERT_LE(cache.bytes(), cache.budget()) << "after insert " << i;
        std::size_t sum = 0;
        for (int f = 0; f < 11; ++f)
            for (int ww = 1; ww <= 40; ++ww)
                for (int hh = 1; hh <= 37; ++hh)
                    for (const auto* mv : {&m, &n})
                        if (QImage p = cache.find(key(*mv, f, {ww, hh})).image; !p.isNull())
                            sum += std::size_t(p.sizeInBytes());
        ASSERT_EQ(sum, cache.bytes()) << "after insert " << i;
    }
    // A picture larger than the whole budget is not kept, and keeps the rest.
    const int before = cache.entries();
    cache.insert(key(m, 0, {100, 100}), m, picture(100, 100, Qt::gray));
    EXPECT_TRUE(cache.find(key(m, 0, {100, 100})).isNull());
    EXPECT_EQ(cache.entries(), before);
}

// A picture is kept as the part that is not plain background, over the
// background colour: drawn back, it is the picture it was made from.
TEST(SwfFrameCache, PacksPicturesWithoutTheirPlainBorderAndDrawsThemBackTheSame)
{
    const QRgb sky = qRgb(235, 248, 255);
    struct Case {
        const char* name;
        QRgb background;
        std::function<void(QPainter&)> paint;
        QRect kept; // the part kept, in the picture
        bool filled;
    };
    const std::vector<Case> cases = {
        {"a shape inside", sky,
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setBrush(Qt::red);
             p.drawEllipse(QRectF(10.5, 20.3, 30, 12));
         },
         QRect(), true},
        {"touching one edge", sky, [](QPainter& p) { p.fillRect(QRect(0, 5, 3, 4), Qt::blue); }, QRect(0, 5, 3, 4), true},
        {"background only", sky, [](QPainter&) {}, QRect(0, 0, 1, 1), true},
        {"covering every edge", sky,
         [](QPainter& p) {
             p.fillRect(QRect(0, 0, 60, 1), Qt::blue);
             p.fillRect(QRect(0, 49, 1, 1), Qt::blue);
             p.fillRect(QRect(59, 30, 1, 1), Qt::blue);
         },
         QRect(0, 0, 60, 50), false},
        {"a background that is not opaque", qRgba(0, 0, 0, 0), [](QPainter& p) { p.fillRect(QRect(20, 20, 4, 4), Qt::blue); },
         QRect(0, 0, 60, 50), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage full(60, 50, QImage::Format_ARGB32_Premultiplied);
        full.fill(QColor::fromRgba(c.background));
        {
            QPainter p(&full);
            c.paint(p);
        }
        const FrameCache::Picture packed = FrameCache::pack(full, qPremultiply(c.background));
        const QRect kept(packed.offset, packed.image.size());
        if (c.kept.isValid()) {
            EXPECT_EQ(kept, c.kept);
        }
        EXPECT_EQ(packed.fill.has_value(), c.filled);
        if (c.filled && c.kept != QRect(0, 0, 1, 1)) {
            // Plain background outside, and no row or column of it inside.
            int outside = 0;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    outside += !kept.contains(x, y) && full.pixel(x, y) != c.background;
            EXPECT_EQ(outside, 0);
            auto plainRow = [&](int y) {
                for (int x = kept.left(); x <= kept.right(); ++x)
                    if (full.pixel(x, y) != c.background)
                        return false;
                return true;
            };
            auto plainColumn = [&](int x) {
                for (int y = kept.top(); y <= kept.bottom(); ++y)
                    if (full.pixel(x, y) != c.background)
                        return false;
                return true;
            };
            EXPECT_FALSE(plainRow(kept.top()) || plainRow(kept.bottom()) || plainColumn(kept.left())
                         || plainColumn(kept.right()));
        }
        // Drawn back over something else: the same as the picture itself drawn there.
        QImage back(70, 60, QImage::Format_ARGB32_Premultiplied), want(70, 60, QImage::Format_ARGB32_Premultiplied);
        back.fill(Qt::black);
        want.fill(Qt::black);
        {
            QPainter p(&back);
            FrameCache::draw(p, QPoint(4, 7), full.size(), packed);
            QPainter q(&want);
            q.drawImage(QPoint(4, 7), full);
        }
        EXPECT_EQ(back, want);
    }
}

// The colour goes around the inner rectangle and only there: every pixel of
// the whole outside the inner one is painted once, none inside it, none
// outside the whole.
TEST(SwfFrameCache, FillsAroundAPictureEachPixelOnce)
{
    struct Case {
        const char* what;
        QRect inner;
    };
    const QRect whole(4, 3, 20, 16);
    const std::vector<Case> cases = {
        {"in the middle", QRect(9, 7, 6, 5)},
        {"at the top left corner", QRect(4, 3, 5, 5)},
        {"along the right edge", QRect(18, 5, 6, 8)},
        {"across the bottom", QRect(4, 12, 20, 7)},
        {"covering it all", whole},
        {"partly outside", QRect(20, -2, 10, 10)},
        {"wholly outside", QRect(40, 40, 5, 5)},
        {"empty", QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Painted with a half-transparent colour: a pixel painted twice is darker.
        QImage img(30, 24, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            FrameCache::fillAround(p, whole, c.inner, QColor(0, 0, 255, 128));
        }
        const QRect in = c.inner & whole;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool around = whole.contains(x, y) && !in.contains(x, y);
                ASSERT_EQ(qAlpha(img.pixel(x, y)), around ? 128 : 0) << x << "," << y;
            }
    }
}

TEST(SwfFrameCache, ForgetDropsOneMovieAtOneSizeAndClearDropsAll)
{
    const auto m = tinyMovie(Qt::white);
    const auto n = tinyMovie(Qt::black);
    FrameCache cache;
    for (int f = 0; f < 4; ++f) {
        cache.insert(key(m, f), m, picture(10, 10, Qt::red));
        cache.insert(key(m, f, {20, 20}), m, picture(20, 20, Qt::red));
        cache.insert(key(n, f), n, picture(10, 10, Qt::blue));
    }
    cache.forget(m.get(), {10, 10});
    for (int f = 0; f < 4; ++f) {
        EXPECT_TRUE(cache.find(key(m, f)).isNull());
        EXPECT_FALSE(cache.find(key(m, f, {20, 20})).isNull());
        EXPECT_FALSE(cache.find(key(n, f)).isNull());
    }
    EXPECT_EQ(cache.bytes(),
              4 * std::size_t(picture(20, 20, Qt::red).image.sizeInBytes() + picture(10, 10, Qt::red).image.sizeInBytes()));
    cache.clear();
    EXPECT_EQ(cache.entries(), 0);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_TRUE(cache.find(key(n, 0)).isNull());
}

TEST(SwfFrameCache, KeepsTheMovieAliveWhileItHoldsItsPictures)
{
    FrameCache cache;
    auto m = tinyMovie(Qt::white);
    std::weak_ptr<const Movie> weak = m;
    const Movie* address = m.get();
    cache.insert(key(m, 0), m, picture(10, 10, Qt::red));
    m.reset();
    EXPECT_FALSE(weak.expired()); // no other movie can take its address while the key names it
    cache.forget(address, {10, 10});
    EXPECT_TRUE(weak.expired());
}

TEST(SwfDrawnByFrameAlone, OnlyMoviesWithoutScriptsButtonsFieldsOrEvents)
{
    struct Case {
        const char* name;
        std::function<void(SwfWriter&, int)> extra;
        bool alone;
    };
    const std::vector<Case> cases = {
        {"shapes and a sprite", {}, true},
        {"a morph shape",
         [](SwfWriter& w, int) {
             ShapeBuilder a, b;
             a.rect({0, 0, 100, 100}, a.addFill(solidFill(Qt::red)));
             b.rect({0, 0, 400, 200}, b.addFill(solidFill(Qt::blue)));
             PlaceOptions o;
             o.ratio = 30000;
             w.place(9, w.defineMorphShape(a, b), o);
         },
         true},
        {"a bitmap", [](SwfWriter& w, int) { w.place(9, w.defineBitsLossless(QImage(4, 4, QImage::Format_ARGB32))); }, true},
        {"a frame script",
         [](SwfWriter& w, int) {
             w.doAction({Action{Action::Play, 0, {}}});
         },
         false},
        {"a script in a sprite",
         [](SwfWriter& w, int shape) {
             TimelineWriter t;
             t.place(1, shape);
             t.doAction({Action{Action::Stop, 0, {}}});
             t.showFrame();
             w.place(9, w.defineSprite(t));
         },
         false},
        {"a button",
         [](SwfWriter& w, int shape) {
             ButtonRecordSpec r;
             r.states = 1 | 2 | 4 | 8;
             r.character = shape;
             w.place(9, w.defineButton2({r}));
         },
         false},
        {"a text field",
         [](SwfWriter& w, int) {
             EditTextSpec e;
             e.bounds = QRectF(0, 0, 800, 300);
             e.text = QStringLiteral("ciao");
             w.place(9, w.defineEditText(e));
         },
         false},
        {"clip events",
         [](SwfWriter& w, int shape) {
             BitWriter b;
             b.u8(0x80 | 0x02); // clip actions, character
             b.u16(9);
             b.u16(shape);
             b.u16(0); // clip actions: reserved, all events, end
             b.u32(0);
             b.u32(0);
             w.tag(26, b.data());
         },
         false},
    };
    for (const Case& c : cases) {
        auto m = Movie::parse(movieWithSprite(4, 3, c.extra));
        ASSERT_TRUE(m->isValid()) << c.name;
        EXPECT_EQ(m->drawnByFrameAlone(), c.alone) << c.name;
        Player p(m);
        EXPECT_EQ(p.pictureFrame(), c.alone ? 0 : -1) << c.name;
    }
    EXPECT_FALSE(Movie::parse(QByteArray("not a movie"))->drawnByFrameAlone());
}

TEST(SwfPictureFrame, FollowsPlaybackFromAFreshFirstFrameOnly)
{
    Player p(Movie::parse(movieWithSprite(5, 3)));
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        seen.push_back(p.pictureFrame());
        p.tick();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));

    // Stopped while its sprite turns on: the stage is no frame's picture.
    p.stop();
    p.tick();
    EXPECT_EQ(p.pictureFrame(), -1);
    p.play();
    p.tick();
    EXPECT_EQ(p.pictureFrame(), -1);
    // Until the loop starts it afresh.
    while (p.currentFrame() != 0)
        p.tick();
    EXPECT_EQ(p.pictureFrame(), 0);

    // A jump leaves the pass too; rewinding starts one.
    p.gotoFrame(3);
    EXPECT_EQ(p.pictureFrame(), -1);
    p.rewind();
    EXPECT_EQ(p.pictureFrame(), 0);
    p.play();
    p.tick();
    EXPECT_EQ(p.pictureFrame(), 1);

    // Played once without looping: stopped on its last frame, sprites going on.
    Player once(Movie::parse(movieWithSprite(3, 2)));
    once.setLoop(false);
    once.tick();
    once.tick();
    EXPECT_EQ(once.pictureFrame(), 2);
    once.tick();
    EXPECT_EQ(once.pictureFrame(), -1);
}

// What the cache relies on: while pictureFrame() names a frame, the stage
// draws exactly the picture it drew for that frame on the first pass.
TEST(SwfPictureFrame, TheSameFrameDrawsTheSamePictureOnEveryPass)
{
    struct Source {
        QString name;
        std::shared_ptr<const Movie> movie;
    };
    std::vector<Source> sources = {{QStringLiteral("fixture with a sprite"), Movie::parse(movieWithSprite(5, 3))}};
    const QDir pronti(test::assetsFolder() + QStringLiteral("/memorypronti/swf"));
    const QStringList shipped = pronti.entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(shipped.isEmpty()) << "no ready-made movies in " << pronti.path().toStdString();
    for (const QString& name : shipped)
        sources.push_back({name, Movie::load(pronti.filePath(name))});
    for (const Source& s : sources) {
        ASSERT_TRUE(s.movie->drawnByFrameAlone()) << s.name.toStdString();
        Player p(s.movie);
        const int n = p.frameCount();
        std::vector<QImage> first;
        for (int i = 0; i < 3 * n; ++i) {
            const int f = p.pictureFrame();
            ASSERT_EQ(f, i % n) << s.name.toStdString();
            const QImage img = p.renderImage({147, 147});
            if (i < n) {
                first.push_back(img);
            } else {
                ASSERT_EQ(img, first[std::size_t(f)]) << s.name.toStdString() << " frame " << f << " pass " << i / n;
            }
            p.tick();
        }
        // The frames differ, so the comparison can tell them apart.
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const QImage& i) { return i != first.front(); }))
            << s.name.toStdString();
    }
}
