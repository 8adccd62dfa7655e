#include "menu/MenuLook.h"

#include "platform/forms/Control.h"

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
