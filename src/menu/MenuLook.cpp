#include "menu/MenuLook.h"

#include "menu/MenuLogic.h"
#include "platform/forms/Control.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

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
    labelSi.setCaption(TestoLingua(QStringLiteral("0005")));
    labelNo.setCaption(TestoLingua(QStringLiteral("0004")));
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
    measure.setCaption(menulogic::longerOf(labelNo.caption(), labelSi.caption()));
    const int size = menulogic::growFontSize(12, [&](int s) {
        measure.setFontSize(s + 1);
        const bool nextFitsHeight = measure.height() <= labelSi.height();
        measure.setFontSize(s);
        return measure.width() < labelSi.width() && nextFitsHeight;
    });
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
