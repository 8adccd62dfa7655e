/*
 * Tests the grid layout, which turns a tile count and a window size in twips into equal square
 * places laid out row by row. The layout is described by a side Lato, a top margin MargineSup, a
 * gap Spazio, a left margin MargineSx and a column count Colonne. The tests compare layoutFor with
 * a worked table for a 1024 × 768 screen and with the named Disponi functions. They also cover its
 * rounding rules, counts that have no layout, and screens too large for 16 bits. Finally,
 * tileSizes is checked to give each control of each dealt pair the place side.
 */
#include "board/layout/GridLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace zv::layout;

namespace {

// The seven tile counts that have a layout; columnsFor gives them 2, 3, 4, 4, 4, 6 and 6 columns
// in this order.
constexpr int kAllCounts[] = {4, 6, 8, 12, 16, 18, 24};

// One row of the reference table for a 1024 × 768 pixel screen at 15 twips
// per pixel (15360 × 11520 twips).
struct Reference {
    int tiles;
    int lato, margineSup, spazio, margineSx;
    // The top of each row, indexed by k / columns; its size is the expected row count.
    std::vector<int> rowTops;
    // The left of each column, indexed by k % columns; its size is the expected Colonne.
    std::vector<int> columnLefts;
    // The largest right and bottom edge over all places; for 4 tiles, 8160 + 3840 = 12000 and 5760
    // + 3840 = 9600.
    int rightEdge, bottomEdge;
};

// Worked row for 12 tiles: the grid is 4 × 2880 + 3 × 480 = 12960 wide, and (15360 − 12960) / 2
// gives MargineSx 1200. Each column then steps by 2880 + 480 = 3360: 1200, 4560, 7920, 11280.
const std::vector<Reference> kScreen1024x768 = {
    {4, 3840, 960, 960, 3360, {960, 5760}, {3360, 8160}, 12000, 9600},
    {6, 3840, 960, 960, 960, {960, 5760}, {960, 5760, 10560}, 14400, 9600},
    {8, 3072, 1024, 512, 768, {1024, 4608}, {768, 4352, 7936, 11520}, 14592, 7680},
    {12, 2880, 480, 480, 1200, {480, 3840, 7200}, {1200, 4560, 7920, 11280}, 14160, 10080},
    {16, 2304, 230, 230, 2727, {230, 2764, 5298, 7832}, {2727, 5261, 7795, 10329}, 12633, 10136},
    {18, 2194, 548, 137, 755, {548, 2879, 5210}, {755, 3086, 5417, 7748, 10079, 12410}, 14604, 7404},
    {24, 2194, 548, 137, 755, {548, 2879, 5210, 7541}, {755, 3086, 5417, 7748, 10079, 12410}, 14604, 9735},
};

class WorkedTable : public ::testing::TestWithParam<Reference> {};

} // namespace

TEST_P(WorkedTable, GivesTheReferenceGeometry)
{
    const Reference& ref = GetParam();
    // 15360 × 11520 twips is the reference screen of the table.
    const auto grid = layoutFor(ref.tiles, 15360, 11520);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->tileCount, ref.tiles);
    EXPECT_EQ(grid->Lato, ref.lato);
    EXPECT_EQ(grid->MargineSup, ref.margineSup);
    EXPECT_EQ(grid->Spazio, ref.spazio);
    EXPECT_EQ(grid->MargineSx, ref.margineSx);
    EXPECT_EQ(grid->Colonne, static_cast<int>(ref.columnLefts.size()));
    EXPECT_EQ(grid->rows, static_cast<int>(ref.rowTops.size()));

    ASSERT_EQ(grid->places.size(), static_cast<size_t>(ref.tiles));
    const int columns = grid->Colonne;
    int right = 0;
    int bottom = 0;
    for (int k = 0; k < ref.tiles; ++k) {
        const TwipsRect& p = grid->places[k];
        // k / columns picks the row and k % columns the column, so places fill a row before going
        // down.
        EXPECT_EQ(p.top, ref.rowTops[k / columns]) << "place " << k;
        EXPECT_EQ(p.left, ref.columnLefts[k % columns]) << "place " << k;
        EXPECT_EQ(p.width, ref.lato) << "place " << k;
        EXPECT_EQ(p.height, ref.lato) << "place " << k;
        right = std::max(right, p.left + p.width);
        bottom = std::max(bottom, p.top + p.height);
    }
    EXPECT_EQ(right, ref.rightEdge);
    EXPECT_EQ(bottom, ref.bottomEdge);
    // The first place sits exactly at the two margins.
    EXPECT_EQ(grid->places.front(), (TwipsRect{ref.margineSx, ref.margineSup, ref.lato, ref.lato}));
}

