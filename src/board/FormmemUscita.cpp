// The exit confirmation of a board window: a frame drawn inside the board
// with a no choice (left) and a yes choice (right), each a grey button with a
// face of picture and caption lying over it. The pointer is held inside the
// frame until an answer is given. Yes shows the main menu and closes the
// board, saving nothing; no hides the frame and the game goes on.
#include "board/Formmem.h"

#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/forms/ChoiceKeys.h"
#include "platform/forms/Dispatch.h"
#include "platform/system/PointerConfinement.h"
#include "services/ProfiloUtente.h"

namespace zv {

using board::Codice;

namespace {

// The pictures of the two choices and the custom pointer, in the program
// folder.
const QString kImmagineSi = QStringLiteral("uscitasi.png");
const QString kImmagineNo = QStringLiteral("uscitano.png");
const QString kCursore = QStringLiteral("cursore.png");

bool dentro(const Control& c, double x, double y)
{
    return x >= c.left() && x < c.left() + c.width() && y >= c.top() && y < c.top() + c.height();
}

} // namespace

std::vector<ControlSpec> Formmem::progettoUscita(Codice codice)
{
    const double topLabelNo = codice == Codice::GG ? 360 : 120;
    const QString arial = QStringLiteral("Arial");
    return {
        frame("FrameUscita").caption(QString()).at(0, 0, 8055, 4455).hidden(),
        button("CommandNo").in("FrameUscita").caption(QString()).at(240, 1320, 3615, 1935).graphical()
            .mousePointer(vbCustom).mouseIcon(kCursore),
        pictureBox("PictureNo").in("FrameUscita").at(360, 1560, 3375, 1575).borderStyle(0),
        image("ImageNo").in("PictureNo").at(0, 0, 1455, 1335).stretch().picture(kImmagineNo),
        label("LabelNo").in("PictureNo").caption(QStringLiteral("No")).at(1320, topLabelNo, 2055, 1095)
            .font(arial, 9).centred().transparentBack(),
        button("CommandSi").in("FrameUscita").caption(QString()).at(4080, 1320, 3615, 1935).graphical()
            .mousePointer(vbCustom).mouseIcon(kCursore),
        pictureBox("PictureSi").in("FrameUscita").at(4200, 1560, 3375, 1575).borderStyle(0),
        image("ImageSi").in("PictureSi").at(0, 120, 1095, 1455).stretch().picture(kImmagineSi),
        label("LabelSi").in("PictureSi").caption(QStringLiteral("Sì")).at(1320, 120, 2055, 1095)
            .font(arial, 9).centred().transparentBack(),
    };
}

void Formmem::registraUscita()
{
    onClick("mnuEsci", [this] { mnuEsci_Click(); });
    onClick("CommandSi", [this] { CommandSi_Click(); });
    onClick("CommandNo", [this] { CommandNo_Click(); });
    onMouseMove("CommandSi", [this](int b, int s, double x, double y) { CommandSi_MouseMove(b, s, x, y); });
    onMouseMove("CommandNo", [this](int b, int s, double x, double y) { CommandNo_MouseMove(b, s, x, y); });
    // The faces answer as their buttons.
    for (const char* faccia : {"PictureSi", "ImageSi", "LabelSi"}) {
        onClick(faccia, [this] { CommandSi_Click(); });
        onMouseMove(faccia, [this](int b, int s, double x, double y) { CommandSi_MouseMove(b, s, x, y); });
    }
    for (const char* faccia : {"PictureNo", "ImageNo", "LabelNo"}) {
        onClick(faccia, [this] { CommandNo_Click(); });
        onMouseMove(faccia, [this](int b, int s, double x, double y) { CommandNo_MouseMove(b, s, x, y); });
    }
    // A move over a button that the button leaves to the frame is still a
    // move over that choice, not over the frame between them.
    onMouseMove("FrameUscita", [this](int b, int s, double x, double y) {
        if (!dentro(*CommandSi_, x, y) && !dentro(*CommandNo_, x, y))
            FrameUscita_MouseMove(b, s, x, y);
    });
}

void Formmem::mnuEsci_Click()
{
    const Codice c = motore.var().codice;
    const bool focusAttorno = c == Codice::SS || c == Codice::PS;
    // SS and PS keep their focus keeper off while the confirmation opens;
    // SS starts it again at once unless the board is played with the mouse.
    if (focusAttorno)
        passoUscita([&] { Timer2_->setEnabled(false); });
    passoUscita([&] { FrameUscita_->zOrder(0); });
    passoUscita([&] { PresentaFinestraUscita(); });
    if (c == Codice::SS && modoDelProfilo() != board::ModoInput::Mouse)
        passoUscita([&] { Timer2_->setEnabled(true); });
}

// A step that fails is reported and counted as a failing handler is, and
// the opening goes on with the next one.
void Formmem::passoUscita(const std::function<void()>& passo)
{
    Dispatch::run(name(), QStringLiteral("mnuEsci_Click"), passo);
}

void Formmem::PresentaFinestraUscita()
{
    Control& cornice = *FrameUscita_;
    Control& si = *CommandSi_;
    Control& no = *CommandNo_;
    Control& labelSi = *LabelSi_;
    Control& labelNo = *LabelNo_;
    Control& pictureSi = *PictureSi_;
    Control& pictureNo = *PictureNo_;

    cornice.setTop(menulogic::centreOffset(height(), cornice.height()));
    cornice.setLeft(menulogic::centreOffset(width(), cornice.width()));
    cornice.zOrder(0);
    cornice.setBackColor(backColor());
    look::prepareChoices(si, no, labelSi, labelNo);
    for (Control* faccia : {&*ImageSi_, &*PictureSi_, &*ImageNo_, &*LabelNo_, &*LabelSi_, &*PictureNo_})
        faccia->setMousePointer(si.mousePointer());
    for (Control* faccia : {&*ImageSi_, &*PictureSi_, &*LabelNo_, &*LabelSi_})
        faccia->setMouseIcon(si.mouseIcon());
    pictureSi.setBackColor(si.backColor());
    pictureNo.setBackColor(si.backColor());
    BloccaMouse();
    PortaMousePosizione();

    look::fitChoiceCaptions(*LabelDimensionaFont_, labelSi, labelNo);

    cornice.setVisible(true);
    ImageNo_->setMouseIcon(si.mouseIcon());
    pictureNo.setMouseIcon(si.mouseIcon());
    pictureSi.setBackColor(si.backColor());
    pictureNo.setBackColor(si.backColor());
    ChoiceKeys::attach(cornice, {&no, &si}, no);
    si.setFocus();
}

void Formmem::BloccaMouse()
{
    PointerConfinement::confineTo(FrameUscita_->widget());
}

// The centre of the frame's screen rectangle.
void Formmem::PortaMousePosizione()
{
    PointerConfinement::moveTo(PointerConfinement::screenRectOf(FrameUscita_->widget()).center());
}

void Formmem::CommandSi_Click()
{
    SbloccaMouse();
    if (Form* menu = Forms::byName(QStringLiteral("FormMenu")))
        menu->show();
    unload();
}

void Formmem::CommandNo_Click()
{
    SbloccaMouse();
    FrameUscita_->setVisible(false);
    const Codice c = motore.var().codice;
    if ((c == Codice::SS || c == Codice::PS) && modoDelProfilo() != board::ModoInput::Mouse)
        Timer2_->setEnabled(true);
}

void Formmem::CommandSi_MouseMove(int Button, int Shift, double X, double Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    look::hoverChoice(*CommandSi_, *CommandNo_, *PictureSi_, *PictureNo_);
}

void Formmem::CommandNo_MouseMove(int Button, int Shift, double X, double Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    look::hoverChoice(*CommandNo_, *CommandSi_, *PictureNo_, *PictureSi_);
}

void Formmem::FrameUscita_MouseMove(int Button, int Shift, double X, double Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    look::restChoices(*CommandSi_, *CommandNo_, *PictureSi_, *PictureNo_);
}

} // namespace zv
