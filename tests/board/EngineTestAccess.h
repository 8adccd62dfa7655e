#pragma once
// What the board tests set on an engine that no game reaches from where the
// test stands: the engine's state is its own, and only this seam writes it
// from outside.
#include "board/BoardEngine.h"

namespace zv::board {

struct EngineTestAccess {
    // Every pair counted as found: the game is over.
    static void finishGame(BoardEngine& motore) { motore.TessereTrovate = motore.tileCount(); }
    // The input of an earlier game still enabled, with no pair found.
    static void leaveInputEnabled(BoardEngine& motore)
    {
        motore.InputAbilitato = true;
        motore.TessereTrovate = 0;
    }
};

} // namespace zv::board
