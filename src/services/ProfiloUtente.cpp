#include "services/ProfiloUtente.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace zv {

namespace {

// Something stands at the profile's place that cannot be read as a profile:
// no regular file once links are followed (a folder, a FIFO, a device, a
// link to one or to nothing), or a file without read permission. It is
// kept as it is: the defaults are played and no save replaces it, so the
// player is told, in one way whatever it is, that the settings are not
// saved.
bool ProfiloIlleggibile(const QString& nativo)
{
    struct stat st {};
    if (nativo.isEmpty() || ::lstat(QFile::encodeName(nativo).constData(), &st) != 0)
        return false; // missing: a save creates it
    return !RegularFile(nativo).isOpen();
}

} // namespace

ProfiloUtente& profilo()
{
    static ProfiloUtente p;
    return p;
}

void resetProfilo() { profilo() = ProfiloUtente{}; }

void ImpostaPredefiniti()
{
    ProfiloUtente& p = profilo();
    ProfiloUtente predefinito;
    predefinito.NomeUtente = p.NomeUtente;
    predefinito.FileUtente = p.FileUtente;
    p = predefinito;
}

bool SalvaProfilo()
{
    const QString file = profilo().FileUtente;
    if (file.isEmpty())
        return false;
    const QString nativo = paths::toNativeForWriting(file);
    if (ProfiloIlleggibile(nativo))
        return false;
    return writeFileAtomic(nativo, TestoProfilo(profilo()));
}

bool SalvaProfiloAvvisando(bool automatico)
{
    static QString giaDetto; // the file whose failed automatic save was told
    if (SalvaProfilo()) {
        giaDetto.clear();
        return true;
    }
    const QString file = profilo().FileUtente;
    if (automatico && file == giaDetto)
        return false;
    giaDetto = file; // before the box: its event loop may run the next save
    MsgBox(TestoLingua(chiave::ProfiloNonSalvato) + QStringLiteral("\n") + paths::toNative(file), vbExclamation,
           QStringLiteral("Zirvano"));
    return false;
}

void CaricaProfilo()
{
    const QString file = profilo().FileUtente;
    if (!FileEsiste(file)) {
        ImpostaPredefiniti();
        return;
    }
    // Only the start of the file can hold a profile: 21 lines of at most
    // kRigaMassima characters each, and their line ends.
    const std::optional<BoundedRead> inizio = readRegularFile(paths::toNative(file), kLettiAlPiu);
    if (!inizio || !LeggiTestoProfilo(inizio->bytes, profilo()))
        ImpostaPredefiniti();
}

QString FileProfiloDi(const QString& nome)
{
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome == QStringLiteral(".")
        || nome == QStringLiteral("..") || CartellaUtenti().isEmpty())
        return QString();
    return CartellaUtenti() + nome + QStringLiteral(".ini");
}

void SelezionaGiocatore(const QString& nome)
{
    profilo().NomeUtente = nome;
    profilo().FileUtente = FileProfiloDi(nome);
}

qint16 TessereValide(int n)
{
    static constexpr std::array<int, 7> valide{24, 18, 16, 12, 8, 6, 4};
    for (int v : valide)
        if (n >= v)
            return static_cast<qint16>(v);
    return 4;
}

qint16 TipoMemoryValido(int n) { return static_cast<qint16>(n >= 0 && n <= 2 ? n : 2); }
qint16 ModalitaInputValida(int n) { return static_cast<qint16>(n >= 0 && n <= 3 ? n : 0); }
qint16 VelocitaScansioneValida(int n) { return static_cast<qint16>(std::clamp(n, 4, 60)); }
qint16 SpessoreRiquadroValido(int n) { return static_cast<qint16>(std::clamp(n, 3, 30)); }

quint32 ValoreColore(double colore, quint32 altrimenti)
{
    if (!std::isfinite(colore))
        return altrimenti;
    const double r = std::nearbyint(colore);
    if (r < -2147483648.0 || r > 4294967295.0)
        return altrimenti;
    return r < 0 ? static_cast<quint32>(static_cast<qint32>(r)) : static_cast<quint32>(r);
}

} // namespace zv
