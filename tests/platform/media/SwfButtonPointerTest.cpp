// A movie's button in a Flash control of a window, under real pointer
// events: its states are seen on the screen, and its actions move the movie.
#include "platform/forms/Form.h"
#include "platform/forms/PictureControls.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"
#include "platform/swf/SwfButtonMovie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::swf;
using namespace zv::swf::test;

namespace {

class FormFilmatoPulsante : public Form {
public:
    FormFilmatoPulsante() : Form("FormFilmatoPulsante") {}
    Design design() const override
    {
        return Design{
            flashMovie("ShockwaveFlash1").at(0, 0, 3000, 3000),
        }
            .client(4000, 4000);
    }
};

class SwfButtonPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installSwfFlashPlayer();
        form.show();
        QFile f(dir.filePath("pulsante.swf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(buttonMovie());
        f.close();
        form.control<FlashControl>("ShockwaveFlash1").setMovie(f.fileName());
        widget = qobject_cast<SwfPlayerWidget*>(form.ctl("ShockwaveFlash1").widget());
        ASSERT_NE(widget, nullptr);
        ASSERT_GT(widget->width(), 50);
    }
    void TearDown() override
    {
        form.unload();
        setFlashPlayerFactory(nullptr);
        // The player goes with the event loop; no later case's pointer may reach it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A point of the movie (pixels of its 100 x 100 stage) on the control.
    QPoint at(QPointF movie) const
    {
        const double s = std::min(widget->width(), widget->height()) / 100.0;
        const QPointF offset((widget->width() - 100 * s) / 2, (widget->height() - 100 * s) / 2);
        return (offset + movie * s).toPoint();
    }
    QRgb centre() const { return widget->grab().toImage().pixel(at({50, 50})); }

    QTemporaryDir dir;
    FormFilmatoPulsante form;
    SwfPlayerWidget* widget = nullptr;
};

} // namespace

TEST_F(SwfButtonPointerTest, TheButtonShowsItsStatesAndRunsItsActionsUnderThePointer)
{
    EXPECT_EQ(centre(), upColor);
    QTest::mouseMove(widget, at({23, 23})); // on the square, off its hit circle
    EXPECT_EQ(centre(), upColor);
    EXPECT_EQ(widget->currentFrame(), 0);

    QTest::mouseMove(widget, at({50, 50}));
    EXPECT_EQ(centre(), overColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::IdleToOverUp));

    QTest::mousePress(widget, Qt::LeftButton, {}, at({50, 50}));
    EXPECT_EQ(centre(), downColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OverUpToOverDown));

    QTest::mouseRelease(widget, Qt::LeftButton, {}, at({50, 50}));
    EXPECT_EQ(centre(), overColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OverDownToOverUp));

    QTest::mouseMove(widget, at({5, 5}));
    EXPECT_EQ(centre(), upColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OverUpToIdle));
}

TEST_F(SwfButtonPointerTest, APressDraggedOutShowsOverAndAReleaseThereLetsGo)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at({50, 50}));
    EXPECT_EQ(centre(), downColor);
    QTest::mouseMove(widget, at({5, 5}));
    EXPECT_EQ(centre(), overColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OverDownToOutDown));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at({5, 5}));
    EXPECT_EQ(centre(), upColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OutDownToIdle));
}

