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
QString productFolder();                      // settingsRoot() + "brivale/"
QString programFolder();                      // ends in '/'
void setProgramFolder(const QString& folder); // tests; empty restores the default

// A path as the program or a set file names it, made native: backslashes
// become '/', the Windows form of the settings root (any case) becomes the
// native root, and the result is resolved without regard to case.
QString toNative(const QString& path);

// The existing path whose components equal `path`'s without regard to case,
// the exact one first; `path` itself when no such path exists.
QString resolveCaseInsensitive(const QString& path);

// Where a file about to be written goes: the existing file of that name in
// any case, or else the given name in its folder, the folders resolved
// without regard to case as far as they exist.
QString resolveForWriting(const QString& path);
// toNative() for a file about to be written.
QString toNativeForWriting(const QString& path);

// A path as a set file stores it: a path inside the settings root in the
// Windows form of the root, "C:\ImpostazioniProgrammiTevra\" and the rest
// with backslashes, which every copy of the program on any system reads as
// its own root; any other path unchanged.
QString toWindowsForm(const QString& path);

// Whether a typed name can be the name of one file or folder in `folder`.
enum class NameCheck {
    Accepted,
    Empty,
    ForbiddenCharacter, // \ / : * ? " < > |, a control character or DEL
    Reserved,           // "." or ".."
    TooLong,            // with `extraBytes` more, the name would not fit the file system
};
// `extraBytes`: bytes the name will carry besides itself (an extension, the
// suffix of a temporary file). `maxBytes` <= 0 asks the file system of `folder`.
NameCheck checkFileName(const QString& name, const QString& folder, int extraBytes = 0, int maxBytes = 0);

// The longest file name, in bytes, that `folder`'s file system takes (255
// when it cannot be asked).
int maxFileNameBytes(const QString& folder);

// Whether `path` (native) names an existing regular file, following links:
// folders, devices, pipes and sockets are not files to load media from.
bool isRegularFile(const QString& path);

// A media path as a set file or a control names it (Windows form of the
// root, any case, or relative to the program folder), made native.
QString toNativeMedia(const QString& path);
// The one check made before a picture, a movie or a sound is loaded: the
// media path names an existing regular file. A set naming /dev/zero, a pipe
// or a folder loads nothing instead of hanging or failing later.
bool isMediaFile(const QString& path);

// Joins a folder (with or without a trailing separator) and a name.
QString join(const QString& folder, const QString& name);

} // namespace zv::paths
