// Painting parts of controls now, straight into their window: what can be
// painted so is, in one pass, and shows on the screen without a paint event;
// what another widget stands over, or the focus ring paints over, or what is
// not on the screen, is left to the window's repaint pass and painted there.
#include "platform/forms/PaintNow.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zv;

namespace {

const QColor kWindow(255, 255, 255); // the window's own background
const QColor kOwnPaint(200, 0, 0);   // what the widget's paint event paints
const QColor kPaintedNow(0, 0, 200); // what the pass paints
const QColor kOver(0, 160, 0);       // a widget standing over it

// A widget that paints all of itself, and counts its paint events.
class Tile : public QWidget {
public:
    explicit Tile(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), kOwnPaint);
    }
};

QWidget* filled(QWidget* parent, QRect at, QColor colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(at);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

struct Row {
    const char* what;
    // Sets up the condition around the tile (at 20,20 60x60 in its window).
    std::function<void(QWidget& window, Tile& tile)> setUp;
    bool paintedNow;
};

class PaintNowTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(40, 40, 200, 160);
        window_->setAutoFillBackground(true);
        QPalette p = window_->palette();
        p.setColor(QPalette::Window, kWindow);
        window_->setPalette(p);
        tile_ = new Tile(window_.get());
        tile_->setGeometry(20, 20, 60, 60);
    }

    void showAndSettle()
    {
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }

    // What the window holds at `p` (its own coordinates), as the screen shows it.
    QColor onScreen(QPoint p)
    {
        return window_->screen()->grabWindow(window_->winId(), p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    static void paintBlue(QWidget& w, QPainter& p) { p.fillRect(w.rect(), kPaintedNow); }

    std::unique_ptr<QWidget> window_;
    Tile* tile_ = nullptr;
};

TEST_P(PaintNowTest, PaintsNowOnlyWhatNothingElsePaintsOver)
{
    const Row& row = GetParam();
    row.setUp(*window_, *tile_);
    showAndSettle();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const int paintsBefore = tile_->paints;
    const int nowBefore = partsPaintedNow(), leftBefore = partsLeftToRepaint();
    const QRect part(10, 10, 30, 30); // (30,30)-(59,59) in the window
    EXPECT_EQ(paintableNow({tile_, part}), row.paintedNow);
    paintNow({{tile_, part}}, paintBlue);
    if (row.paintedNow) {
        EXPECT_EQ(partsPaintedNow(), nowBefore + 1);
        EXPECT_EQ(partsLeftToRepaint(), leftBefore);
        // On the screen at once, within the part only, with no paint event.
        EXPECT_EQ(onScreen({35, 35}), kPaintedNow);
        EXPECT_EQ(onScreen({55, 55}), kPaintedNow);
        EXPECT_EQ(onScreen({25, 25}), kOwnPaint) << "painted outside the part";
        QCoreApplication::processEvents();
        EXPECT_EQ(tile_->paints, paintsBefore);
        EXPECT_EQ(onScreen({35, 35}), kPaintedNow);
    } else {
        EXPECT_EQ(partsPaintedNow(), nowBefore);
        EXPECT_EQ(partsLeftToRepaint(), leftBefore + 1);
        // Painted by the window's own pass instead, when it is shown.
        QTest::qWait(20);
        QCoreApplication::processEvents();
        if (tile_->isVisible() && tile_->updatesEnabled()) {
            EXPECT_GT(tile_->paints, paintsBefore) << "the part was not painted at all";
        }
        EXPECT_NE(onScreen({35, 35}), kPaintedNow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PaintNowTest,
    ::testing::Values(
        Row{"alone", [](QWidget&, Tile&) {}, true},
        Row{"under a widget shown over another part of the window",
            [](QWidget& w, Tile&) { filled(&w, QRect(120, 20, 40, 40), kOver); }, true},
        Row{"over a widget beneath it", [](QWidget& w, Tile& t) { filled(&w, QRect(0, 0, 50, 50), kOver)->stackUnder(&t); },
            true},
        Row{"under a hidden widget over it", [](QWidget& w, Tile&) { filled(&w, QRect(30, 30, 20, 20), kOver)->hide(); }, true},
        Row{"under a widget shown over it", [](QWidget& w, Tile&) { filled(&w, QRect(50, 50, 40, 40), kOver); }, false},
        Row{"with a child over the part", [](QWidget&, Tile& t) { filled(&t, QRect(20, 20, 10, 10), kOver); }, false},
        Row{"in a box under a widget over the box",
            [](QWidget& w, Tile& t) {
                QWidget* box = filled(&w, QRect(10, 10, 100, 100), kWindow);
                t.setParent(box);
                t.setGeometry(10, 10, 60, 60);
                filled(&w, QRect(45, 45, 10, 10), kOver);
            },
            false},
        Row{"not painting all of itself", [](QWidget&, Tile& t) { t.setAttribute(Qt::WA_OpaquePaintEvent, false); }, false},
        Row{"hidden", [](QWidget&, Tile& t) { t.hide(); }, false},
        Row{"with updates off", [](QWidget&, Tile& t) { t.setUpdatesEnabled(false); }, false}),
    [](const ::testing::TestParamInfo<Row>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A part that lies partly outside the widget's parent is painted only where
// the parent shows it.
TEST_F(PaintNowTest, APartIsCutToTheParentsThatShowIt)
{
    QWidget* box = filled(window_.get(), QRect(10, 10, 50, 50), kOver);
    tile_->setParent(box);
    tile_->setGeometry(20, 20, 60, 60); // (30,30)-(89,89) in the window, the box ends at 59
    showAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    QRect clip;
    ASSERT_TRUE(paintableNow({tile_, tile_->rect()}, &clip));
    EXPECT_EQ(clip, QRect(30, 30, 30, 30));
    paintNow({{tile_, tile_->rect()}}, paintBlue);
    EXPECT_EQ(onScreen({45, 45}), kPaintedNow);
    EXPECT_EQ(onScreen({70, 70}), kWindow) << "painted outside the box";
}

// The parts of two windows are painted each into its own window; a part
// left to the repaint pass does not hold the others back.
TEST_F(PaintNowTest, PartsOfSeveralWindowsAndPartsLeftGoTogether)
{
    auto other = std::make_unique<QWidget>();
    other->setGeometry(300, 40, 120, 120);
    auto* second = new Tile(other.get());
    second->setGeometry(10, 10, 50, 50);
    auto* covered = new Tile(window_.get());
    covered->setGeometry(100, 20, 60, 60);
    filled(window_.get(), QRect(110, 30, 20, 20), kOver);
    showAndSettle();
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    QCoreApplication::processEvents();
    const int coveredPaints = covered->paints;
    const int nowBefore = partsPaintedNow();
    paintNow({{tile_, tile_->rect()}, {covered, covered->rect()}, {second, second->rect()}}, paintBlue);
    EXPECT_EQ(partsPaintedNow(), nowBefore + 2);
    EXPECT_EQ(onScreen({50, 50}), kPaintedNow);
    EXPECT_EQ(other->screen()->grabWindow(other->winId(), 30, 30, 1, 1).toImage().pixelColor(0, 0), kPaintedNow);
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_GT(covered->paints, coveredPaints);
    EXPECT_EQ(onScreen({115, 35}), kOver) << "the widget over the covered tile was painted over";
    EXPECT_EQ(onScreen({150, 70}), kOwnPaint);
}

// The focused control has the ring painted over it by its paint events: it
// is left to them.
TEST(PaintNowFocus, TheControlWithTheFocusRingIsLeftToItsPaintEvents)
{
    class FormFuoco : public FormOf<FormFuoco> {
    public:
        FormFuoco() : FormOf("FormFuoco") {}
        Design design() const override
        {
            return Design{
                button("Command1").caption("uno").at(300, 300, 1500, 600),
                button("Command2").caption("due").at(300, 1200, 1500, 600),
            }
                .client(4000, 3000);
        }
    };
    FormFuoco f;
    f.show();
    QWidget* one = f.ctl("Command1").widget();
    QWidget* two = f.ctl("Command2").widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(one->window()));
    one->setAttribute(Qt::WA_OpaquePaintEvent);
    two->setAttribute(Qt::WA_OpaquePaintEvent);
    f.ctl("Command1").setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(one->hasFocus());
    EXPECT_FALSE(paintableNow({one, one->rect()}));
    EXPECT_TRUE(paintableNow({two, two->rect()}));
    f.ctl("Command2").setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paintableNow({one, one->rect()}));
    EXPECT_FALSE(paintableNow({two, two->rect()}));
    f.unload();
}

} // namespace

// The region of a pass covers just what its parts cover, made without a
// union for each part: tiles of a grid, parts of tiles with tops of their
// own, parts that overlap or touch, and empty ones; never in more
// rectangles than the union of the parts keeps.
TEST(PaintNowRegion, CoversJustWhatThePartsCover)
{
    auto grid = [](int w, int h) {
        std::vector<QRect> tiles;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col)
                tiles.emplace_back(10 + col * (w + 8), 20 + row * (h + 8), w, h);
        return tiles;
    };
    std::vector<QRect> parts; // a changed part of each tile, each of its own height
    for (const QRect& t : grid(150, 150))
        parts.push_back(t.adjusted(t.x() % 40, t.y() % 30, -(t.x() % 25), -(t.y() % 35)));
    const struct {
        const char* name;
        std::vector<QRect> rects;
    } cases[] = {
        {"none", {}},
        {"one", {QRect(3, 4, 5, 6)}},
        {"a grid of tiles", grid(150, 150)},
        {"a part of each tile", parts},
        {"side by side, touching", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}},
        {"one above the other, touching", {QRect(0, 0, 10, 10), QRect(0, 10, 10, 10)}},
        {"overlapping", {QRect(0, 0, 20, 20), QRect(10, 10, 20, 20), QRect(5, 5, 3, 3)}},
        {"one inside another", {QRect(0, 0, 50, 50), QRect(10, 10, 5, 5)}},
        {"with empty ones", {QRect(), QRect(4, 4, 0, 9), QRect(1, 2, 3, 4)}},
        {"apart, in any order", {QRect(100, 50, 7, 9), QRect(0, 0, 4, 4), QRect(50, 2, 10, 60)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRegion unionOf;
        for (const QRect& r : c.rects)
            unionOf += r;
        const QRegion region = regionOf(c.rects);
        EXPECT_TRUE((region ^ unionOf).isEmpty()) << "covers " << (region - unionOf).rectCount() << " rectangles too many, "
                                                  << (unionOf - region).rectCount() << " too few";
        EXPECT_LE(region.rectCount(), unionOf.rectCount());
        EXPECT_EQ(region.boundingRect(), unionOf.boundingRect());
    }
}
