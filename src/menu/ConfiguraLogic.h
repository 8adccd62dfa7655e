#pragma once
// The parts of the settings window that need no widgets: which names a new
// player may take, the list of existing players, the speed text, which
// controls each input mode shows, and the fitting of the word previews' font
// size.
#include "platform/system/Paths.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <functional>

namespace zv::configura {

// ---- players ---------------------------------------------------------------

using paths::maxFileNameBytes;
using paths::NameCheck;

// Whether a typed name can become the name of a profile file in `folder`
// (the name plus ".ini", rewritten through a temporary file beside it). The
// empty name is refused like every name that cannot be a player's file.
// `maxFileNameBytes` <= 0 asks the file system of `folder`.
NameCheck checkPlayerName(const QString& name, const QString& folder, int maxFileNameBytes = 0);
inline bool playerNameAccepted(const QString& name, const QString& folder, int maxFileNameBytes = 0)
{
    return checkPlayerName(name, folder, maxFileNameBytes) == NameCheck::Accepted;
}

struct ExistingPlayer {
    QString name; // as the list shows it: the file name without ".ini", upper case
    QString file; // the entry's full path
};

// Every entry of `folder` whose name ends in ".ini" (any case; folders
// included), but for the default player's "_predefinito.ini", sorted by name
// without regard to case. An unreadable or missing folder gives none.
QList<ExistingPlayer> listExistingPlayers(const QString& folder);

// ---- texts -----------------------------------------------------------------

// "Velocità scansione: " + the speed in seconds with two decimals and the
// locale's decimal separator + " secondi".
QString speedText(int quarterSeconds, const QLocale& locale = QLocale());

// ---- input modes -----------------------------------------------------------

// What the input page shows for an input mode; a mode out of range is
// shown as the profile's nearest valid one.
struct InputModeControls {
    bool restart;       // CheckRiparti
    bool useFrame;      // CheckRiquadro
    bool previewFilled; // ShapeRiquadro's fill
    bool frameWidth;    // HScrollRiquadro
    bool speed;         // HScroll3 and Label7
    bool systemPointer; // CheckDisabilitaMousePersonalizzato
    bool operator==(const InputModeControls&) const = default;
};
InputModeControls inputModeControls(int mode, bool useFrame);

// ---- word previews ---------------------------------------------------------

constexpr double kPreviewDesignSize = 14.25;

} // namespace zv::configura
