// Twips and colour references.
#include "platform/forms/Color.h"
#include "platform/forms/Units.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <gtest/gtest.h>

using namespace zv;

// Twips per pixel is 1440 divided by the primary screen's logical DPI, so the test needs a
// QGuiApplication with a primary screen. At 96 dpi a pixel is 15 twips: 1506 twips is 100.4 pixels
// and rounds to 100, and 1509 twips is 100.6 pixels and rounds to 101.
TEST(Twips, FollowTheScreenDpi)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_DOUBLE_EQ(twipsPerPixel(), 1440.0 / dpi);
    const double tpp = twipsPerPixel();
    EXPECT_EQ(toPixels(100 * tpp), 100);
    EXPECT_EQ(toPixels(100 * tpp + tpp * 0.4), 100);
    EXPECT_EQ(toPixels(100 * tpp + tpp * 0.6), 101);
    EXPECT_DOUBLE_EQ(toTwips(64), 64 * tpp);
}

TEST(Twips, ScreenSizeOverride)
{
    setScreenSizeOverride(QSize(1024, 768));
    EXPECT_DOUBLE_EQ(screenWidthTwips(), 1024 * twipsPerPixel());
    EXPECT_DOUBLE_EQ(screenHeightTwips(), 768 * twipsPerPixel());
    // An empty QSize clears the override, so screenPixels falls back to the primary screen's
    // geometry and later tests see the real size.
    setScreenSizeOverride(QSize());
    EXPECT_EQ(screenPixels(), QGuiApplication::primaryScreen()->geometry().size());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Only exact halves go to the even neighbour, negative ones too (-0.5 to 0, -1.5 to -2).
    // Anything off the half, such as 2.4999, rounds to the nearest whole number.
    const std::vector<std::pair<double, long long>> cases = {
        {10.5, 10}, {11.5, 12}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.6, -3}, {7, 7},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(ColorRefs, PlainReferencesAreBgr)
{
    struct Case {
        double ref;
        QColor colour;
    };
    // A plain reference keeps red in the low byte, green in the middle byte and blue in the high
    // byte. So 0x0080FF splits into red 0xFF, green 0x80 and blue 0x00.
    const std::vector<Case> cases = {
        {255, QColor(255, 0, 0)},        // red in the low byte
        {0xFF0000, QColor(0, 0, 255)},   // blue in the high byte
        {0x0080FF, QColor(255, 128, 0)}, // the program's orange
        {0xFFFFC0, QColor(192, 255, 255)},
        {0xE0E0E0, QColor(224, 224, 224)},
        {16777215.0, QColor(255, 255, 255)}, // stored as a double
        {255.4, QColor(255, 0, 0)},          // rounded to the nearest whole reference
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toQColor(c.ref), c.colour) << c.ref;
        // The round trip is compared with the normalised input, not the raw double, so 255.4 is
        // expected to come back from the QColor as 255.
        EXPECT_EQ(fromQColor(c.colour), normaliseColorRef(c.ref)) << c.ref;
    }
}

TEST(ColorRefs, SystemColoursTakeThePaletteRole)
{
    const QPalette pal = QGuiApplication::palette();
    // A reference with the top bit set picks a palette role by its low index instead of holding
    // RGB bytes, and the colour is read from the Active group.
    EXPECT_EQ(toQColor(0x80000008u), pal.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(toQColor(0x8000000Fu), pal.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(0x80000005u), pal.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(toQColor(0x80000012u), pal.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(toQColor(0x8000000Du), pal.color(QPalette::Active, QPalette::Highlight));
}

TEST(ColorRefs, NegativeAndDoubleFormsOfSystemColours)
{
    // The same system colour can arrive as a negative signed value or as a double above 2^31:
    // -2147483640 + 2^32 = 2147483656 = 0x80000008. NaN normalises to 0.
    EXPECT_EQ(normaliseColorRef(-2147483640.0), 0x80000008u);
    EXPECT_EQ(normaliseColorRef(2147483656.0), 0x80000008u);
    EXPECT_EQ(toQColor(-2147483640.0), toQColor(0x80000008u));
    EXPECT_EQ(normaliseColorRef(-2147483633.0), 0x8000000Fu);
    EXPECT_EQ(normaliseColorRef(std::nan("")), 0u);
}
