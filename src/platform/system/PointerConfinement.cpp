#include "platform/system/PointerConfinement.h"

#include "platform/system/PointerConfinementX11.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if defined(ZIRVANO_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#define ZV_POINTER_X11 1
#endif

#ifdef ZIRVANO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace zv {

namespace {

struct State {
    std::optional<QRect> rect;
    // The widget the confinement follows, and the timer that asks the
    // window system again where it is drawn.
    QPointer<const QWidget> followed;
    QTimer* follow = nullptr;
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

// The X window of a widget's window, 0 when the program is not on X11 or
// the window has none yet.
unsigned long nativeWindow(const QWidget* widget)
{
    if (!widget || !programDisplay())
        return 0;
    return static_cast<unsigned long>(widget->window()->internalWinId());
}

// A rectangle in Qt's pixels as the screen's (device) pixels.
QRect toDevice(const QRect& r, qreal ratio)
{
    if (ratio == 1.0)
        return r;
    return QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                 QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
}

void grabRect(const QRect& screenRect, unsigned long within = 0);

// Asks again where the followed widget is drawn and moves the confinement
// there when it has moved.
void followWidget()
{
    State& s = state();
    if (!s.rect || !s.followed)
        return;
    const QRect now = PointerConfinement::screenRectOf(s.followed);
    if (!now.isEmpty() && now != *s.rect)
        grabRect(now, nativeWindow(s.followed));
}

void grabRect(const QRect& screenRect, unsigned long within)
{
    State& s = state();
    if (!s.hooked && QCoreApplication::instance()) {
        // Whatever way the program ends, the pointer is given back.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            PointerConfinement::release();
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
        s.grab->confine(screenRect, within);
}

} // namespace

void PointerConfinement::confineTo(const QWidget* widget)
{
    State& s = state();
    s.followed = widget;
    grabRect(screenRectOf(widget), nativeWindow(widget));
    if (!s.follow && QCoreApplication::instance()) {
        // The window manager frames and places a window after it is mapped,
        // and may move it later, without Qt being told: the X server is
        // asked again a few times a second while the pointer is held.
        s.follow = new QTimer(QCoreApplication::instance());
        s.follow->setInterval(100);
        QObject::connect(s.follow, &QTimer::timeout, [] { followWidget(); });
    }
    if (s.follow && programDisplay())
        s.follow->start();
}

void PointerConfinement::confineTo(const QRect& screenRect)
{
    State& s = state();
    s.followed = nullptr;
    if (s.follow)
        s.follow->stop();
    grabRect(screenRect);
}

void PointerConfinement::release()
{
    State& s = state();
    s.rect.reset();
    s.followed = nullptr;
    if (s.follow)
        s.follow->stop();
    if (s.grab)
        s.grab->release();
}

void PointerConfinement::releaseWithin(const QWidget* window)
{
    State& s = state();
    if (!s.rect)
        return;
    const QWidget* held = s.followed;
    if (held && held != window && !(window && window->isAncestorOf(held)))
        return;
    release();
}

void PointerConfinement::moveTo(const QPoint& screenPoint)
{
    State& s = state();
    if (s.grab)
        s.grab->warp(screenPoint);
    else if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QCursor::setPos(screenPoint); // a Wayland client cannot place the pointer
}

std::optional<QRect> PointerConfinement::current() { return state().rect; }

QRect PointerConfinement::screenRectOf(const QWidget* widget)
{
    if (!widget)
        return {};
    const qreal ratio = widget->devicePixelRatioF();
    if (const unsigned long win = nativeWindow(widget)) {
        void* display = programDisplay();
        if (const std::optional<QRect> client = x11::PointerGrab::clientRect(display, win)) {
            // The X server's pixels are the screen's (device) pixels.
            if (widget->isWindow())
                return client->marginsAdded(x11::PointerGrab::frameExtents(display, win));
            const QRect inWindow = toDevice(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()), ratio);
            return inWindow.translated(client->topLeft());
        }
    }
    const QRect r = widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return toDevice(r, ratio);
}

QPoint PointerConfinement::drawnOffset(const QWidget* window)
{
    if (!window)
        return {};
    window = window->window();
    const unsigned long win = nativeWindow(window);
    if (!win)
        return {};
    const std::optional<QRect> client = x11::PointerGrab::clientRect(programDisplay(), win);
    if (!client)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    const QPoint drawn(qRound(client->x() / ratio), qRound(client->y() / ratio));
    return drawn - window->mapToGlobal(QPoint(0, 0));
}

void SbloccaMouse() { PointerConfinement::release(); }

namespace x11 {

#ifdef ZIRVANO_HAVE_X11

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
} // namespace

PointerGrab::PointerGrab(void* display) : display_(display) {}

PointerGrab::~PointerGrab() { release(); }

namespace {

// Whether the server is XWayland, an X server inside a Wayland compositor.
bool isXWayland(Display* d)
{
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(d, "XWAYLAND", &opcode, &event, &error);
}

// The ancestor of `window` that is a child of the root: the window manager's
// frame around it, or the window itself.
Window topLevelOf(Display* d, Window window)
{
    Window w = window;
    for (int depth = 0; w && depth < 16; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || !parent)
            return w;
        w = parent;
    }
    return 0;
}

} // namespace

