#include "platform/system/PointerConfinement.h"
#include "platform/system/PointerConfinementX11.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#ifdef ZIRVANO_HAVE_X11
#include <X11/Xlib.h>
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
        {{0, 0}, {200, 150}},      // top left corner of the screen: nearest corner of the frame
        {{639, 479}, {359, 249}},  // bottom right
        {{250, 10}, {250, 150}},   // straight above: the top edge
        {{300, 200}, {300, 200}},  // inside: where asked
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

#endif
