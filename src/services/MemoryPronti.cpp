#include "services/MemoryPronti.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "services/Cartelle.h"
#include "services/Chiavi.h"
#include "services/Lingua.h"
#include "services/ProfiloUtente.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <thread>

namespace zv {

namespace {

struct Passo {
    const char* cartella;
    const char* schema;
};

// In this order: media first, then the sets that name them.
constexpr Passo kPassi[] = {
    {"gif", "*.gif"}, {"swf", "*.swf"}, {"suoni", "*.wav"}, {"ii", "*.kss"}, {"pi", "*.kps"}, {"ii", "*.kgg"}, {"pi", "*.kpg"},
};

bool copia(const QString& sorgente, const QString& destinazione)
{
    return copyFileAtomic(sorgente, paths::resolveForWriting(destinazione));
}

} // namespace

bool InstallaMemoryPronti()
{
    const bool cancella = MsgBox(QStringLiteral("Vuoi cancellare i files dei memory pronti dalla posizione di origine?"),
                                 vbYesNo + vbCritical, QStringLiteral("Zirvano"))
                          == vbYes;

    const QString origine = paths::resolveCaseInsensitive(paths::programFolder() + QStringLiteral("memorypronti/"));
    if (!CartellaEsiste(origine)) {
        profilo().MemoryProntiInstallati = true;
        return true;
    }
    QStringList destinazioni;
    for (const Passo& passo : kPassi)
        destinazioni << paths::resolveCaseInsensitive(CartellaDati() + QLatin1String(passo.cartella) + u'/');

    // The copies (each made durable on the disk, which a busy disk makes
    // slow) and the deletions run off the window's thread, which goes on
    // answering meanwhile; the start goes on once they are done.
    bool tutto = true;
    bool restati = false;
    QEventLoop attesa;
    std::thread lavoro([&] {
        for (std::size_t i = 0; i < std::size(kPassi); ++i) {
            const Passo& passo = kPassi[i];
            const QDir sorgente(paths::resolveCaseInsensitive(paths::join(origine, QLatin1String(passo.cartella))));
            if (!sorgente.exists())
                continue;
            const QFileInfoList voci =
                sorgente.entryInfoList({QLatin1String(passo.schema)}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo& voce : voci) {
                if (!copia(voce.absoluteFilePath(), paths::join(destinazioni[int(i)], voce.fileName()))) {
                    tutto = false;
                    continue;
                }
                // A read-only source is one the user wants kept.
                if (cancella && (voce.permissions() & QFileDevice::WriteOwner) && !QFile::remove(voce.absoluteFilePath()))
                    restati = true;
            }
        }
        QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
    });
    attesa.exec();
    lavoro.join();
    // A program folder the user cannot write (installed by another user):
    // the sets are copied all the same, and the user learns why the files
    // are still there.
    if (restati)
        MsgBox(TestoLingua(chiave::ProntiNonCancellati) + QStringLiteral("\n") + paths::toNative(origine), vbExclamation,
               QStringLiteral("Zirvano"));
    if (tutto)
        profilo().MemoryProntiInstallati = true;
    return tutto;
}

} // namespace zv
