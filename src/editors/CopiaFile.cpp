/*
 * Handles the file work of the set editors that needs no window: cutting a file name off a path,
 * building a copy's destination in the data folder, copying a file in one atomic write, and
 * matching a subfolder name to an existing folder without regard to case.
 */
#include "editors/CopiaFile.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/Paths.h"
#include "services/Cartelle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

QString NomeDelFile(const QString& path)
{
    // Both separators are searched, because paths may come in Windows or POSIX form. With no
    // separator both calls give -1 and mid(0) keeps the whole path. For example, "a\b/c.gif" gives
    // "c.gif".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString DestinazioneCopia(const QString& cartellaTipo, const QString& sottocartella, const QString& sorgente)
{
    const QString dati = CartellaDati();
    if (dati.isEmpty())
        return {};
    // Nothing is inserted between the parts. With cartellaTipo "gif", sottocartella "anim/" and
    // source "C:\x\cane.gif", the result is the data folder followed by "gif/anim/cane.gif".
    return dati + cartellaTipo + u'/' + sottocartella + NomeDelFile(sorgente);
}

bool StessoFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist, so a missing first path never
    // counts as the same file.
    const QString ca = QFileInfo(paths::toNative(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(paths::toNative(b)).canonicalFilePath();
}

bool CopiaFile(const QString& sorgente, const QString& destinazione)
{
    const QString da = paths::toNative(sorgente);
    const QString a = paths::toNativeForWriting(destinazione);
    // Copying a file onto itself is refused before anything is written, and the copy's destination
    // is left untouched.
    if (!paths::isRegularFile(da) || a.isEmpty() || StessoFile(da, a))
        return false;
    return copyFileAtomic(da, a);
}

QString NomeSottocartellaEsistente(const QString& nome, const QStringList& cartelle)
{
    // The exact spelling is searched in every folder before any case-insensitive match, so an
    // exact match in a later folder wins over a differently cased one in an earlier folder.
    for (const QString& c : cartelle) {
        const QDir cartella(paths::toNative(c));
        if (cartella.exists(nome) && QFileInfo(cartella.filePath(nome)).isDir())
            return nome;
    }
    for (const QString& c : cartelle) {
        const QDir cartella(paths::toNative(c));
        // The hidden folders are listed too, and the name is returned as the disk spells it.
        for (const QString& e : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (e.compare(nome, Qt::CaseInsensitive) == 0)
                return e;
    }
    return nome;
}

} // namespace zv
