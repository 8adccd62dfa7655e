/*
 * Turns a player profile into 21 text lines and back. RigheProfilo writes the fields in a fixed
 * order, numbers with a sign slot and trailing space and flags as True or False; TestoProfilo
 * joins the lines with joinCrLf and encodes them with toAnsi. LeggiTestoProfilo decodes at most
 * kLettiAlPiu bytes and rejects over-long lines. LeggiRigheProfilo then parses into a copy, so a
 * failed read leaves the caller's profile untouched.
 */
#include "services/ProfiloUtente.h"

#include "platform/system/AnsiText.h"

#include <cmath>
#include <limits>

namespace zv {

namespace {

QString numero(double v)
{
    QString testo = QString::number(v, 'g', 15).toUpper(); // 1E+15, not 1e+15
    // Zero and positive numbers get a leading space where a minus sign would stand: 3 is written "
    // 3 ", −3 is written "-3 ".
    return (v < 0 ? QString() : QStringLiteral(" ")) + testo + u' ';
}

QString booleano(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

QString senzaBlanchiIniziali(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return s.mid(i);
}

bool leggiDouble(const QString& riga, double& v)
{
    bool ok = false;
    // trimmed() drops the sign slot and trailing space that numero writes; infinities and NaN are
    // refused.
    const double d = riga.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    v = d;
    return true;
}

bool leggiIntero(const QString& riga, qint16& v)
{
    double d = 0;
    if (!leggiDouble(riga, d))
        return false;
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. A value outside −32768 to 32767
    // after rounding fails the whole read.
    d = std::nearbyint(d); // halves to even, as the classic reader does
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        return false;
    v = static_cast<qint16>(d);
    return true;
}

// Only a leading 'T' counts as true, so "true" in lower case and an empty line both read as false;
// a boolean line never fails the read.
bool leggiBooleano(const QString& riga) { return senzaBlanchiIniziali(riga).startsWith(u'T'); }

} // namespace

QStringList RigheProfilo(const ProfiloUtente& p)
{
    return {p.FontPrimaParola,
            p.FontSecondaParola,
            numero(p.TipoMemory),
            numero(p.NumeroTessere),
            numero(p.ColoreFontPrimaParola),
            numero(p.ColoreSfondoPrimaParola),
            numero(p.ColoreFontSecondaParola),
            numero(p.ColoreSfondoSecondaParola),
            numero(p.ColoreTessere),
            numero(p.ColoreEvidenziate),
            numero(p.ColoreSfondo),
            booleano(p.SuoniAttivi),
            booleano(p.MouseDiSistema),
            numero(p.ModalitaInput),
            numero(p.VelocitaScansione),
            booleano(p.RipartiDallInizio),
            booleano(p.UsaRiquadro),
            numero(p.SpessoreRiquadro),
            booleano(p.MaiuscoloPrimaParola),
            booleano(p.MaiuscoloSecondaParola),
            booleano(p.MemoryProntiInstallati)};
}

bool LeggiRigheProfilo(const QStringList& r, ProfiloUtente& out)
{
    if (r.size() < kRighe)
        return false;
    // Works on a copy and assigns out only on success, so a failed read leaves out as it was.
    ProfiloUtente p = out;
    // Font names keep trailing spaces; only leading spaces and tabs are dropped.
    p.FontPrimaParola = senzaBlanchiIniziali(r[0]);
    p.FontSecondaParola = senzaBlanchiIniziali(r[1]);
    // Lines are checked in field order and the first bad number stops the chain; booleans are read
    // only after every number has passed.
    const bool ok = leggiIntero(r[2], p.TipoMemory) && leggiIntero(r[3], p.NumeroTessere)
                    && leggiDouble(r[4], p.ColoreFontPrimaParola) && leggiDouble(r[5], p.ColoreSfondoPrimaParola)
                    && leggiDouble(r[6], p.ColoreFontSecondaParola) && leggiDouble(r[7], p.ColoreSfondoSecondaParola)
                    && leggiDouble(r[8], p.ColoreTessere) && leggiDouble(r[9], p.ColoreEvidenziate)
                    && leggiDouble(r[10], p.ColoreSfondo) && leggiIntero(r[13], p.ModalitaInput)
                    && leggiIntero(r[14], p.VelocitaScansione) && leggiIntero(r[17], p.SpessoreRiquadro);
    if (!ok)
        return false;
    p.SuoniAttivi = leggiBooleano(r[11]);
    p.MouseDiSistema = leggiBooleano(r[12]);
    p.RipartiDallInizio = leggiBooleano(r[15]);
    p.UsaRiquadro = leggiBooleano(r[16]);
    p.MaiuscoloPrimaParola = leggiBooleano(r[18]);
    p.MaiuscoloSecondaParola = leggiBooleano(r[19]);
    p.MemoryProntiInstallati = leggiBooleano(r[20]);
    out = p;
    return true;
}

QByteArray TestoProfilo(const ProfiloUtente& p) { return toAnsi(joinCrLf(RigheProfilo(p))); }

bool LeggiTestoProfilo(const QByteArray& inizio, ProfiloUtente& p)
{
    // Only the first kLettiAlPiu bytes are decoded, so the tail of a longer file is ignored.
    const QStringList righe = splitLines(fromAnsi(inizio.left(kLettiAlPiu)));
    if (righe.size() < kRighe)
        return false;
    // Only the first kRighe lines are length-checked; any lines after them are neither checked nor
    // read.
    for (int i = 0; i < kRighe; ++i)
        if (righe[i].size() > kRigaMassima)
            return false; // no value is that long: a damaged profile
    return LeggiRigheProfilo(righe, p);
}

} // namespace zv
