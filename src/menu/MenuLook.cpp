/*
 * Fixed paths of the menu's design resources, and a paint step that skips a null control and sets
 * the colour only when it differs.
 */
#include "menu/MenuLook.h"

#include "platform/forms/Control.h"

namespace zv::look {

QString customCursor() { return QStringLiteral("cursore.png"); }

QString pictureGioca() { return QStringLiteral("immagini/gioca.png"); }

QString pictureEsci() { return QStringLiteral("immagini/esci.png"); }

QString pictureSi() { return QStringLiteral("immagini/si.png"); }

QString pictureNo() { return QStringLiteral("immagini/no.png"); }

void paint(Control* c, ColorRef colour)
{
    if (c && c->backColor() != colour)
        c->setBackColor(colour);
}

} // namespace zv::look
