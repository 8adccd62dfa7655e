#pragma once
// Where the program keeps its files.
//  - the settings root: $HOME/ImpostazioniProgrammiTevra/ (on Windows
//    C:\ImpostazioniProgrammiTevra\), with the product folder "brivale/";
//  - the program folder: the folder the executable stands in (tests set it).
// Folder paths always end in '/'. File and folder names compare without
// regard to case: a path whose exact name is missing is resolved against the
// names that exist.
#include <QString>

namespace zv::paths {

// Empty when there is no home folder to put it in.
QString settingsRoot();
QString productFolder();   // settingsRoot() + "brivale/"
QString programFolder();   // ends in '/'
void setProgramFolder(const QString& folder); // tests; empty restores the default

// A path as the program or a set file names it, made native: backslashes
// become '/', the Windows form of the settings root (any case) becomes the
// native root, and the result is resolved without regard to case.
QString toNative(const QString& path);

// The existing path whose components equal `path`'s without regard to case,
// the exact one first; `path` itself when no such path exists.
QString resolveCaseInsensitive(const QString& path);

// Joins a folder (with or without a trailing separator) and a name.
QString join(const QString& folder, const QString& name);

} // namespace zv::paths
