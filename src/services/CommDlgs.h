#pragma once
// The program's common dialogs: a colour for a control's text, a font for a
// control, a file to open or a name to save. TitoloFile keeps the name
// (without folder) of the file chosen in the last file dialog.
#include "platform/dialogs/CommonDialogs.h"

#include <QString>
#include <vector>

namespace zv {

class Form;
class Control;

// The file name of the last file dialog; "" before the first one and after
// a cancelled one.
QString& TitoloFile();

// The colour dialog, owned by `owner`: OK sets the target's ForeColor and
// answers true; Cancel changes nothing and answers false.
bool ScegliColore(Form* owner, Control& target);

// The font dialog (it opens with its own defaults): OK gives the target the
// chosen face, size (whole points, halves to the even neighbour), bold
// (weight 700 or more), italic and underline, and answers true.
bool ScegliFont(Form* owner, Control& target);

// mode 1: the open dialog, any other mode: the save dialog. Returns the full
// path chosen, or "" when cancelled; sets TitoloFile either way.
QString ScegliFile(Form* owner, int mode, const QString& title, const QString& initialName, const std::vector<FileFilter>& filter,
                   const QString& initialDir, const QString& defaultExt);

} // namespace zv
