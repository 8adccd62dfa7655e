#pragma once
// The program's modules: shared libraries that stand beside the executable
// (libbrivale_audio.so, libbrivale_video.so) and hold what only some runs
// need, with the libraries it brings. Each is loaded when one of its
// functions is first asked for, from any thread, and never unloaded: what
// it made may live until the end of the run.
#include <QFunctionPointer>
#include <QString>

namespace zv {

// The exported function `symbol` of the module `name` (without "lib" and
// ".so") in the program's folder; null when the module or the function is
// missing, or before the application object stands. A module that could not
// be loaded is not tried again.
QFunctionPointer programModuleFunction(const QString& name, const char* symbol);

} // namespace zv