bool PointerGrab::confine(const QRect& rect, unsigned long within)
{
    Display* d = dpy(display_);
    if (!d || rect.isEmpty())
        return false;
    const Window root = DefaultRootWindow(d);
    // Under XWayland the compositor holds the pointer on the surface of the
    // top-level window that holds the confining window, and on the one the
    // pointer was last over when the confining window belongs to none: the
    // names dialog's clicks went to the menu behind it. There the confining
    // window is made inside the top level of the window it stands for.
    Window parent = root;
    if (within && isXWayland(d))
        if (const Window top = topLevelOf(d, within))
            parent = top;
    QPoint at = rect.topLeft();
    if (parent != root) {
        Window child = 0;
        int px = 0, py = 0;
        XTranslateCoordinates(d, root, parent, rect.x(), rect.y(), &px, &py, &child);
        at = QPoint(px, py);
    }
    if (grabbed_)
        XUngrabPointer(d, CurrentTime);
    grabbed_ = false;
    if (window_ && parent_ != parent) {
        XDestroyWindow(d, window_);
        window_ = 0;
    }
    if (!window_) {
        // An input-only window, ignored by the window manager and kept under
        // every other window: it only gives the grab its rectangle.
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        window_ = XCreateWindow(d, parent, at.x(), at.y(), unsigned(rect.width()), unsigned(rect.height()), 0, 0, InputOnly,
                                CopyFromParent, CWOverrideRedirect, &attrs);
        parent_ = parent;
        XMapWindow(d, window_);
    } else {
        XMoveResizeWindow(d, window_, at.x(), at.y(), unsigned(rect.width()), unsigned(rect.height()));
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
    const int status = XGrabPointer(d, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                    GrabModeAsync, window_, None, CurrentTime);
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

std::optional<QRect> PointerGrab::clientRect(void* display, unsigned long window)
{
    Display* d = dpy(display);
    if (!d || !window)
        return std::nullopt;
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, window, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    Window child = 0;
    int rx = 0, ry = 0;
    if (!XTranslateCoordinates(d, window, root, 0, 0, &rx, &ry, &child))
        return std::nullopt;
    return QRect(rx, ry, int(width), int(height));
}

QMargins PointerGrab::frameExtents(void* display, unsigned long window)
{
    Display* d = dpy(display);
    if (!d || !window)
        return {};
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    QMargins m;
    if (XGetWindowProperty(d, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success && data
        && format == 32 && n == 4) {
        const auto* v = reinterpret_cast<const long*>(data);
        // left, right, top, bottom; a frame wider than a screen is no frame.
        auto side = [](long x) { return x >= 0 && x < 10000 ? int(x) : 0; };
        m = QMargins(side(v[0]), side(v[2]), side(v[1]), side(v[3]));
    }
    if (data)
        XFree(data);
    return m;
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
bool PointerGrab::confine(const QRect&, unsigned long) { return false; }
void PointerGrab::release() {}
void PointerGrab::warp(const QPoint&) {}
QPoint PointerGrab::position() const { return {}; }
std::optional<QRect> PointerGrab::clientRect(void*, unsigned long) { return std::nullopt; }
QMargins PointerGrab::frameExtents(void*, unsigned long) { return {}; }

#endif

} // namespace x11

} // namespace zv
