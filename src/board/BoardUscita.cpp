/*
 * Computes the exit confirmation's centring offset and caption font size. The font loop stops at
 * the first size whose measured width reaches the box. testoDaMisurare picks the caption that is
 * measured, the no caption on a tie.
 */
#include "board/BoardUscita.h"

#include "board/BoardRules.h"
#include "platform/forms/Units.h"

namespace zv::board {

int centraUscita(double esterno, double interno)
{
    // Whole twips, then an integer halving that drops the remainder.
    return static_cast<int>(roundHalfEven(esterno - interno)) / 2;
}

int adattaFontUscita(const QString& testo, double larghezzaBox, const std::function<double(int points)>& larghezza)
{
    int punti = kFontIniziale;
    if (testo.isEmpty())
        return punti;
    while (punti < kFontMassimo && larghezza(punti) < larghezzaBox)
        ++punti;
    return punti;
}

QString testoDaMisurare(const QString& si, const QString& no) { return si.size() > no.size() ? si : no; }

} // namespace zv::board
