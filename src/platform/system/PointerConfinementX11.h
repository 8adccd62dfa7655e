#pragma once
// The X11 side of PointerConfinement, on a display connection given by the
// caller (the program's own, or a test's connection to a server of its own).
#include <QPoint>
#include <QRect>

namespace zv::x11 {

class PointerGrab {
public:
    // `display` is an Xlib Display*; it must outlive this object.
    explicit PointerGrab(void* display);
    ~PointerGrab();
    PointerGrab(const PointerGrab&) = delete;
    PointerGrab& operator=(const PointerGrab&) = delete;

    // Grabs the pointer confined to `rect`; false when the server refused
    // (another program holds a grab).
    bool confine(const QRect& rect);
    void release();
    void warp(const QPoint& point);
    QPoint position() const;

private:
    void* display_;
    unsigned long window_ = 0;
    bool grabbed_ = false;
};

} // namespace zv::x11
