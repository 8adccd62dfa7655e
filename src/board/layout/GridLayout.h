// Grid geometry of the game boards: where the places of 4 to 24 tiles stand
// in a board window, and which tile controls take the size of a place.
//
// Pure computation, no widgets: the board engine hands in the window's size
// and applies the result to its controls.
#pragma once

#include <optional>
#include <vector>

namespace zv::layout {

// A rectangle in twips, relative to the window's inner area.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipsRect&) const = default;
};

// The grid of one deal. Lato, MargineSup, MargineSx and Spazio are the board
// fields of the same names; places[k] is the square of place k (row
// k / Colonne, column k % Colonne), every one Lato × Lato.
struct GridLayout {
    int tileCount = 0;
    int Colonne = 0;
    int rows = 0;
    int Lato = 0;
    int MargineSup = 0;
    int MargineSx = 0;
    int Spazio = 0;
    std::vector<TwipsRect> places;

    // The square a tile takes, relative to its place: a tile has the size of
    // a place and lies exactly on it.
    TwipsRect tileRect() const { return {0, 0, Lato, Lato}; }
};

// True for the seven tile counts that have a layout: 4, 6, 8, 12, 16, 18, 24.
bool hasLayout(int tileCount);

// Column count of the grid of a tile count (2, 3, 4, 4, 4, 6, 6), 0 for a
// count without a layout.
int columnsFor(int tileCount);

// Lays out the grid of tileCount places for a board window whose outer size
// (frame, title and menu bar included, as the window's Width and Height
// give it) is windowWidth × windowHeight twips. The size is taken as a
// single-precision number, as the window reports it. Returns nothing for a
// count without a layout.
std::optional<GridLayout> layoutFor(int tileCount, double windowWidth, double windowHeight);

// The seven layouts by name, for the board's deal.
GridLayout Disponi4(double windowWidth, double windowHeight);
GridLayout Disponi6(double windowWidth, double windowHeight);
GridLayout Disponi8(double windowWidth, double windowHeight);
GridLayout Disponi12(double windowWidth, double windowHeight);
GridLayout Disponi16(double windowWidth, double windowHeight);
GridLayout Disponi18(double windowWidth, double windowHeight);
GridLayout Disponi24(double windowWidth, double windowHeight);

// The five boards, by the contents of a pair.
enum class BoardKind {
    SS,   // FormmemSS: Flash movie with Flash movie
    PS,   // FormmemPS: word with Flash movie
    GG,   // FormmemGG: GIF picture with GIF picture
    PG,   // FormmemPG: word with GIF picture
    GGCS, // FormmemGGCS: GIF pictures face up
};

// The control arrays that make up the two tiles of a pair on a board: the
// element of index i of each array belongs to pair i. A picture tile is two
// controls (the still picture first, then its animated player). Each board
// names its own (board::Variante).
struct TileControls {
    std::vector<const char*> first;
    std::vector<const char*> second;
};

// One tile control to be given a size: Width = Height = side.
struct TileSize {
    const char* control;
    int index;
    int side;

    bool operator==(const TileSize&) const = default;
};

// The sizes that a layout gives the tiles of a board: for each dealt pair
// i from 0 to tileCount / 2 − 1, in order, every control of its first tile
// and then of its second tile becomes Lato × Lato. Tiles of pairs that are
// not dealt are left out.
std::vector<TileSize> tileSizes(const TileControls& controls, const GridLayout& grid);

} // namespace zv::layout
