/*
 * Asks the X server's current key map whether a key code is down, and answers false off X11 or
 * when there is no display.
 */
#include "platform/forms/KeyboardState.h"

#include <QGuiApplication>

#if defined(ZIRVANO_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#define ZV_KEYBOARD_X11 1
#endif

namespace zv {

bool keyHeldOnKeyboard(quint32 nativeScanCode)
{
#ifdef ZV_KEYBOARD_X11
    if (nativeScanCode == 0 || nativeScanCode > 255 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x ? x->display() : nullptr;
    if (!display)
        return false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    // The 32 bytes hold one bit per key code 0–255: code 38 is bit 6 of byte 4.
    return (static_cast<unsigned char>(keys[nativeScanCode / 8]) >> (nativeScanCode % 8)) & 1;
#else
    (void)nativeScanCode;
    return false;
#endif
}

} // namespace zv
