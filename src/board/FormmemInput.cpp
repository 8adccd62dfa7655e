// The keyboard and scanning input of a board window: its key handlers and
// timers hand over to the board's InputTavolo.
#include "board/Formmem.h"

#include "services/ProfiloUtente.h"

namespace zv {

void Formmem::registraInput()
{
    onKeyUp("PictureScansione", [this](int& KeyCode, int Shift) { PictureScansione_KeyUp(KeyCode, Shift); });
    onTimer("Timer1", [this] { Timer1_Timer(); });
    onTimer("Timer2", [this] { Timer2_Timer(); });
}

// The window sees every key first (key preview); the shift state plays no
// part.
void Formmem::Form_KeyUp(int& KeyCode, int Shift)
{
    (void)Shift;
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
// the tick pass.
void Formmem::Timer2_Timer()
{
    if (Control* p = find(QStringLiteral("PictureScansione")))
        p->setFocus();
}

void Formmem::spegni(int k)
{
    if (k >= 0 && k < board::kPosti)
        ctl("FramePosto", k).setBackColor(profilo().ColoreTessere);
}

bool Formmem::ripartiDallInizio() { return profilo().RipartiDallInizio; }

} // namespace zv
