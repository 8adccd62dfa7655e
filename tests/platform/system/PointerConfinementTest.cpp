#include "platform/system/PointerConfinement.h"
#include "platform/system/PointerConfinementX11.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#ifdef ZIRVANO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#endif
#ifdef ZIRVANO_HAVE_XFIXES
#include <X11/extensions/Xfixes.h>
#endif

using zv::PointerConfinement;

TEST(PointerConfinement, ConfineReplaceAndRelease)
{
    zv::SbloccaMouse();
    EXPECT_FALSE(PointerConfinement::current().has_value());
    PointerConfinement::confineTo(QRect(10, 20, 300, 200));
    ASSERT_TRUE(PointerConfinement::current().has_value());
    EXPECT_EQ(*PointerConfinement::current(), QRect(10, 20, 300, 200));
    PointerConfinement::confineTo(QRect(0, 0, 50, 50));
    EXPECT_EQ(*PointerConfinement::current(), QRect(0, 0, 50, 50));
    zv::SbloccaMouse();
    EXPECT_FALSE(PointerConfinement::current().has_value());
    zv::SbloccaMouse(); // releasing twice is harmless
    EXPECT_FALSE(PointerConfinement::current().has_value());
}

// A window that closes lets go of its own hold only: the hold of a control
// of another window stays until that window lets it go.
TEST(PointerConfinement, AWindowReleasesOnlyItsOwnHold)
{
    QWidget menu, board;
    menu.setGeometry(0, 0, 200, 100);
    board.setGeometry(0, 0, 400, 300);
    QWidget question(&board);
    question.setGeometry(50, 40, 120, 60);
    menu.show();
    board.show();

    PointerConfinement::confineTo(&question);
    ASSERT_TRUE(PointerConfinement::current().has_value());
    PointerConfinement::releaseWithin(&menu);
    EXPECT_TRUE(PointerConfinement::current().has_value()) << "the menu let go of the board's hold";
    PointerConfinement::releaseWithin(&board);
    EXPECT_FALSE(PointerConfinement::current().has_value()) << "the board kept its own control's hold";

    // A window holding the pointer itself.
    PointerConfinement::confineTo(&menu);
    PointerConfinement::releaseWithin(&board);
    EXPECT_TRUE(PointerConfinement::current().has_value());
    PointerConfinement::releaseWithin(&menu);
    EXPECT_FALSE(PointerConfinement::current().has_value());

    // A hold whose widget is gone, or a bare rectangle, is let go by any.
    {
        QWidget gone(&board);
        PointerConfinement::confineTo(&gone);
    }
    PointerConfinement::releaseWithin(&menu);
    EXPECT_FALSE(PointerConfinement::current().has_value());
    PointerConfinement::confineTo(QRect(0, 0, 50, 50));
    PointerConfinement::releaseWithin(&menu);
    EXPECT_FALSE(PointerConfinement::current().has_value());
    PointerConfinement::releaseWithin(&menu); // nothing held: harmless
    EXPECT_FALSE(PointerConfinement::current().has_value());
}

TEST(PointerConfinement, ScreenRectOfAControl)
{
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    QWidget child(&window);
    child.setGeometry(30, 40, 120, 60);
    window.show();
    const QRect r = PointerConfinement::screenRectOf(&child);
    EXPECT_EQ(r.size(), QSize(120, 60));
    EXPECT_EQ(r.topLeft(), window.mapToGlobal(QPoint(30, 40)));
    EXPECT_EQ(PointerConfinement::screenRectOf(&window), window.frameGeometry());
    EXPECT_EQ(PointerConfinement::screenRectOf(nullptr), QRect());
}

#ifdef ZIRVANO_HAVE_X11

namespace {

// An X server of the test's own, so the grab is tried for real.
class OwnXServer {
public:
    OwnXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        process_.start(xvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        if (!process_.waitForStarted(10000))
            return;
        // The server writes its display number once it accepts connections.
        QByteArray line;
        while (!line.contains('\n') && process_.waitForReadyRead(20000))
            line += process_.readAllStandardOutput();
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (!ok)
            return;
        display_ = XOpenDisplay(QByteArray(":" + QByteArray::number(number)).constData());
    }
    ~OwnXServer()
    {
        if (display_)
            XCloseDisplay(display_);
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Display* display() const { return display_; }

private:
    QProcess process_;
    Display* display_ = nullptr;
};

} // namespace

TEST(PointerConfinementX11, PointerCannotLeaveUntilReleased)
{
    OwnXServer server;
    if (!server.display())
        GTEST_SKIP() << "no Xvfb to run an X server";
    zv::x11::PointerGrab grab(server.display());
    const QRect frame(200, 150, 160, 100);
    ASSERT_TRUE(grab.confine(frame));
    EXPECT_TRUE(frame.contains(grab.position())) << "the grab brings the pointer inside";

    struct Case {
        QPoint target;
        QPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {200, 150}},     // top left corner of the screen: nearest corner of the frame
        {{639, 479}, {359, 249}}, // bottom right
        {{250, 10}, {250, 150}},  // straight above: the top edge
        {{300, 200}, {300, 200}}, // inside: where asked
    };
    for (const Case& c : cases) {
        grab.warp(c.target);
        EXPECT_EQ(grab.position(), c.expected) << c.target.x() << "," << c.target.y();
    }

    // A new rectangle replaces the old one.
    const QRect other(10, 10, 50, 50);
    ASSERT_TRUE(grab.confine(other));
    grab.warp({500, 400});
    EXPECT_EQ(grab.position(), QPoint(59, 59));

    grab.release();
    grab.warp({600, 400});
    EXPECT_EQ(grab.position(), QPoint(600, 400)) << "released: the whole screen is reachable";
}

