/*
 * Maps the platform's colour, font and file choosers onto a control's properties or onto a path.
 * Each dialog is owned by owner->window() when an owner is given, and by none otherwise. The file
 * chooser also records the chosen name in TitoloFile.
 */
#include "services/CommDlgs.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

#include <QFileInfo>

namespace zv {

QString& TitoloFile()
{
    // One string for the whole run, shared by every file dialog.
    static QString titolo;
    return titolo;
}

bool ScegliColore(Form* owner, Control& target)
{
    const std::optional<QColor> c = chooseColor(owner ? owner->window() : nullptr, Qt::black);
    if (!c)
        return false;
    target.setForeColor(fromQColor(*c));
    return true;
}

bool ScegliFont(Form* owner, Control& target)
{
    const std::optional<FontChoice> f = chooseFont(owner ? owner->window() : nullptr);
    if (!f)
        return false;
    target.setFontBold(f->weight >= 700);
    target.setFontItalic(f->italic);
    target.setFontUnderline(f->underline);
    target.setFontName(f->face);
    // Example: pointSizeTenths 125 gives 12.5, rounded to 12; 135 gives 13.5, rounded to 14.
    target.setFontSize(double(roundHalfEven(f->pointSizeTenths / 10.0)));
    return true;
}

QString ScegliFile(Form* owner, int mode, const QString& title, const QString& initialName, const std::vector<FileFilter>& filter,
                   const QString& initialDir, const QString& defaultExt)
{
    FileRequest r;
    r.save = mode != 1;
    r.title = title;
    r.initialName = initialName;
    r.initialDir = initialDir;
    r.filters = filter;
    r.defaultExt = defaultExt;
    const QString path = chooseFile(owner ? owner->window() : nullptr, r);
    TitoloFile() = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    return path;
}

} // namespace zv
