// The keyboard and scanning input of a board window: its key handlers and
// timers hand over to the board's InputTavolo.
#include "board/Formmem.h"

#include "services/ProfiloUtente.h"

namespace zv {

void Formmem::registraInput()
{
    onTimer("Timer1", [this] { Timer1_Timer(); });
    // A board without the scanning picture has no focus timer either.
    if (!motore.var().scansione.presente)
        return;
    onKeyUp("PictureScansione", [this](int& KeyCode, int Shift) { PictureScansione_KeyUp(KeyCode, Shift); });
    onTimer("Timer2", [this] { Timer2_Timer(); });
}

// The window sees every key first (key preview); the shift state plays no
// part. A key pressed while the exit confirmation holds the keyboard is the
// confirmation's: its release, wherever the focus is by then (an answer
// hides the confirmation), moves or picks nothing on the board.
void Formmem::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (uscita_.holdsKeyboard())
        tastoUscita_ = KeyCode;
}

void Formmem::Form_KeyUp(int& KeyCode, int Shift)
{
    (void)Shift;
    if (tastoUscita_ != 0 && KeyCode == tastoUscita_) {
        tastoUscita_ = 0;
        KeyCode = 0;
        return;
    }
    if (input.tasto(board::Sorgente::Finestra, KeyCode))
        KeyCode = 0;
}

void Formmem::PictureScansione_KeyUp(int& KeyCode, int Shift)
{
    (void)Shift;
    if (input.tasto(board::Sorgente::PictureScansione, KeyCode))
        KeyCode = 0;
}

// Keeps the keys coming to the board: the focus goes back to the scanning
// picture. A board that cannot take the focus (behind a modal window) lets
// the tick pass, and so does a board whose exit confirmation is shown: its
// keys are the confirmation's until it is answered.
void Formmem::Timer2_Timer()
{
    if (!isLoaded())
        return;
    if (uscita_.shown())
        return;
    if (PictureScansione_)
        PictureScansione_->setFocus();
}

void Formmem::spegni(int k)
{
    if (k >= 0 && k < board::kPosti)
        FramePosto_[k].setBackColor(profilo().ColoreTessere);
}

bool Formmem::ripartiDallInizio() { return profilo().RipartiDallInizio; }

} // namespace zv
