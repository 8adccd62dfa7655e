/*
 * Moves the board cursor over the covered places and turns released keys into actions. The free
 * functions passoAvanti, passoIndietro and passoColonna compute cursor steps without any window.
 * gestisce and azione decide whether a handler serves a key and what that key does.
 * InputTavolo::tasto filters a key through both: a pick goes to scegli and then to the engine's
 * pick, and a move goes to sposta, which clears the old highlight, moves the cursor and highlights
 * again. Timer1_Timer is the automatic scanning step.
 */
#include "board/BoardInput.h"

#include <algorithm>

namespace zv::board {

namespace {

// Key codes.
constexpr int kSpazio = 32, kInvio = 13, kSinistra = 37, kSu = 38, kDestra = 39, kGiu = 40;

// Five places in a row not covered end the column search (a column holds at
// most four places).
constexpr int kMancateColonna = 5;

// Wraps by one round only, which is enough for starts in -N .. 2N-1: with N=12, 12 becomes 0 and
// -1 becomes 11.
int avvolgi(int posto, int N)
{
    if (posto >= N)
        return posto - N;
    if (posto < 0)
        return posto + N;
    return posto;
}

// Steps of `delta` from `posto` until a covered place: at most one round.
int cerca(int posto, int N, int delta, const std::function<bool(int)>& coperto)
{
    if (N <= 0)
        return posto;
    // The start is clamped to -1 .. N, and N+1 steps make the start place itself the last one
    // examined. With N=4, start 3 and only place 1 covered, the search tries 0 and then returns 1.
    // With nothing covered, the start is returned unchanged.
    int k = std::clamp(posto, -1, N);
    for (int passi = 0; passi < N + 1; ++passi) {
        k = avvolgi(k + delta, N);
        if (coperto(k))
            return k;
    }
    return posto;
}

} // namespace

int passoAvanti(int posto, int N, const std::function<bool(int)>& coperto) { return cerca(posto, N, 1, coperto); }

int passoIndietro(int posto, int N, const std::function<bool(int)>& coperto) { return cerca(posto, N, -1, coperto); }

int passoColonna(int posto, int N, int colonne, int verso, const std::function<bool(int)>& coperto)
{
    if (N <= 0 || colonne <= 0)
        return posto;
    const int delta = verso < 0 ? -colonne : colonne;
    // With N=12, 4 columns, going down from 9 gives 13, which wraps to 1; going up from 1 gives
    // -3, which wraps to 9.
    int k = std::clamp(posto, 0, N - 1);
    for (int mancate = 0; mancate < kMancateColonna; ++mancate) {
        k = avvolgi(k + delta, N);
        if (coperto(k))
            return k;
    }
    // After five misses, one more move in the column and then a forward search from there, which
    // returns the start if nothing is covered.
    k = avvolgi(k + delta, N);
    return passoAvanti(k, N, coperto);
}

bool gestisce(Codice codice, Sorgente sorgente, ModoInput modo)
{
    const bool tastiera = modo == ModoInput::Tastiera;
    switch (variante(codice).tasti) {
    case TastiDa::Scansione:
        return sorgente == Sorgente::PictureScansione;
    case TastiDa::Finestra:
        return sorgente == Sorgente::Finestra;
    case TastiDa::ScansioneInTastiera:
        // In keyboard mode the scanning picture handles the keys; otherwise the window does.
        return sorgente == (tastiera ? Sorgente::PictureScansione : Sorgente::Finestra);
    }
    return false;
}

Azione azione(ModoInput modo, int KeyCode)
{
    switch (modo) {
    case ModoInput::ScansioneManuale:
        // In manual scanning Space steps and Enter picks; automatic scanning uses only Space, to
        // pick; the mouse mode maps no key.
        if (KeyCode == kSpazio)
            return Azione::Avanti;
        if (KeyCode == kInvio)
            return Azione::Scelta;
        return Azione::Nessuna;
    case ModoInput::ScansioneAutomatica:
        return KeyCode == kSpazio ? Azione::Scelta : Azione::Nessuna;
    case ModoInput::Tastiera:
        switch (KeyCode) {
        case kSinistra:
            return Azione::Indietro;
        case kDestra:
            return Azione::Avanti;
        case kSu:
            return Azione::Su;
        case kGiu:
            return Azione::Giu;
        case kInvio:
            return Azione::Scelta;
        default:
            return Azione::Nessuna;
        }
    case ModoInput::Mouse:
        return Azione::Nessuna;
    }
    return Azione::Nessuna;
}

InputTavolo::InputTavolo(BoardEngine& motore, VistaTavolo& vista, VistaInput& input)
    : motore_(motore), vista_(vista), input_(input)
{
}

std::function<bool(int)> InputTavolo::coperto() const
{
    // Indices out of range answer false, so place() is never called with them.
    return [this](int k) { return k >= 0 && k < kPosti && motore_.place(k).Visible; };
}

bool InputTavolo::qualchePostoCoperto() const
{
    // Only the first tileCount places are considered, clamped to kPosti.
    const int N = std::clamp(motore_.tileCount(), 0, kPosti);
    for (int k = 0; k < N; ++k)
        if (motore_.place(k).Visible)
            return true;
    return false;
}

bool InputTavolo::accettaTasti() const
{
    // A board without a place in play (nothing dealt since it was opened
    // again) takes no key either.
    return !motore_.gameOver() && motore_.takingInput() && motore_.inputMode() != ModoInput::Mouse && qualchePostoCoperto();
}

bool InputTavolo::tasto(Sorgente sorgente, int KeyCode)
{
    const ModoInput modo = motore_.inputMode();
    // A false return leaves the KeyCode to the handler, so a key this handler does not serve, or
    // any key while keys are refused, has no effect here.
    if (!gestisce(motore_.var().codice, sorgente, modo) || !accettaTasti())
        return false;
    const Azione a = azione(modo, KeyCode);
    if (a == Azione::Nessuna)
        return false;
    if (a == Azione::Scelta)
        scegli();
    else
        sposta(a);
    return true;
}

void InputTavolo::sposta(Azione a)
{
    const int N = motore_.tileCount();
    const int posto = motore_.cursor();
    // The old highlight is cleared before the cursor moves. Avanti uses the engine's own step, the
    // same one the scanning timer uses.
    input_.spegni(posto);
    switch (a) {
    case Azione::Avanti:
        motore_.stepCursor();
        break;
    case Azione::Indietro:
        motore_.moveCursor(passoIndietro(posto, N, coperto()));
        break;
    case Azione::Su:
        motore_.moveCursor(passoColonna(posto, N, motore_.columns(), -1, coperto()));
        break;
    case Azione::Giu:
        motore_.moveCursor(passoColonna(posto, N, motore_.columns(), 1, coperto()));
        break;
    default:
        break;
    }
    vista_.evidenzia(motore_.cursor());
}

void InputTavolo::scegli()
{
    const ModoInput modo = motore_.inputMode();
    // The pick may wait, and the board may be closed meanwhile: then nothing
    // follows. A new deal after the prize window does not stop the restart
    // rule, which then applies to the new game.
    const Sentinella guardia(motore_.epoch(), false);
    motore_.pick(motore_.cursor());
    // If the board was closed during the pick, nothing follows. Keyboard mode also skips this
    // step, since ControllaFine has already placed its cursor.
    if (!guardia.valida() || modo == ModoInput::Tastiera)
        return;
    if (input_.ripartiDallInizio()) {
        // Restarting puts the cursor on the last place, so the next step wraps to the first
        // covered place, and all places are recoloured.
        motore_.moveCursor(motore_.tileCount() - 1);
        vista_.coloraPosti();
    }
}

void InputTavolo::Timer1_Timer()
{
    // Timer ticks arriving after the game ends or outside automatic scanning do nothing.
    if (motore_.gameOver() || motore_.inputMode() != ModoInput::ScansioneAutomatica)
        return;
    input_.spegni(motore_.cursor());
    motore_.stepCursor();
    vista_.evidenzia(motore_.cursor());
}

} // namespace zv::board
