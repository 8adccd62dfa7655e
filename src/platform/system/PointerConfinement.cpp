#include "platform/system/PointerConfinement.h"

#include "platform/system/PointerConfinementX11.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(ZIRVANO_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#define ZV_POINTER_X11 1
#endif

namespace zv {

namespace {

struct State {
    std::optional<QRect> rect;
    // Not destroyed with the other statics: by then the display connection
    // is gone, and the server has dropped the grab with it.
    x11::PointerGrab* grab = nullptr;
    bool hooked = false;
};

State& state()
{
    static State s;
    return s;
}

// The program's own X display, when it runs on X11.
void* programDisplay()
{
#ifdef ZV_POINTER_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x->display();
#endif
    return nullptr;
}

} // namespace

void PointerConfinement::confineTo(const QRect& screenRect)
{
    State& s = state();
    if (!s.hooked && QCoreApplication::instance()) {
        // Whatever way the program ends, the pointer is given back.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            release();
            State& st = state();
            delete st.grab;
            st.grab = nullptr;
        });
        s.hooked = true;
    }
    s.rect = screenRect;
    if (!s.grab) {
        if (void* display = programDisplay())
            s.grab = new x11::PointerGrab(display);
    }
    if (s.grab)
        s.grab->confine(screenRect);
}

void PointerConfinement::release()
{
    State& s = state();
    s.rect.reset();
    if (s.grab)
        s.grab->release();
}

void PointerConfinement::moveTo(const QPoint& screenPoint)
{
    State& s = state();
    if (s.grab)
        s.grab->warp(screenPoint);
    else
        QCursor::setPos(screenPoint);
}

std::optional<QRect> PointerConfinement::current()
{
    return state().rect;
}

QRect PointerConfinement::screenRectOf(const QWidget* widget)
{
    if (!widget)
        return {};
    QRect r = widget->isWindow() ? widget->frameGeometry()
                                 : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const qreal ratio = widget->devicePixelRatioF();
    if (ratio != 1.0)
        r = QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                  QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
    return r;
}

void SbloccaMouse()
{
    PointerConfinement::release();
}

namespace x11 {

#ifdef ZIRVANO_HAVE_X11

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
} // namespace

PointerGrab::PointerGrab(void* display) : display_(display) {}

PointerGrab::~PointerGrab()
{
    release();
}

bool PointerGrab::confine(const QRect& rect)
{
    Display* d = dpy(display_);
    if (!d || rect.isEmpty())
        return false;
    const Window root = DefaultRootWindow(d);
    if (!window_) {
        // An input-only window, ignored by the window manager and kept under
        // every other window: it only gives the grab its rectangle.
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        window_ = XCreateWindow(d, root, rect.x(), rect.y(), unsigned(rect.width()), unsigned(rect.height()), 0,
                                0, InputOnly, CopyFromParent, CWOverrideRedirect, &attrs);
        XMapWindow(d, window_);
    } else {
        if (grabbed_)
            XUngrabPointer(d, CurrentTime);
        XMoveResizeWindow(d, window_, rect.x(), rect.y(), unsigned(rect.width()), unsigned(rect.height()));
    }
    XLowerWindow(d, window_);
    XSync(d, False);
    // Events over the program's own windows still reach them as usual. The
    // grab is made on the root window with no cursor of its own: every
    // window is then inside the grab window, so the server goes on showing
    // the pointer of the window under it (the control's own pointer that the
    // program set there), as it does without a confinement. A grab on the
    // confining window itself would show that window's pointer, which is
    // the root's bare cursor, wherever the pointer stands.
    const int status = XGrabPointer(d, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                    GrabModeAsync, GrabModeAsync, window_, None, CurrentTime);
    grabbed_ = status == GrabSuccess;
    XFlush(d);
    return grabbed_;
}

void PointerGrab::release()
{
    Display* d = dpy(display_);
    if (!d)
        return;
    if (grabbed_)
        XUngrabPointer(d, CurrentTime);
    grabbed_ = false;
    if (window_) {
        XDestroyWindow(d, window_);
        window_ = 0;
    }
    XFlush(d);
}

void PointerGrab::warp(const QPoint& point)
{
    Display* d = dpy(display_);
    if (!d)
        return;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, point.x(), point.y());
    XFlush(d);
}

QPoint PointerGrab::position() const
{
    Display* d = dpy(display_);
    if (!d)
        return {};
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

#else

PointerGrab::PointerGrab(void* display) : display_(display) {}
PointerGrab::~PointerGrab() = default;
bool PointerGrab::confine(const QRect&) { return false; }
void PointerGrab::release() {}
void PointerGrab::warp(const QPoint&) {}
QPoint PointerGrab::position() const { return {}; }

#endif

} // namespace x11

} // namespace zv
