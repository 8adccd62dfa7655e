#include "platform/forms/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace zv {

namespace {

// The palette colour standing for system colour n.
QColor systemPaletteColor(int n)
{
    const QPalette pal = QGuiApplication::palette();
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    static const Role roles[] = {
        {QPalette::Active, QPalette::Button},          // 0 scroll bar
        {QPalette::Active, QPalette::Window},          // 1 desktop
        {QPalette::Active, QPalette::Highlight},       // 2 active title
        {QPalette::Inactive, QPalette::Mid},           // 3 inactive title
        {QPalette::Active, QPalette::Window},          // 4 menu
        {QPalette::Active, QPalette::Base},            // 5 window background
        {QPalette::Active, QPalette::Shadow},          // 6 window frame
        {QPalette::Active, QPalette::WindowText},      // 7 menu text
        {QPalette::Active, QPalette::Text},            // 8 window text
        {QPalette::Active, QPalette::HighlightedText}, // 9 title text
        {QPalette::Active, QPalette::Button},          // 10 active border
        {QPalette::Inactive, QPalette::Button},        // 11 inactive border
        {QPalette::Active, QPalette::Dark},            // 12 application workspace
        {QPalette::Active, QPalette::Highlight},       // 13 highlight
        {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
        {QPalette::Active, QPalette::Button},          // 15 button face
        {QPalette::Active, QPalette::Dark},            // 16 button shadow
        {QPalette::Disabled, QPalette::Text},          // 17 grey text
        {QPalette::Active, QPalette::ButtonText},      // 18 button text
        {QPalette::Inactive, QPalette::Text},          // 19 inactive title text
        {QPalette::Active, QPalette::Light},           // 20 button highlight
        {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
        {QPalette::Active, QPalette::Midlight},        // 22 3-D light
        {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
        {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
        {QPalette::Active, QPalette::Window},          // 25 (unused)
        {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
        {QPalette::Active, QPalette::Highlight},       // 27 active title gradient
        {QPalette::Inactive, QPalette::Mid},           // 28 inactive title gradient
        {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
        {QPalette::Active, QPalette::Window},          // 30 menu bar
    };
    if (n < 0 || n >= int(sizeof roles / sizeof roles[0]))
        return pal.color(QPalette::Active, QPalette::Window);
    return pal.color(roles[n].group, roles[n].role);
}

} // namespace

ColorRef normaliseColorRef(double stored)
{
    if (!std::isfinite(stored))
        return 0;
    const double r = std::nearbyint(stored);
    if (r < 0)
        return ColorRef(std::uint32_t(std::int32_t(std::max(r, -2147483648.0))));
    return ColorRef(std::uint32_t(std::min(r, 4294967295.0)));
}

QColor toQColor(double ref)
{
    const ColorRef c = normaliseColorRef(ref);
    if (c & 0x80000000u)
        return systemPaletteColor(int(c & 0xFFFFu));
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ColorRef fromQColor(const QColor& color)
{
    return ColorRef(color.red()) | (ColorRef(color.green()) << 8) | (ColorRef(color.blue()) << 16);
}

} // namespace zv
