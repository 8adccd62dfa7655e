#include "menu/MenuLook.h"

#include "menu/MenuLogic.h"
#include "platform/forms/Control.h"
#include "platform/forms/FitText.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

#include <algorithm>

namespace zv::look {

QString customCursor()
{
    return QStringLiteral("cursore.png");
}

QString pictureGioca()
{
    return QStringLiteral("immagini/gioca.png");
}

QString pictureEsci()
{
    return QStringLiteral("immagini/esci.png");
}

QString pictureSi()
{
    return QStringLiteral("immagini/si.png");
}

QString pictureNo()
{
    return QStringLiteral("immagini/no.png");
}

void paint(Control* c, ColorRef colour)
{
    if (c && c->backColor() != colour)
        c->setBackColor(colour);
}

void prepareChoices(Control& si, Control& no, Control& labelSi, Control& labelNo)
{
    const ProfiloUtente& p = profilo();
    si.setBackColor(Grey);
    no.setBackColor(Grey);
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

void fitChoiceCaptions(Control& measure, Control& labelSi, Control& labelNo)
{
    // Each caption is measured against its own label (the longer one in
    // characters need not be the wider one), and both take the smaller size.
    const auto fitted = [&measure](const Control& label) {
        return fitFontSize(measure, label.caption(), QSizeF(label.width(), label.height()), 12);
    };
    const double size = std::min(fitted(labelNo), fitted(labelSi));
    measure.setFontSize(size);
    labelSi.setFontSize(size);
    labelNo.setFontSize(size);
}

void hoverChoice(Control& choice, Control& other, Control& face, Control& otherFace)
{
    if (choice.backColor() == Red)
        return;
    other.setBackColor(Grey);
    choice.setBackColor(Red);
    otherFace.setBackColor(other.backColor());
    face.setBackColor(choice.backColor());
}

void restChoices(Control& si, Control& no, Control& faceSi, Control& faceNo)
{
    if (si.backColor() == Grey && no.backColor() == Grey)
        return;
    for (Control* c : {&si, &no, &faceNo, &faceSi})
        paint(c, Grey);
}

} // namespace zv::look