INSTANTIATE_TEST_SUITE_P(Screen1024x768, WorkedTable, ::testing::ValuesIn(kScreen1024x768),
                         [](const auto& info) { return "Tiles" + std::to_string(info.param.tiles); });

TEST(GridLayout, NamedLayoutsMatchLayoutFor)
{
    using Fn = GridLayout (*)(double, double);
    // Each named function is compared with layoutFor on the same 17000 × 9000 window.
    const std::pair<int, Fn> named[] = {{4, Disponi4},   {6, Disponi6},   {8, Disponi8},  {12, Disponi12},
                                        {16, Disponi16}, {18, Disponi18}, {24, Disponi24}};
    for (auto [count, fn] : named) {
        const GridLayout a = fn(17000, 9000);
        const GridLayout b = *layoutFor(count, 17000, 9000);
        EXPECT_EQ(a.tileCount, count);
        EXPECT_EQ(a.Lato, b.Lato) << count;
        EXPECT_EQ(a.MargineSx, b.MargineSx) << count;
        EXPECT_EQ(a.places, b.places) << count;
    }
}

TEST(GridLayout, TwentyFourPlacesFollowTheRowsOfSixOnTheReferenceScreen)
{
    const GridLayout g = Disponi24(15360, 11520);
    for (int k = 0; k < 24; ++k) {
        // 2331 is one step of the 24-tile grid: Lato 2194 plus Spazio 137.
        EXPECT_EQ(g.places[k].top, 548 + (k / 6) * 2331) << k;
        EXPECT_EQ(g.places[k].left, 755 + (k % 6) * 2331) << k;
    }
}

// Halves of the 18- and 24-tile gap go to the even neighbour; everything
// else is floored toward minus infinity.
struct EdgeCase {
    int tiles;
    double width, height;
    // The fields expected for the given window.
    int lato, margineSup, spazio, margineSx;
};

class RoundingEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RoundingEdges, FollowTheIntegerRules)
{
    const EdgeCase& c = GetParam();
    const GridLayout g = *layoutFor(c.tiles, c.width, c.height);
    EXPECT_EQ(g.Lato, c.lato);
    EXPECT_EQ(g.MargineSup, c.margineSup);
    EXPECT_EQ(g.Spazio, c.spazio);
    EXPECT_EQ(g.MargineSx, c.margineSx);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundingEdges,
                         ::testing::Values(
                             // 546 / 4 = 136.5 goes to the even 136; the width bound (2194) is larger.
                             EdgeCase{24, 15360, 10920, 2184, 546, 136, 788},
                             // 550 / 4 = 137.5 goes to the even 138.
                             EdgeCase{24, 15400, 11000, 2200, 550, 138, 755}, EdgeCase{18, 15400, 8800, 2200, 550, 138, 755},
                             // 549 / 4 = 137.25 and 551 / 4 = 137.75 go to the nearest.
                             EdgeCase{24, 20000, 10980, 2196, 549, 137, 3069}, EdgeCase{24, 20000, 11020, 2204, 551, 138, 3043},
                             // A window narrower than the 4-tile grid: -374.5 is floored to -375.
                             EdgeCase{4, 6001, 9000, 3000, 750, 750, -375},
                             // A fraction of a twip is floored with the whole quotient.
                             EdgeCase{4, 15360, 11519.9, 3839, 959, 959, 3361}, EdgeCase{8, 15360.5, 11520, 3072, 1024, 512, 768},
                             // 8 tiles: the gap is half the margin, rounded down (1023 / 2).
                             EdgeCase{8, 20000, 9207, 3069, 1023, 511, 3095},
                             // 4 tiles are never bounded by the width.
                             EdgeCase{4, 3000, 9000, 3000, 750, 750, -1875}),
                         [](const auto& info) {
                             // The index keeps names unique, since several cases share a tile
                             // count.
                             return "Case" + std::to_string(info.index) + "Tiles" + std::to_string(info.param.tiles);
                         });

