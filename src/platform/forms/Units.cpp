/*
 * Converts between twips and pixels using the primary screen's logical dpi. It also reports the
 * screen size, which a test override can replace.
 */
#include "platform/forms/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace zv {

namespace {
QSize& screenOverride()
{
    static QSize s;
    return s;
}
} // namespace

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // Without a screen, or with a dpi of 0 or less, 15 twips per pixel is used. At 120 dpi the
    // result is 12.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int toPixels(double twips) { return int(std::lround(twips / twipsPerPixel())); }

double toTwips(int pixels) { return pixels * twipsPerPixel(); }

QSize screenPixels()
{
    // An empty size means there is no override.
    if (!screenOverride().isEmpty())
        return screenOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

double screenWidthTwips() { return toTwips(screenPixels().width()); }
double screenHeightTwips() { return toTwips(screenPixels().height()); }

void setScreenSizeOverride(QSize pixels) { screenOverride() = pixels; }
bool hasScreenSizeOverride() { return !screenOverride().isEmpty(); }

long long roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    long long r = (long long)floor;
    // Examples: 10.5 has floor 10 and diff 0.5, and 10 is even, so the result stays 10. -2.5 has
    // floor -3, which is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0)))
        ++r;
    return r;
}

} // namespace zv
