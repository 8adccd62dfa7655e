#include "menu/ExitConfirmation.h"

#include "menu/MenuLogic.h"
#include "menu/MenuLook.h"
#include "platform/forms/ChoiceKeys.h"
#include "platform/forms/FitText.h"
#include "platform/system/PointerConfinement.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

#include <algorithm>

namespace zv {

ExitConfirmation::ExitConfirmation(Form& window, Faces faces, std::function<void()> yes, std::function<void()> no)
    : window_(window), faces_(faces), answerYes_(std::move(yes)), answerNo_(std::move(no))
{
    window_.onClick("CommandSi", [this] { answerYes_(); });
    window_.onClick("CommandNo", [this] { answerNo_(); });
    window_.onMouseMove("CommandSi", [this](int, int, double, double) { hover(*si_, *no_, *pictureSi_, *pictureNo_); });
    window_.onMouseMove("CommandNo", [this](int, int, double, double) { hover(*no_, *si_, *pictureNo_, *pictureSi_); });
    // The faces answer, and follow the pointer, as their buttons.
    for (const char* face : {"PictureSi", "ImageSi", "LabelSi"}) {
        window_.onClick(face, [this] { answerYes_(); });
        window_.onMouseMove(face, [this](int, int, double, double) { hover(*si_, *no_, *pictureSi_, *pictureNo_); });
    }
    for (const char* face : {"PictureNo", "ImageNo", "LabelNo"}) {
        window_.onClick(face, [this] { answerNo_(); });
        window_.onMouseMove(face, [this](int, int, double, double) { hover(*no_, *si_, *pictureNo_, *pictureSi_); });
    }
    // A move that a button leaves to the frame is still a move over that
    // choice, not over the frame between them.
    window_.onMouseMove("FrameUscita", [this](int, int, double x, double y) {
        if (!window_.overControlIn(&*frame_, x, y))
            rest();
    });
}

void ExitConfirmation::present()
{
    Control& frame = *frame_;
    Control& si = *si_;
    frame.setTop(menulogic::centreOffset(window_.height(), frame.height()));
    frame.setLeft(menulogic::centreOffset(window_.width(), frame.width()));
    frame.zOrder(0);
    frame.setBackColor(window_.backColor());
    prepareChoices();
    if (faces_ == Faces::YesButtonsPointer)
        facesTakeYesPointer();
    holdPointer();

    fitCaptions();

    frame.setVisible(true);
    imageNo_->setMouseIcon(si.mouseIcon());
    pictureNo_->setMouseIcon(si.mouseIcon());
    pictureSi_->setBackColor(si.backColor());
    pictureNo_->setBackColor(si.backColor());
    ChoiceKeys::attach(frame, {&*no_, &si}, *no_);
    si.setFocus();
}

// Both buttons grey, the captions of the yes and no texts, in capitals with
// MaiuscoloPrimaParola, and the system pointer on both buttons with
// MouseDiSistema.
void ExitConfirmation::prepareChoices()
{
    const ProfiloUtente& p = profilo();
    Control& si = *si_;
    Control& no = *no_;
    Control& labelSi = *labelSi_;
    Control& labelNo = *labelNo_;
    si.setBackColor(look::Grey);
    no.setBackColor(look::Grey);
    labelSi.setCaption(TestoLingua(chiave::Si));
    labelNo.setCaption(TestoLingua(chiave::No));
    if (p.MaiuscoloPrimaParola) {
        labelSi.setCaption(labelSi.caption().toUpper());
        labelNo.setCaption(labelNo.caption().toUpper());
    }
    if (p.MouseDiSistema) {
        si.setMousePointer(vbDefault);
        no.setMousePointer(vbDefault);
    }
}

void ExitConfirmation::facesTakeYesPointer()
{
    Control& si = *si_;
    for (Control* face : {&*imageSi_, &*pictureSi_, &*imageNo_, &*labelNo_, &*labelSi_, &*pictureNo_})
        face->setMousePointer(si.mousePointer());
    for (Control* face : {&*imageSi_, &*pictureSi_, &*labelNo_, &*labelSi_})
        face->setMouseIcon(si.mouseIcon());
    pictureSi_->setBackColor(si.backColor());
    pictureNo_->setBackColor(si.backColor());
}

// One font size for both captions: the largest at which each fits its own
// label, in width and in height (the longer one in characters need not be
// the wider one), and both take it.
void ExitConfirmation::fitCaptions()
{
    Control& measure = *measure_;
    Control& labelSi = *labelSi_;
    Control& labelNo = *labelNo_;
    const auto fitted = [&measure](const Control& label) {
        return fitFontSize(measure, label.caption(), QSizeF(label.width(), label.height()), 12);
    };
    const double size = std::min(fitted(labelNo), fitted(labelSi));
    measure.setFontSize(size);
    labelSi.setFontSize(size);
    labelNo.setFontSize(size);
}

// The pointer is held in the frame's screen rectangle and placed at its
// centre, which the hold keeps it in anyway.
void ExitConfirmation::holdPointer()
{
    const QWidget* frame = frame_->widget();
    PointerConfinement::confineTo(frame);
    PointerConfinement::moveTo(PointerConfinement::screenRectOf(frame).center());
}

void ExitConfirmation::release() { SbloccaMouse(); }

void ExitConfirmation::close()
{
    release();
    frame_->setVisible(false);
}

void ExitConfirmation::releaseWithWindow() { PointerConfinement::releaseWithin(window_.window()); }

bool ExitConfirmation::shown() const { return window_.isLoaded() && frame_->visible(); }

bool ExitConfirmation::holdsKeyboard() const { return shown() && (si_->hasFocus() || no_->hasFocus()); }

void ExitConfirmation::keepInFront()
{
    if (shown())
        frame_->zOrder(0);
}

// Unless the choice is red already, the other turns grey, it turns red, and
// each face takes the colour of its button.
void ExitConfirmation::hover(Control& choice, Control& other, Control& face, Control& otherFace)
{
    if (choice.backColor() == look::Red)
        return;
    other.setBackColor(look::Grey);
    choice.setBackColor(look::Red);
    otherFace.setBackColor(other.backColor());
    face.setBackColor(choice.backColor());
}

// Unless both buttons are grey already, every part that is not grey turns
// grey.
void ExitConfirmation::rest()
{
    Control& si = *si_;
    Control& no = *no_;
    if (si.backColor() == look::Grey && no.backColor() == look::Grey)
        return;
    for (Control* c : {&si, &no, &*pictureNo_, &*pictureSi_})
        look::paint(c, look::Grey);
}

} // namespace zv