TEST(GridLayout, NegativeLeftMarginPutsColumnsEitherSideOfTheWindow)
{
    // The second column starts 3375 − (−375) = 3750 further right, one Lato of 3000 plus one
    // Spazio of 750, so the window's left edge falls inside the first column.
    const GridLayout g = Disponi4(6001, 9000);
    EXPECT_EQ(g.places[0].left, -375);
    EXPECT_EQ(g.places[1].left, 3375);
    EXPECT_EQ(g.places[2].left, -375);
    EXPECT_EQ(g.places[3].left, 3375);
}

TEST(GridLayout, EveryCountIsARowMajorGridOfEqualSquares)
{
    const std::pair<double, double> windows[] = {{15360, 11520}, {19200, 16200}, {28800, 16200}, {12000, 14000}, {9600, 7200}};
    // Read in step with kAllCounts through the index i.
    const int expectedColumns[] = {2, 3, 4, 4, 4, 6, 6};
    int i = 0;
    for (int n : kAllCounts) {
        EXPECT_EQ(columnsFor(n), expectedColumns[i]);
        EXPECT_TRUE(hasLayout(n));
        for (auto [w, h] : windows) {
            const GridLayout g = *layoutFor(n, w, h);
            const int c = expectedColumns[i];
            ASSERT_EQ(g.Colonne, c);
            ASSERT_EQ(g.rows * c, n);
            ASSERT_EQ(g.places.size(), static_cast<size_t>(n));
            std::set<std::pair<int, int>> corners;
            for (int k = 0; k < n; ++k) {
                const TwipsRect& p = g.places[k];
                EXPECT_EQ(p.width, g.Lato);
                EXPECT_EQ(p.height, g.Lato);
                EXPECT_EQ(p.top, g.places[(k / c) * c].top) << "same row, same top";
                EXPECT_EQ(p.left, g.places[k % c].left) << "same column, same left";
                if (k % c != 0) {
                    // Neighbours in a row are one side plus one gap apart.
                    EXPECT_EQ(p.left - g.places[k - 1].left, g.Lato + g.Spazio);
                }
                if (k >= c) {
                    EXPECT_EQ(p.top - g.places[k - c].top, g.Lato + g.Spazio) << "place k - C lies above k";
                }
                corners.insert({p.left, p.top});
            }
            // Each place must have its own top-left corner.
            EXPECT_EQ(corners.size(), static_cast<size_t>(n)) << "no two places overlap";
            // Centred across: the margins left and right differ by at most a twip.
            const int gridWidth = c * g.Lato + (c - 1) * g.Spazio;
            const int rightMargin = static_cast<int>(w) - g.MargineSx - gridWidth;
            EXPECT_GE(rightMargin - g.MargineSx, 0);
            // The leftover width splits evenly, and an odd twip goes to the right margin. For 4
            // tiles on the reference screen the grid is 8640 wide, and both margins are 3360.
            EXPECT_LE(rightMargin - g.MargineSx, 1);
        }
        ++i;
    }
}

TEST(GridLayout, CountsWithoutALayoutGiveNone)
{
    // Negative, zero, odd and unsupported even counts all give no layout, no layout flag and zero
    // columns.
    for (int n : {-4, 0, 2, 5, 10, 14, 20, 26, 48}) {
        EXPECT_FALSE(layoutFor(n, 15360, 11520).has_value()) << n;
        EXPECT_FALSE(hasLayout(n)) << n;
        EXPECT_EQ(columnsFor(n), 0) << n;
    }
}

// Screens whose twips leave 16 bits are laid out by the same formulas in
// wider integers.
TEST(GridLayout, LargeScreensAreLaidOutWithoutOverflow)
{
    // 2560 × 1440 pixels: 6 × Lato + 5 × Spazio of 18 tiles is 34090.
    const GridLayout g = Disponi18(38400, 21600);
    EXPECT_EQ(g.Lato, 5400);
    EXPECT_EQ(g.MargineSup, 1350);
    EXPECT_EQ(g.Spazio, 338); // 337.5 to the even 338
    EXPECT_EQ(g.MargineSx, 2155);
    // 5738 is Lato 5400 plus Spazio 338. The last place of the third row and sixth column starts
    // at 2155 + 5 × 5738 = 30845, so its right edge is 36245.
    EXPECT_EQ(g.places[17].left, 2155 + 5 * 5738);
    EXPECT_EQ(g.places[17].top, 1350 + 2 * 5738);
    EXPECT_EQ(g.places[17].left + g.Lato, 36245);

    // 3840 × 2160 pixels: every count from 6 up leaves 16 bits; the grid
    // still lies inside the window and is centred across it.
    const double w = 57600, h = 32400;
    for (int n : kAllCounts) {
        const GridLayout big = *layoutFor(n, w, h);
        // The same counts on a quarter-size window, for comparison.
        const GridLayout small = *layoutFor(n, w / 4, h / 4);
        // Four times the window gives four times the side, give or take the floors.
        EXPECT_NEAR(big.Lato, 4 * small.Lato, 4) << n;
        EXPECT_GT(big.MargineSx, 0) << n;
        const TwipsRect& last = big.places.back();
        EXPECT_LE(last.left + last.width, w) << n;
        EXPECT_LT(last.top + last.height, h) << n;
        // Ensures that the right edge really exceeds the 16-bit range, so the case tests the wider
        // arithmetic.
        EXPECT_GT(last.left + last.width, 32767) << n;
    }
}

