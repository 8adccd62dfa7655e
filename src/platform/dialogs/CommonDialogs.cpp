/*
 * Colour, font and file choosers. Each hands the request to an installed handler when there is
 * one, and otherwise shows Qt's dialog; a cancelled dialog gives no value. chooseFile loops until
 * an answer passes its checks. It resolves the path and adds the default extension. Opening then
 * needs an existing file, and saving needs an existing folder and consent to replace. A failed
 * check shows a message and asks again.
 */
#include "platform/dialogs/CommonDialogs.h"

#include "platform/dialogs/MessageBox.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace zv {

std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial)
{
    if (auto* handler = ColorDialogHandler::installed())
        return handler->ask(ColorRequest{initial});
    // The dialog's custom colours are reset to black before every showing.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::black);
    const QColor c = QColorDialog::getColor(initial, owner);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<FontChoice> chooseFont(QWidget* owner)
{
    if (auto* handler = FontDialogHandler::installed())
        return handler->ask(FontRequest{});
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, owner);
    if (!ok)
        return std::nullopt;
    FontChoice c;
    c.face = f.family();
    // The size is kept in tenths of a point: 10.5 pt gives 105.
    c.pointSizeTenths = qRound(f.pointSizeF() * 10);
    c.weight = int(f.weight());
    c.italic = f.italic();
    c.underline = f.underline();
    c.strikeOut = f.strikeOut();
    return c;
}

namespace {

std::optional<QString> askForFile(QWidget* owner, const FileRequest& r)
{
    if (auto* handler = FileDialogHandler::installed())
        return handler->ask(r);
    QFileDialog dialog(owner, r.title, r.initialDir);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // asked below, the same way in tests
    QStringList filters;
    const bool namePattern = r.initialName.contains(QLatin1Char('*')) || r.initialName.contains(QLatin1Char('?'));
    // An initial name with * or ? becomes the first filter, "*.kps (*.kps)", and is not
    // preselected.
    if (namePattern)
        filters << QStringLiteral("%1 (%2)").arg(r.initialName, r.initialName);
    for (const FileFilter& f : r.filters)
        filters << QStringLiteral("%1 (%2)").arg(f.description, QString(f.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!namePattern && !r.initialName.isEmpty())
        dialog.selectFile(r.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// The file dialog's own messages, in the words of Qt's file dialog, so
// that Qt's translation of the program's language gives them (Italian in
// the Italian program).
QString fileDialogText(const char* source, const QString& name)
{
    // Looks up the text in Qt's QFileDialog context, then fills %1 with the name.
    return QCoreApplication::translate("QFileDialog", source).arg(name);
}

} // namespace

QString chooseFile(QWidget* owner, const FileRequest& request)
{
    for (;;) {
        const std::optional<QString> answer = askForFile(owner, request);
        // A cancel or an empty answer is the only way out of the loop without a path.
        if (!answer || answer->isEmpty())
            return QString();
        // A relative answer is joined to initialDir and cleaned: "sub/../a.txt" in "/d" becomes
        // "/d/a.txt".
        QString path = QDir::cleanPath(QFileInfo(*answer).isRelative() && !request.initialDir.isEmpty()
                                           ? QDir(request.initialDir).filePath(*answer)
                                           : *answer);
        // "nome" gets the default extension; "nome." and "a.txt" do not.
        if (!request.defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
            path += QLatin1Char('.') + request.defaultExt;
        const QFileInfo info(path);
        if (!request.save) {
            if (info.isFile())
                return QFileInfo(path).absoluteFilePath();
            MsgBox(fileDialogText("%1\nFile not found.\nPlease verify the correct file name was given.", info.fileName()),
                   vbOKOnly | vbExclamation, request.title);
            continue;
        }
        if (!info.absoluteDir().exists()) {
            MsgBox(fileDialogText("%1\nDirectory not found.\nPlease verify the correct directory name was given.",
                                  QDir::toNativeSeparators(info.absolutePath())),
                   vbOKOnly | vbExclamation, request.title);
            continue;
        }
        // The default button is No; any answer but Yes shows the dialog again.
        if (info.exists()
            && MsgBox(fileDialogText("%1 already exists.\nDo you want to replace it?", info.fileName()),
                      vbYesNo | vbExclamation | vbDefaultButton2, request.title)
                   != vbYes)
            continue;
        return info.absoluteFilePath();
    }
}

} // namespace zv
