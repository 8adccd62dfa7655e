#pragma once
// The game parameters that the menu and the names dialog hand to the boards,
// one copy for the whole run.
#include <QString>
#include <array>

namespace zv {

struct Partita {
    qint16 NumeroGiocatori = 1;           // players of the next game, 1 to 3
    std::array<QString, 3> NomiGiocatori; // the players' names, first player at 0
    QString FileMemoryScelto;             // full path of the chosen set file
    bool CambioUtenteAbilitato = false;   // the menu's player list may switch player
};

Partita& partita();
void resetPartita(); // tests

} // namespace zv
