#include "board/BoardInput.h"

#include <algorithm>

namespace zv::board {

namespace {

// Key codes.
constexpr int kSpazio = 32, kInvio = 13, kSinistra = 37, kSu = 38, kDestra = 39, kGiu = 40;

// Five places in a row not covered end the column search (a column holds at
// most four places).
constexpr int kMancateColonna = 5;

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
    int k = std::clamp(posto, -1, N);
    for (int passi = 0; passi < N + 1; ++passi) {
        k = avvolgi(k + delta, N);
        if (coperto(k))
            return k;
    }
    return posto;
}

} // namespace

int passoAvanti(int posto, int N, const std::function<bool(int)>& coperto)
{
    return cerca(posto, N, 1, coperto);
}

int passoIndietro(int posto, int N, const std::function<bool(int)>& coperto)
{
    return cerca(posto, N, -1, coperto);
}

int passoColonna(int posto, int N, int colonne, int verso, const std::function<bool(int)>& coperto)
{
    if (N <= 0 || colonne <= 0)
        return posto;
    const int delta = verso < 0 ? -colonne : colonne;
    int k = std::clamp(posto, 0, N - 1);
    for (int mancate = 0; mancate < kMancateColonna; ++mancate) {
        k = avvolgi(k + delta, N);
        if (coperto(k))
            return k;
    }
    k = avvolgi(k + delta, N);
    return passoAvanti(k, N, coperto);
}

bool gestisce(Codice codice, Sorgente sorgente, int modo)
{
    const bool tastiera = modo == kModoTastiera;
    switch (codice) {
    case Codice::SS:
    case Codice::PS:
        return sorgente == Sorgente::PictureScansione;
    case Codice::GGCS:
        return sorgente == Sorgente::Finestra;
    case Codice::GG:
    case Codice::PG:
        return sorgente == (tastiera ? Sorgente::PictureScansione : Sorgente::Finestra);
    }
    return false;
}

Azione azione(int modo, int KeyCode)
{
    switch (modo) {
    case kModoScansioneManuale:
        if (KeyCode == kSpazio)
            return Azione::Avanti;
        if (KeyCode == kInvio)
            return Azione::Scelta;
        return Azione::Nessuna;
    case kModoScansioneAutomatica:
        return KeyCode == kSpazio ? Azione::Scelta : Azione::Nessuna;
    case kModoTastiera:
        switch (KeyCode) {
        case kSinistra: return Azione::Indietro;
        case kDestra: return Azione::Avanti;
        case kSu: return Azione::Su;
        case kGiu: return Azione::Giu;
        case kInvio: return Azione::Scelta;
        default: return Azione::Nessuna;
        }
    default:
        return Azione::Nessuna;
    }
}

InputTavolo::InputTavolo(BoardEngine& motore, VistaTavolo& vista, VistaInput& input)
    : motore_(motore), vista_(vista), input_(input)
{
}

std::function<bool(int)> InputTavolo::coperto() const
{
    return [this](int k) { return k >= 0 && k < kPosti && motore_.posti[static_cast<std::size_t>(k)].Visible; };
}

bool InputTavolo::qualchePostoCoperto() const
{
    const int N = std::clamp(motore_.NumeroTessere(), 0, kPosti);
    for (int k = 0; k < N; ++k)
        if (motore_.posti[static_cast<std::size_t>(k)].Visible)
            return true;
    return false;
}

bool InputTavolo::accettaTasti() const
{
    // A board without a place in play (nothing dealt since it was opened
    // again) takes no key either.
    return !motore_.partitaFinita() && motore_.InputAbilitato && motore_.imp.ModalitaInput != kModoMouse
        && qualchePostoCoperto();
}

bool InputTavolo::tasto(Sorgente sorgente, int KeyCode)
{
    const int modo = motore_.imp.ModalitaInput;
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
    const int N = motore_.NumeroTessere();
    int& posto = motore_.PostoCorrente;
    input_.spegni(posto);
    switch (a) {
    case Azione::Avanti: motore_.ProssimoPiuUno(); break;
    case Azione::Indietro: posto = passoIndietro(posto, N, coperto()); break;
    case Azione::Su: posto = passoColonna(posto, N, motore_.Colonne, -1, coperto()); break;
    case Azione::Giu: posto = passoColonna(posto, N, motore_.Colonne, 1, coperto()); break;
    default: break;
    }
    vista_.evidenzia(posto);
}

void InputTavolo::scegli()
{
    const int modo = motore_.imp.ModalitaInput;
    // The pick may wait, and the board may be closed meanwhile: then nothing
    // follows. A new deal after the prize window does not stop the restart
    // rule, which then applies to the new game.
    const Sentinella guardia(motore_.epoca, false);
    motore_.FramePosto_Click(motore_.PostoCorrente);
    if (!guardia.valida() || modo == kModoTastiera)
        return;
    if (input_.ripartiDallInizio()) {
        motore_.PostoCorrente = motore_.NumeroTessere() - 1;
        vista_.coloraPosti();
    }
}

void InputTavolo::Timer1_Timer()
{
    if (motore_.partitaFinita() || motore_.imp.ModalitaInput != kModoScansioneAutomatica)
        return;
    input_.spegni(motore_.PostoCorrente);
    motore_.ProssimoPiuUno();
    vista_.evidenzia(motore_.PostoCorrente);
}

} // namespace zv::board