TEST_F(SwfButtonPointerTest, ThePointerLeavingTheControlLeavesTheButton)
{
    QTest::mouseMove(widget, at({50, 50}));
    ASSERT_EQ(centre(), overColor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    EXPECT_EQ(centre(), upColor);
    EXPECT_EQ(widget->currentFrame(), frameOf(ButtonChar::OverUpToIdle));
}

TEST_F(SwfButtonPointerTest, ThePointerIsAHandOverEveryEnabledButton)
{
    // The control's own pointer (a cross) is kept everywhere but over a
    // button the control takes the pointer for: there the hand, pressed or
    // not, whether the button has actions or none.
    struct Case {
        const char* name;
        bool actions;  // the button has actions
        QPointF point; // where the pointer stops, movie pixels
        bool enabled;  // the control, once the pointer is there
        bool hand;
    };
    for (const Case& c : {Case{"button with actions", true, {50, 50}, true, true},
                          {"button without actions", false, {50, 50}, true, true},
                          {"control disabled over the button", true, {50, 50}, false, false},
                          {"square off the hit circle", true, {23, 23}, true, false},
                          {"outside every button", false, {5, 5}, true, false}}) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(c.actions ? "pulsante.swf" : "muto.swf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ButtonMovieOptions o;
        o.actions = c.actions;
        f.write(buttonMovie(o));
        f.close();
        auto& ctl = form.control<FlashControl>("ShockwaveFlash1");
        ctl.setEnabled(true);
        ctl.setMovie(f.fileName());
        ctl.setMousePointer(2);
        const Qt::CursorShape own = widget->cursor().shape();
        ASSERT_NE(own, Qt::PointingHandCursor);

        QTest::mouseMove(widget, at({5, 5}));
        QTest::mouseMove(widget, at(c.point));
        ctl.setEnabled(c.enabled);
        const Qt::CursorShape want = c.hand ? Qt::PointingHandCursor : own;
        EXPECT_EQ(widget->cursor().shape(), want);
        QTest::mousePress(widget, Qt::LeftButton, {}, at(c.point));
        EXPECT_EQ(widget->cursor().shape(), want) << "pressed";
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at(c.point));
        EXPECT_EQ(widget->cursor().shape(), want) << "released";
        if (!c.enabled) {
            // Enabled again with the pointer at rest over the button.
            ctl.setEnabled(true);
            EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor) << "enabled again";
        }

        // Away from the button, and out of the control: the own pointer.
        QTest::mouseMove(widget, at({5, 5}));
        EXPECT_EQ(widget->cursor().shape(), own) << "moved away";
        QTest::mouseMove(widget, at({50, 50}));
        QTest::mouseMove(widget, QPoint(widget->width() + 20, 10)); // beside the control
        EXPECT_EQ(widget->cursor().shape(), own) << "left the control";
    }
}

TEST_F(SwfButtonPointerTest, ANewMovieTakesTheHandAway)
{
    QTest::mouseMove(widget, at({5, 5}));
    QTest::mouseMove(widget, at({50, 50}));
    ASSERT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    QFile f(dir.filePath("vuoto.swf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    SwfWriter w(QSizeF(100, 100), 10);
    w.showFrame();
    f.write(w.finish());
    f.close();
    form.control<FlashControl>("ShockwaveFlash1").setMovie(f.fileName());
    EXPECT_NE(widget->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SwfButtonPointerTest, AKeyReachesTheButtonsOnlyWhenTheControlHasTheFocus)
{
    // A button whose actions go to frame 3 on Enter and to frame 4 on "a".
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    ShapeBuilder s;
    s.rect(QRectF(400, 400, 1200, 1200), s.addFill(solidFill(Qt::red)));
    const int square = w.defineShape(s);
    const int button = w.defineButton2({{1, square, 1, {}, {}, {}, {}}, {8, square, 1, {}, {}, {}, {}}},
                                       {{std::uint16_t(13 << 9), {Action{Action::GotoFrame, 3, {}}}},
                                        {std::uint16_t('a' << 9), {Action{Action::GotoFrame, 4, {}}}}});
    w.place(1, button);
    w.doAction({Action{Action::Stop, 0, {}}});
    for (int f = 0; f < 6; ++f)
        w.showFrame();
    QFile f(dir.filePath("tasti.swf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.finish());
    f.close();
    form.control<FlashControl>("ShockwaveFlash1").setMovie(f.fileName());
    ASSERT_EQ(widget->currentFrame(), 0);

    widget->clearFocus();
    QTest::keyClick(form.window(), Qt::Key_Return);
    EXPECT_EQ(widget->currentFrame(), 0); // the keys belong to the window

    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_B);
    EXPECT_EQ(widget->currentFrame(), 0); // no action for this key
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(widget->currentFrame(), 3);
    QTest::keyClick(widget, Qt::Key_A);
    EXPECT_EQ(widget->currentFrame(), 4);
}
