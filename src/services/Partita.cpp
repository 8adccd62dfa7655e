/*
 * One Partita for the run, created on first use; resetPartita restores its defaults.
 */
#include "services/Partita.h"

namespace zv {

Partita& partita()
{
    static Partita p;
    return p;
}

void resetPartita() { partita() = Partita{}; }

} // namespace zv
