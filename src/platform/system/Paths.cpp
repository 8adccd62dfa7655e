#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zv::paths {

namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString withSlash(QString p)
{
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

const QString kWindowsRoot = QStringLiteral("c:/impostazioniprogrammitevra/");

} // namespace

QString settingsRoot()
{
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    if (home.isEmpty())
        return {};
    return withSlash(QDir::cleanPath(home)) + QStringLiteral("ImpostazioniProgrammiTevra/");
}

QString productFolder()
{
    const QString root = settingsRoot();
    return root.isEmpty() ? QString() : root + QStringLiteral("brivale/");
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder) { programFolderOverride() = withSlash(folder); }

QString join(const QString& folder, const QString& name) { return withSlash(folder) + name; }

QString toNative(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.size() >= kWindowsRoot.size() && p.left(kWindowsRoot.size()).compare(kWindowsRoot, Qt::CaseInsensitive) == 0) {
        const QString root = settingsRoot();
        if (!root.isEmpty())
            p = root + p.mid(kWindowsRoot.size());
    } else if (p.compare(kWindowsRoot.chopped(1), Qt::CaseInsensitive) == 0) {
        p = settingsRoot();
    }
    return resolveCaseInsensitive(p);
}

QString resolveCaseInsensitive(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const bool trailing = path.endsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = current + part;
        QString next;
        if (QFileInfo::exists(exact)) {
            next = exact;
        } else {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + e;
                    break;
                }
            }
            if (next.isEmpty())
                return path;
        }
        current = (i + 1 < parts.size()) ? next + u'/' : next;
    }
    if (trailing && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

} // namespace zv::paths
