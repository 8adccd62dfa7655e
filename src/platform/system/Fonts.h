#pragma once
// Fonts the program brings along: a font file is copied into the user's font
// folder, where the desktop finds it at the next start, and added to the
// running program at once.
#include <QString>

namespace zv::fonts {

// The user's font folder: $HOME/.local/share/fonts/ ("" without a home).
QString userFontFolder();

// Copies `source` into `folder` (created when missing) under `name`,
// replacing a file of that name, and adds the copy to the running program.
// Returns the copy's path, or "" when the copy failed.
QString installFont(const QString& source, const QString& folder, const QString& name);

// Adds a font file to the running program; false when it is no font.
bool addToProgram(const QString& path);

} // namespace zv::fonts
