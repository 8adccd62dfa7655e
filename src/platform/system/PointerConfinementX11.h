#pragma once
// The X11 side of PointerConfinement, on a display connection given by the
// caller (the program's own, or a test's connection to a server of its own).
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

namespace zv::x11 {

class PointerGrab {
public:
    // `display` is an Xlib Display*; it must outlive this object.
    explicit PointerGrab(void* display);
    ~PointerGrab();
    PointerGrab(const PointerGrab&) = delete;
    PointerGrab& operator=(const PointerGrab&) = delete;

    // Grabs the pointer confined to `rect` (root pixels); false when the
    // server refused (another program holds a grab). `within`, when given,
    // is the program's window the rectangle belongs to.
    bool confine(const QRect& rect, unsigned long within = 0);
    void release();
    void warp(const QPoint& point);
    QPoint position() const;

    // Where the X server has the client area of `window` (its origin
    // translated to the root; device pixels); nullopt when the window is
    // unknown to the server.
    static std::optional<QRect> clientRect(void* display, unsigned long window);
    // The frame a window manager announces around `window`
    // (_NET_FRAME_EXTENTS); none without a window manager.
    static QMargins frameExtents(void* display, unsigned long window);

private:
    void* display_;
    unsigned long window_ = 0;
    unsigned long parent_ = 0;
    bool grabbed_ = false;
};

} // namespace zv::x11
