#include "menu/ConfiguraLogic.h"

#include "menu/MenuLogic.h"
#include "services/ProfiloUtente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zv::configura {

namespace {

const QString kExtension = QStringLiteral(".ini");
const QString kDefaultPlayerFile = QStringLiteral("_predefinito.ini");

// A profile is rewritten through a temporary file beside it, named after it
// with a suffix of this many characters (".XXXXXX").
constexpr int kTemporarySuffix = 7;

} // namespace

NameCheck checkPlayerName(const QString& name, const QString& folder, int maxBytes)
{
    return paths::checkFileName(name, folder, int(QFile::encodeName(kExtension).size()) + kTemporarySuffix, maxBytes);
}

QList<ExistingPlayer> listExistingPlayers(const QString& folder)
{
    QList<ExistingPlayer> players;
    const QDir dir(folder);
    for (const QString& fileName : menulogic::listMatching(folder, QLatin1Char('*') + kExtension)) {
        if (fileName.toLower() == kDefaultPlayerFile)
            continue;
        players.append({fileName.chopped(kExtension.size()).toUpper(), dir.absoluteFilePath(fileName)});
    }
    return players;
}

QString speedText(int quarterSeconds, const QLocale& locale)
{
    // Quarters of a second have exact two-decimal forms: no rounding needed.
    QString seconds = QString::number(quarterSeconds / 4.0, 'f', 2);
    seconds.replace(u'.', locale.decimalPoint());
    return QStringLiteral("Velocità scansione: ") + seconds + QStringLiteral(" secondi");
}

InputModeControls inputModeControls(int mode, bool useFrame)
{
    mode = ModalitaInputValida(mode);
    if (mode == 0) // mouse: no highlight to tune, the pointer choice instead
        return {.restart = false,
                .useFrame = false,
                .previewFilled = true,
                .frameWidth = false,
                .speed = false,
                .systemPointer = true};
    // manual scanning (1), automatic scanning (2), keyboard (3)
    return {.restart = mode != 3,
            .useFrame = true,
            .previewFilled = !useFrame,
            .frameWidth = useFrame,
            .speed = mode == 2,
            .systemPointer = false};
}

} // namespace zv::configura