TEST(GridLayout, TileRectIsThePlaceSquare)
{
    const GridLayout g = Disponi16(15360, 11520);
    // The tile rectangle is the place square at the origin, 2304 twips for 16 tiles on the
    // reference screen.
    EXPECT_EQ(g.tileRect(), (TwipsRect{0, 0, 2304, 2304}));
}

struct KindControls {
    BoardKind kind;
    // The control names of the first tile of a pair.
    std::vector<std::string> first;
    // The control names of the second tile of a pair.
    std::vector<std::string> second;
};

TEST(TileSizes, EachBoardSizesTheControlsOfItsDealtPairs)
{
    const std::vector<KindControls> kinds = {
        {BoardKind::SS, {"ShockwaveFlash1"}, {"ShockwaveFlash2"}},
        {BoardKind::PS, {"FrameTessera1"}, {"ShockwaveFlash1"}},
        {BoardKind::GG, {"Image1", "TMaxAni1"}, {"Image2", "TMaxAni2"}},
        {BoardKind::PG, {"FrameTessera1"}, {"Image2", "TMaxAni1"}},
        {BoardKind::GGCS, {"Image1", "TMaxAni1"}, {"Image2", "TMaxAni2"}},
    };
    for (const KindControls& k : kinds) {
        for (int n : kAllCounts) {
            const GridLayout g = *layoutFor(n, 15360, 11520);
            TileControls controls;
            for (const std::string& c : k.first)
                controls.first.push_back(c.c_str());
            for (const std::string& c : k.second)
                controls.second.push_back(c.c_str());
            // tileSizes is expected to list, for each dealt pair in turn, the first tile's
            // controls and then the second's, each sized Lato; n tiles give n / 2 pairs.
            const std::vector<TileSize> sizes = tileSizes(controls, g);
            const size_t perPair = k.first.size() + k.second.size();
            ASSERT_EQ(sizes.size(), perPair * (n / 2)) << n;
            for (size_t j = 0; j < sizes.size(); ++j) {
                // Worked case: GG with 4 tiles has 4 controls per pair and 8 entries. Entry 5 is
                // slot 1 of pair 1, which is TMaxAni1 of the first tile.
                const size_t slot = j % perPair;
                const std::string& name = slot < k.first.size() ? k.first[slot] : k.second[slot - k.first.size()];
                EXPECT_STREQ(sizes[j].control, name.c_str());
                // j / perPair is the pair's index, counted from 0.
                EXPECT_EQ(sizes[j].index, static_cast<int>(j / perPair));
                EXPECT_EQ(sizes[j].side, g.Lato);
            }
        }
    }
}

TEST(TileSizes, ReferenceSidesOfFlashTiles)
{
    // One control per tile, so the entry count equals the tile count.
    const TileControls flash{{"ShockwaveFlash1"}, {"ShockwaveFlash2"}};
    const auto sixteen = tileSizes(flash, Disponi16(15360, 11520));
    const auto eighteen = tileSizes(flash, Disponi18(15360, 11520));
    ASSERT_EQ(sixteen.size(), 16u);
    ASSERT_EQ(eighteen.size(), 18u);
    for (const TileSize& t : sixteen)
        EXPECT_EQ(t.side, 2304);
    for (const TileSize& t : eighteen)
        EXPECT_EQ(t.side, 2194);
    // 4 tiles: pairs 0 and 1 only.
    const auto four = tileSizes(flash, Disponi4(15360, 11520));
    ASSERT_EQ(four.size(), 4u);
    // 4 tiles make two pairs, so the last entry belongs to pair 1.
    EXPECT_EQ(four.back().index, 1);
}
