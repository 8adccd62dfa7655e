#pragma once
// The colour, font and file dialogs, each with a handler that answers it in
// place of a person while installed (DialogHandler.h).
#include "platform/dialogs/DialogHandler.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace zv {

// ---- colour ---------------------------------------------------------------
struct ColorRequest {
    QColor initial;
};
// Solid colours only; the custom colours start empty at every call.
std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial = Qt::black);
using ColorDialogHandler = DialogHandler<ColorRequest, QColor>;

// ---- font -----------------------------------------------------------------
struct FontChoice {
    QString face;
    int pointSizeTenths = 0; // 105 for 10.5 points
    int weight = 400;        // 400 regular, 700 bold
    bool italic = false, underline = false, strikeOut = false;
};
struct FontRequest {};
// Opens with the dialog's own default font.
std::optional<FontChoice> chooseFont(QWidget* owner);
using FontDialogHandler = DialogHandler<FontRequest, FontChoice>;

// ---- files ----------------------------------------------------------------
struct FileFilter {
    QString description;
    QString patterns; // "*.swf" or "*.gif;*.png"
};
struct FileRequest {
    bool save = false;
    QString title;
    QString initialName; // a name, or a pattern such as "*.swf" applied to the list
    QString initialDir;
    std::vector<FileFilter> filters;
    QString defaultExt; // without the dot, added to a name given without extension
};
// The full path chosen, or "" when cancelled. The open dialog takes only
// existing files; the save dialog asks before replacing an existing file
// (a message box, vbYesNo; "No" goes back to the dialog).
QString chooseFile(QWidget* owner, const FileRequest& request);
// A handler's answer is the name the user picks or types in the dialog.
using FileDialogHandler = DialogHandler<FileRequest, QString>;

} // namespace zv
