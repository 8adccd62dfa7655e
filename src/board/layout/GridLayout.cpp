#include "board/layout/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv::layout {

namespace {

// How the gap between places follows from the top margin.
enum class Gap {
    SameAsMargin, // Spazio = MargineSup
    HalfDown,     // Spazio = floor(MargineSup / 2)
    QuarterEven,  // Spazio = MargineSup / 4 to the nearest, halves to even
};

struct Shape {
    int tileCount;
    int columns;
    int rows;
    int heightDivisor;
    int widthDivisor; // 0: the side is not bounded by the width
    int marginDivisor;
    Gap gap;
};

constexpr Shape kShapes[] = {
    {4, 2, 2, 3, 0, 4, Gap::SameAsMargin},  {6, 3, 2, 3, 4, 4, Gap::SameAsMargin},   {8, 4, 2, 3, 5, 3, Gap::HalfDown},
    {12, 4, 3, 4, 5, 6, Gap::SameAsMargin}, {16, 4, 4, 5, 5, 10, Gap::SameAsMargin}, {18, 6, 3, 4, 7, 4, Gap::QuarterEven},
    {24, 6, 4, 5, 7, 4, Gap::QuarterEven},
};

const Shape* shapeOf(int tileCount)
{
    for (const Shape& s : kShapes)
        if (s.tileCount == tileCount)
            return &s;
    return nullptr;
}

// The window reports its size as a single-precision number. Sizes beyond
// 10^8 twips (millions of pixels) cannot come from a real window; they are
// held there so that every term below stays well inside 32 bits.
double windowSize(double twips)
{
    constexpr double kLimit = 1e8;
    if (!std::isfinite(twips))
        return 0;
    return static_cast<double>(static_cast<float>(std::clamp(twips, -kLimit, kLimit)));
}

// floor(x / d) of the whole quotient, toward minus infinity.
std::int64_t floorOfQuotient(double x, int d) { return static_cast<std::int64_t>(std::floor(x / d)); }

std::int64_t floorDiv(std::int64_t x, std::int64_t d)
{
    std::int64_t q = x / d;
    if ((x % d != 0) && ((x < 0) != (d < 0)))
        --q;
    return q;
}

// x / 4 to the nearest integer, a value halfway between two going to the
// even one.
std::int64_t quarterToEven(std::int64_t x)
{
    const std::int64_t q = floorDiv(x, std::int64_t{4});
    const std::int64_t r = x - 4 * q; // 0..3
    if (r < 2)
        return q;
    if (r > 2)
        return q + 1;
    return (q % 2 == 0) ? q : q + 1;
}

// The geometry is worked out in 64-bit integers. For every window whose
// values stay within 16 bits this gives exactly the 16-bit results; larger
// windows (big screens in twips) simply get the same formulas without
// overflow.
GridLayout compute(const Shape& s, double windowWidth, double windowHeight)
{
    const double width = windowSize(windowWidth);
    const double height = windowSize(windowHeight);

    std::int64_t lato = floorOfQuotient(height, s.heightDivisor);
    if (s.widthDivisor != 0) {
        const std::int64_t byWidth = floorOfQuotient(width, s.widthDivisor);
        if (byWidth < lato)
            lato = byWidth;
    }
    const std::int64_t margineSup = floorDiv(lato, std::int64_t{s.marginDivisor});
    std::int64_t spazio = margineSup;
    switch (s.gap) {
    case Gap::SameAsMargin:
        break;
    case Gap::HalfDown:
        spazio = floorDiv(margineSup, std::int64_t{2});
        break;
    case Gap::QuarterEven:
        spazio = quarterToEven(margineSup);
        break;
    }
    const std::int64_t gridWidth = s.columns * lato + (s.columns - 1) * spazio;
    const std::int64_t margineSx = static_cast<std::int64_t>(std::floor((width - static_cast<double>(gridWidth)) / 2));

    GridLayout g;
    g.tileCount = s.tileCount;
    g.Colonne = s.columns;
    g.rows = s.rows;
    g.Lato = static_cast<int>(lato);
    g.MargineSup = static_cast<int>(margineSup);
    g.MargineSx = static_cast<int>(margineSx);
    g.Spazio = static_cast<int>(spazio);
    g.places.reserve(s.tileCount);
    const std::int64_t step = lato + spazio;
    for (int k = 0; k < s.tileCount; ++k) {
        const std::int64_t top = margineSup + (k / s.columns) * step;
        const std::int64_t left = margineSx + (k % s.columns) * step;
        g.places.push_back({static_cast<int>(left), static_cast<int>(top), g.Lato, g.Lato});
    }
    return g;
}

GridLayout layoutOf(int tileCount, double windowWidth, double windowHeight)
{
    return compute(*shapeOf(tileCount), windowWidth, windowHeight);
}

} // namespace

bool hasLayout(int tileCount) { return shapeOf(tileCount) != nullptr; }

int columnsFor(int tileCount)
{
    const Shape* s = shapeOf(tileCount);
    return s ? s->columns : 0;
}

std::optional<GridLayout> layoutFor(int tileCount, double windowWidth, double windowHeight)
{
    const Shape* s = shapeOf(tileCount);
    if (!s)
        return std::nullopt;
    return compute(*s, windowWidth, windowHeight);
}

GridLayout Disponi4(double w, double h) { return layoutOf(4, w, h); }
GridLayout Disponi6(double w, double h) { return layoutOf(6, w, h); }
GridLayout Disponi8(double w, double h) { return layoutOf(8, w, h); }
GridLayout Disponi12(double w, double h) { return layoutOf(12, w, h); }
GridLayout Disponi16(double w, double h) { return layoutOf(16, w, h); }
GridLayout Disponi18(double w, double h) { return layoutOf(18, w, h); }
GridLayout Disponi24(double w, double h) { return layoutOf(24, w, h); }

std::vector<TileSize> tileSizes(const TileControls& controls, const GridLayout& grid)
{
    std::vector<TileSize> sizes;
    for (int pair = 0; pair < grid.tileCount / 2; ++pair) {
        for (const char* name : controls.first)
            sizes.push_back({name, pair, grid.Lato});
        for (const char* name : controls.second)
            sizes.push_back({name, pair, grid.Lato});
    }
    return sizes;
}

} // namespace zv::layout