TEST(PointerConfinementX11, DestroyingTheGrabReleasesIt)
{
    OwnXServer server;
    if (!server.display())
        GTEST_SKIP() << "no Xvfb to run an X server";
    {
        zv::x11::PointerGrab grab(server.display());
        ASSERT_TRUE(grab.confine(QRect(100, 100, 40, 40)));
    }
    zv::x11::PointerGrab probe(server.display());
    probe.warp({5, 5});
    EXPECT_EQ(probe.position(), QPoint(5, 5));
}

#ifdef ZIRVANO_HAVE_XFIXES

namespace {

// The size and hot spot of the pointer the server shows.
QRect shownPointer(Display* d)
{
    XFixesCursorImage* img = XFixesGetCursorImage(d);
    if (!img)
        return {};
    const QRect r(img->xhot, img->yhot, img->width, img->height);
    XFree(img);
    return r;
}

QRect pointerOfFont(Display* d, unsigned shape)
{
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Cursor c = XCreateFontCursor(d, shape);
    XDefineCursor(d, w, c);
    XMapWindow(d, w);
    XWarpPointer(d, 0, w, 0, 0, 0, 0, 0, 0);
    XSync(d, False);
    const QRect r = shownPointer(d);
    XDestroyWindow(d, w);
    XFreeCursor(d, c);
    XSync(d, False);
    return r;
}

} // namespace

// Held inside a rectangle, the pointer still shows the cursor of the window
// under it, as it does when free, never the root window's.
TEST(PointerConfinementX11, PointerKeepsTheLookOfTheWindowUnderIt)
{
    OwnXServer server;
    if (!server.display())
        GTEST_SKIP() << "no Xvfb to run an X server";
    Display* d = server.display();
    int event = 0, error = 0;
    if (!XFixesQueryExtension(d, &event, &error))
        GTEST_SKIP() << "the X server has no XFixes";
    // Two cursors of the server's font that differ from each other and from
    // the root's: a window's own, and one of a window beside it.
    const QRect hand = pointerOfFont(d, XC_hand2);
    const QRect watch = pointerOfFont(d, XC_watch);
    const QRect root = shownPointer(d);
    ASSERT_NE(hand, watch);
    ASSERT_NE(hand, root);

    const Window left = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 200, 200, 0, 0, 0);
    const Window right = XCreateSimpleWindow(d, DefaultRootWindow(d), 300, 100, 200, 200, 0, 0, 0);
    const Cursor handCursor = XCreateFontCursor(d, XC_hand2);
    const Cursor watchCursor = XCreateFontCursor(d, XC_watch);
    XDefineCursor(d, left, handCursor);
    XDefineCursor(d, right, watchCursor);
    XMapWindow(d, left);
    XMapWindow(d, right);
    XSync(d, False);

    zv::x11::PointerGrab grab(d);
    // A rectangle over both windows.
    ASSERT_TRUE(grab.confine(QRect(200, 150, 200, 100)));
    grab.warp({250, 200});
    XSync(d, False);
    EXPECT_EQ(shownPointer(d), hand) << "over the left window";
    grab.warp({350, 200});
    XSync(d, False);
    EXPECT_EQ(shownPointer(d), watch) << "over the right window";
    // A window that changes its cursor while the pointer is held over it.
    XDefineCursor(d, right, handCursor);
    XSync(d, False);
    EXPECT_EQ(shownPointer(d), hand) << "after the right window's cursor changed";

    grab.release();
    XFreeCursor(d, handCursor);
    XFreeCursor(d, watchCursor);
    XDestroyWindow(d, left);
    XDestroyWindow(d, right);
}

#endif

#endif

#ifdef ZIRVANO_HAVE_X11

// Where a window is drawn is asked of the X server: its client area
// translated to the root through the frame a window manager put it in, and
// the frame's extents that the window manager announces on it.
TEST(PointerConfinementX11, ClientRectAndFrameFromTheServer)
{
    OwnXServer server;
    if (!server.display())
        GTEST_SKIP() << "no Xvfb to run an X server";
    Display* d = server.display();
    const Window root = DefaultRootWindow(d);
    // A frame at 100,50 holding the client 6 px in and 27 px down, as a
    // window manager reparents a window.
    const Window frame = XCreateSimpleWindow(d, root, 100, 50, 312, 233, 0, 0, 0);
    const Window client = XCreateSimpleWindow(d, frame, 6, 27, 300, 200, 0, 0, 0);
    XMapWindow(d, client);
    XMapWindow(d, frame);
    XSync(d, False);

    EXPECT_EQ(zv::x11::PointerGrab::clientRect(d, client), QRect(106, 77, 300, 200));
    EXPECT_EQ(zv::x11::PointerGrab::frameExtents(d, client), QMargins()) << "no window manager, no frame";

    const long extents[4] = {6, 6, 27, 6}; // left, right, top, bottom
    XChangeProperty(d, client, XInternAtom(d, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XSync(d, False);
    EXPECT_EQ(zv::x11::PointerGrab::frameExtents(d, client), QMargins(6, 27, 6, 6));
    EXPECT_EQ(zv::x11::PointerGrab::clientRect(d, client)->marginsAdded(zv::x11::PointerGrab::frameExtents(d, client)),
              QRect(100, 50, 312, 233));

    // The frame moves: asked again, the client follows.
    XMoveWindow(d, frame, 300, 200);
    XSync(d, False);
    EXPECT_EQ(zv::x11::PointerGrab::clientRect(d, client), QRect(306, 227, 300, 200));

    // A window the server does not know.
    XDestroyWindow(d, frame);
    XSync(d, False);
    int (*old)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_FALSE(zv::x11::PointerGrab::clientRect(d, client).has_value());
    XSync(d, False);
    XSetErrorHandler(old);
}

#endif
