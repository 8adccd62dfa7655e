/*
 * Derives the settings folder tree from the product folder, each subfolder path ending in a slash
 * or empty when its parent is unknown, and makes it at start. PreparaCartelle walks
 * CartelleImpostazioni parents first, installing the font just before making the product folder,
 * and each folder made writes the read-me in the root. RimuoviSalvataggiInterrotti sweeps the same
 * tree for temporaries left by interrupted writes. The existence checks go through paths::toNative
 * and accept only folders or plain visible files.
 */
#include "services/Cartelle.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/system/AnsiText.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Fonts.h"
#include "platform/system/Paths.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace zv {

namespace {

const QString kFontFile = QStringLiteral("velto1.ttf");

// An empty parent gives an empty child, so an unknown root empties the whole tree; e.g. "/x/dati/"
// and "ii" give "/x/dati/ii/".
QString sotto(const QString& cartella, const char* nome)
{
    return cartella.isEmpty() ? QString() : cartella + QLatin1String(nome) + u'/';
}

} // namespace

QString CartellaRadice() { return paths::settingsRoot(); }
QString CartellaProdotto() { return paths::productFolder(); }
QString CartellaUtenti() { return sotto(CartellaProdotto(), "utenti"); }
QString CartellaDati() { return sotto(CartellaProdotto(), "dati"); }
QString CartellaDatiII() { return sotto(CartellaDati(), "ii"); }
QString CartellaDatiPI() { return sotto(CartellaDati(), "pi"); }
QString CartellaDatiSuoni() { return sotto(CartellaDati(), "suoni"); }
QString CartellaDatiGif() { return sotto(CartellaDati(), "gif"); }
QString CartellaDatiSwf() { return sotto(CartellaDati(), "swf"); }
QString CartellaFont() { return fonts::userFontFolder(); }

QString FileLeggimi()
{
    const QString root = CartellaRadice();
    return root.isEmpty() ? QString() : root + QStringLiteral("leggimi.txt");
}

// Parents come before children: PreparaCartelle relies on this order, since CreaCartella makes one
// level only and refuses when the parent is missing.
QStringList CartelleImpostazioni()
{
    return {CartellaRadice(), CartellaProdotto(),  CartellaUtenti(),  CartellaDati(),   CartellaDatiII(),
            CartellaDatiPI(), CartellaDatiSuoni(), CartellaDatiGif(), CartellaDatiSwf()};
}

EsitoCartelle PreparaCartelle()
{
    EsitoCartelle esito;
    const QString prodotto = CartellaProdotto();
    for (const QString& cartella : CartelleImpostazioni()) {
        // An empty entry stops everything, reporting a fixed folder name since there is no path to
        // show.
        if (cartella.isEmpty()) {
            esito.fallita = QStringLiteral("ImpostazioniProgrammiTevra/");
            return esito;
        }
        // Existing folders are skipped and not listed in create.
        if (CartellaEsiste(cartella))
            continue;
        // The font is offered only on the start that makes the product folder, before it is made.
        if (cartella == prodotto)
            InstallaFont();
        if (!CreaCartella(cartella)) {
            esito.fallita = cartella;
            return esito;
        }
        esito.create.append(cartella);
    }
    return esito;
}

void RimuoviSalvataggiInterrotti(const QDateTime& avvio)
{
    // Sound, gif and swf folders are swept one level deep as well: their direct subfolders, hidden
    // ones too.
    const auto conSottocartelle = [](const QString& cartella) {
        QStringList tutte{cartella};
        if (cartella.isEmpty())
            return tutte;
        for (const QString& sotto : QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            tutte.append(paths::join(cartella, sotto));
        return tutte;
    };
    const std::pair<QStringList, QStringList> dove[] = {
        {{CartellaRadice()}, {QStringLiteral("leggimi.txt")}},
        {{CartellaUtenti()}, {QStringLiteral("*.ini")}},
        {{CartellaDatiII()}, {QStringLiteral("*.kss"), QStringLiteral("*.kgg")}},
        {{CartellaDatiPI()}, {QStringLiteral("*.kps"), QStringLiteral("*.kpg")}},
        {conSottocartelle(CartellaDatiSuoni()), {QStringLiteral("*.wav")}},
        {conSottocartelle(CartellaDatiGif()), {QStringLiteral("*.gif")}},
        {conSottocartelle(CartellaDatiSwf()), {QStringLiteral("*.swf")}},
        {{paths::programFolder()}, {QStringLiteral("LangSetting.ini")}},
        {{CartellaFont()}, {kFontFile}},
    };
    // Each folder is paired with its own file patterns, e.g. the users folder only with *.ini.
    for (const auto& [cartelle, nomi] : dove)
        for (const QString& cartella : cartelle)
            removeLeftoverTemporaries(cartella, nomi, avvio);
}

bool CreaCartella(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString nativo = paths::toNative(path);
    const QFileInfo info(QDir::cleanPath(nativo));
    // Refuses an existing path and a missing parent, so only one level is made per call.
    if (info.exists() || !info.dir().exists())
        return false;
    if (!QDir().mkdir(info.absoluteFilePath()))
        return false;
    // Every successful creation rewrites the root's read-me, in the current language.
    const QString leggimi = FileLeggimi();
    if (!leggimi.isEmpty()) {
        const QStringList righe = {TestoLingua(chiave::Leggimi[0]), QStringLiteral(" "), TestoLingua(chiave::Leggimi[1]),
                                   QStringLiteral(" "), TestoLingua(chiave::Leggimi[2])};
        // A read-me that cannot be written is no reason to stop: the old one
        // (if any) stays whole, and the folder was made all the same.
        writeAnsiFileAtomic(paths::resolveForWriting(leggimi), joinCrLf(righe));
    }
    return true;
}

bool CartellaEsiste(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(paths::toNative(path)).isDir();
}

bool FileEsiste(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A plain file only: a folder, a FIFO or a device is no file here, nor
    // is a link to one.
    const QString native = paths::toNative(path);
    // Hidden files count as missing.
    return paths::isRegularFile(native) && !QFileInfo(native).isHidden();
}

void InstallaFont()
{
    const QString cartella = CartellaFont();
    // Nothing to do without a font folder or when the font is already there.
    if (cartella.isEmpty() || FileEsiste(cartella + kFontFile))
        return;
    // The source is looked up in the program's folder regardless of letter case.
    const QString sorgente = paths::resolveCaseInsensitive(paths::programFolder() + kFontFile);
    // Without the font file (or a writable font folder) nothing is installed
    // and nothing is claimed: the words fall back to the profile's font.
    if (fonts::installFont(sorgente, cartella, kFontFile).isEmpty())
        return;
    MsgBox(QStringLiteral("Ho installato il font per il corsivo 'velto1.ttf'\r\n"
                          " ----------------------- \r\n"
                          "Carattere \"velto1\": derivato da \"Ecolier court\" di Jean-Marie Douteau,\r\n"
                          "distribuito con la SIL Open Font License 1.1."),
           vbOKOnly);
}

} // namespace zv
