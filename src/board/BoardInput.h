#pragma once
// Keyboard and scanning input of the boards: the steps of the cursor
// PostoCorrente over the covered places, the keys of each input mode, the
// automatic scanning step. The pick itself is the engine's pick(). The keys
// of each input mode are told at ModoInput; a key acts once, on release.
#include "board/BoardEngine.h"

#include <functional>

namespace zv::board {

// ---- Steps of the cursor (no window) -------------------------------------
// `coperto(k)`: place k is shown, so still in play. Places are 0 .. N - 1,
// row by row in `colonne` columns. With no covered place a step leaves the
// cursor where it was (a board on which nothing was dealt).

// Forward: the next covered place after `posto`, wrapping to 0; `posto`
// itself is examined last. A start of N - 1 (or -1) lands on the first
// covered place from 0.
int passoAvanti(int posto, int N, const std::function<bool(int)>& coperto);
// Backward: the previous covered place, wrapping from 0 to N - 1.
int passoIndietro(int posto, int N, const std::function<bool(int)>& coperto);
// A column up (verso -1) or down (+1), wrapping between the top and the
// bottom row. After five places in a row that are not covered, one more move
// in the column and then the forward step from there.
int passoColonna(int posto, int N, int colonne, int verso, const std::function<bool(int)>& coperto);

// ---- Keys ------------------------------------------------------------------

// Where a key arrived: the window's own handler (key preview) or the
// scanning picture that holds the focus.
enum class Sorgente { Finestra, PictureScansione };

// Whether that handler serves the mode on that board: SS and PS take every
// key on PictureScansione; GGCS on the window; GG and PG take the scanning
// keys on the window and the keyboard mode's on PictureScansione.
bool gestisce(Codice codice, Sorgente sorgente, ModoInput modo);

enum class Azione { Nessuna, Avanti, Indietro, Su, Giu, Scelta };
// What a key code does in a mode (Space 32, Enter 13, Left 37, Up 38,
// Right 39, Down 40); keys of other modes do nothing.
Azione azione(ModoInput modo, int KeyCode);

// The window side of the input: the highlight of a place cleared, and the
// restart setting.
class VistaInput {
public:
    virtual ~VistaInput() = default;
    // Place k back to the colour of a covered place (the frame stays).
    virtual void spegni(int k) = 0;
    virtual bool ripartiDallInizio() = 0;
};

class InputTavolo {
public:
    InputTavolo(BoardEngine& motore, VistaTavolo& vista, VistaInput& input);

    // A key released on `sorgente`; true when the key acted, so that its
    // handler clears the KeyCode.
    bool tasto(Sorgente sorgente, int KeyCode);
    // The automatic scanning step.
    void Timer1_Timer();

private:
    bool accettaTasti() const;
    bool qualchePostoCoperto() const;
    void sposta(Azione a);
    void scegli();
    std::function<bool(int)> coperto() const;

    BoardEngine& motore_;
    VistaTavolo& vista_;
    VistaInput& input_;
};

} // namespace zv::board
