#include "services/Modulo1.h"

namespace zv {

Partita& partita()
{
    static Partita p;
    return p;
}

void resetPartita() { partita() = Partita{}; }

} // namespace zv
