#include "editors/CopiaFile.h"

#include "platform/system/Paths.h"
#include "services/Cartelle.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv {

QString NomeDelFile(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString DestinazioneCopia(const QString& cartellaTipo, const QString& sottocartella, const QString& sorgente)
{
    const QString dati = CartellaDati();
    if (dati.isEmpty())
        return {};
    return dati + cartellaTipo + u'/' + sottocartella + NomeDelFile(sorgente);
}

bool StessoFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(paths::toNative(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(paths::toNative(b)).canonicalFilePath();
}

bool CopiaFile(const QString& sorgente, const QString& destinazione)
{
    const QString da = paths::toNative(sorgente);
    const QString a = paths::toNative(destinazione);
    if (!QFileInfo(da).isFile() || a.isEmpty() || StessoFile(da, a))
        return false;
    QFile in(da);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(a);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool NomeSottocartellaValido(const QString& nome)
{
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return false;
    for (QChar c : nome) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace zv
