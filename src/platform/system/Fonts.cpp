/*
 * Finds the user's font folder, copies a font file there through copyFileAtomic, and registers the
 * copy with the running program's font database.
 */
#include "platform/system/Fonts.h"

#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace zv::fonts {

QString userFontFolder()
{
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    if (home.isEmpty())
        return {};
    return paths::join(home, QStringLiteral(".local/share/fonts/"));
}

QString installFont(const QString& source, const QString& folder, const QString& name)
{
    if (source.isEmpty() || folder.isEmpty() || name.isEmpty())
        return {};
    if (!paths::isRegularFile(source) || !QDir().mkpath(folder))
        return {};
    QString target = paths::resolveForWriting(paths::join(folder, name));
    if (!copyFileAtomic(source, target))
        return {};
    // The copy's path is returned even when the running program does not accept it as a font.
    addToProgram(target);
    return target;
}

bool addToProgram(const QString& path)
{
    // QFontDatabase needs a QGuiApplication; without one nothing is registered.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::addApplicationFont(path) >= 0;
}

} // namespace zv::fonts
