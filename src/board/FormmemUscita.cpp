// The exit confirmation of a board window: a frame drawn inside the board
// with a no choice (left) and a yes choice (right), each a grey button with a
// face of picture and caption lying over it (ExitConfirmation). The pointer
// is held inside the frame until an answer is given. Yes shows the main menu
// and closes the board, saving nothing; no hides the frame and the game goes
// on. The board's row says what it does with the focus timer around it.
#include "board/Formmem.h"

#include "platform/forms/Dispatch.h"
#include "services/Finestre.h"

namespace zv {

namespace {

// The pictures of the two choices and the custom pointer, in the program
// folder.
const QString kImmagineSi = QStringLiteral("uscitasi.png");
const QString kImmagineNo = QStringLiteral("uscitano.png");
const QString kCursore = QStringLiteral("cursore.png");

} // namespace

std::vector<ControlSpec> Formmem::progettoUscita(const board::Uscita& uscita)
{
    const QString arial = QStringLiteral("Arial");
    return {
        frame("FrameUscita").caption(QString()).at(0, 0, 8055, 4455).hidden(),
        button("CommandNo")
            .in("FrameUscita")
            .caption(QString())
            .at(240, 1320, 3615, 1935)
            .graphical()
            .mousePointer(vbCustom)
            .mouseIcon(kCursore),
        pictureBox("PictureNo").in("FrameUscita").at(360, 1560, 3375, 1575).borderStyle(0),
        image("ImageNo").in("PictureNo").at(0, 0, 1455, 1335).stretch().picture(kImmagineNo),
        label("LabelNo")
            .in("PictureNo")
            .caption(QStringLiteral("No"))
            .at(1320, uscita.topLabelNo, 2055, 1095)
            .font(arial, 9)
            .centred()
            .transparentBack(),
        button("CommandSi")
            .in("FrameUscita")
            .caption(QString())
            .at(4080, 1320, 3615, 1935)
            .graphical()
            .mousePointer(vbCustom)
            .mouseIcon(kCursore),
        pictureBox("PictureSi").in("FrameUscita").at(4200, 1560, 3375, 1575).borderStyle(0),
        image("ImageSi").in("PictureSi").at(0, 120, 1095, 1455).stretch().picture(kImmagineSi),
        label("LabelSi")
            .in("PictureSi")
            .caption(QStringLiteral("Sì"))
            .at(1320, 120, 2055, 1095)
            .font(arial, 9)
            .centred()
            .transparentBack(),
    };
}

void Formmem::mnuEsci_Click()
{
    const board::Uscita& u = motore.var().uscita;
    // Some boards keep their focus keeper off while the confirmation opens,
    // and one starts it again at once unless the board is played with the
    // mouse.
    if (u.spegneTimer2)
        passoUscita([&] { Timer2_->setEnabled(false); });
    passoUscita([&] { uscita_.frame().zOrder(0); });
    passoUscita([&] { PresentaFinestraUscita(); });
    if (u.riaccendeTimer2 && modoDelProfilo() != board::ModoInput::Mouse)
        passoUscita([&] { Timer2_->setEnabled(true); });
}

// A step that fails is reported and counted as a failing handler is, and
// the opening goes on with the next one.
void Formmem::passoUscita(const std::function<void()>& passo) { Dispatch::run(name(), QStringLiteral("mnuEsci_Click"), passo); }

void Formmem::PresentaFinestraUscita() { uscita_.present(); }

void Formmem::CommandSi_Click()
{
    uscita_.release();
    if (Form* menu = Forms::byName(QLatin1String(finestre::FormMenu)))
        menu->show();
    unload();
}

void Formmem::CommandNo_Click()
{
    uscita_.close();
    if (motore.var().uscita.riaccendeTimer2AlNo && modoDelProfilo() != board::ModoInput::Mouse)
        Timer2_->setEnabled(true);
}

} // namespace zv
