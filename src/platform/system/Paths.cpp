/*
 * Turns the program's path forms into native paths and checks typed file names. toNative maps the
 * Windows form of the settings root onto $HOME/ImpostazioniProgrammiTevra/ and then resolves each
 * component without regard to case. toNativeForWriting does the same but walks up through the
 * folders when the file itself does not exist yet. toWindowsForm goes the other way. The program
 * folder is shared state: setProgramFolder sets it, and programFolder falls back to the
 * executable's folder while it is empty.
 */
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>

namespace zv::paths {

namespace {

QString& programFolderOverride()
{
    // A function-local static, so setProgramFolder and programFolder read and write the same
    // string; an empty string means the executable's folder.
    static QString folder;
    return folder;
}

QString withSlash(QString p)
{
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Lower case with '/' separators: it is only compared without regard to case, after backslashes
// are turned into '/'.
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

namespace {

QString windowsRootMapped(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // Replaces the prefix when it matches. For example,
    // "C:\ImpostazioniProgrammiTevra\brivale\x.ini" becomes root + "brivale/x.ini". Without a home
    // folder the path keeps its forward slashes and the Windows root.
    if (p.size() >= kWindowsRoot.size() && p.left(kWindowsRoot.size()).compare(kWindowsRoot, Qt::CaseInsensitive) == 0) {
        const QString root = settingsRoot();
        if (!root.isEmpty())
            p = root + p.mid(kWindowsRoot.size());
    } else if (p.compare(kWindowsRoot.chopped(1), Qt::CaseInsensitive) == 0) {
        // The root written without its last slash maps to the native root, which is empty when
        // there is no home.
        p = settingsRoot();
    }
    return p;
}

} // namespace

QString resolveForWriting(const QString& path)
{
    QString whole = resolveCaseInsensitive(path);
    // Uses the whole-path result when resolution found a different existing path or the path
    // itself exists; an empty path stays empty.
    if (whole.isEmpty() || whole != path || QFileInfo::exists(path))
        return whole;
    QString p = path;
    const bool trailing = p.endsWith(u'/') && p.size() > 1;
    if (trailing)
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    // No folder part, or only "/" before the name: nothing is left to resolve.
    if (slash <= 0)
        return path;
    // Resolves the folder recursively and keeps the name as given. For example,
    // "/home/u/Docs/new.txt" with "/home/u/docs" on disk gives "/home/u/docs/new.txt".
    const QString folder = resolveForWriting(p.left(slash));
    return folder + p.mid(slash) + (trailing ? QStringLiteral("/") : QString());
}

QString toNative(const QString& path) { return resolveCaseInsensitive(windowsRootMapped(path)); }

QString toNativeForWriting(const QString& path) { return resolveForWriting(windowsRootMapped(path)); }

QString toWindowsForm(const QString& path)
{
    QString root = settingsRoot();
    if (root.isEmpty() || path.isEmpty())
        return path;
    const QString native = QString(path).replace(u'\\', u'/');
    // The root itself, or anything not strictly inside it, is returned unchanged.
    if (native.size() <= root.size() || native.left(root.size()).compare(root, Qt::CaseInsensitive) != 0)
        return path;
    QString rest = native.mid(root.size());
    rest.replace(u'/', u'\\');
    return QStringLiteral("C:\\ImpostazioniProgrammiTevra\\") + rest;
}

NameCheck checkFileName(const QString& name, const QString& folder, int extraBytes, int maxBytes)
{
    if (name.isEmpty())
        return NameCheck::Empty;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    if (std::any_of(name.begin(), name.end(),
                    [](QChar c) { return c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c); }))
        return NameCheck::ForbiddenCharacter;
    if (name == u"." || name == u"..")
        return NameCheck::Reserved;
    if (maxBytes <= 0)
        maxBytes = maxFileNameBytes(folder);
    // Counts bytes in the local 8-bit encoding, so a character may count as several bytes. For
    // example, a 250-byte name with 6 extra bytes against 255 gives TooLong.
    if (QFile::encodeName(name).size() + extraBytes > maxBytes)
        return NameCheck::TooLong;
    return NameCheck::Accepted;
}

int maxFileNameBytes(const QString& folder)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const long n = ::pathconf(native.constData(), _PC_NAME_MAX);
    // pathconf gives -1 when it cannot answer; the result is capped at 65535 so it fits an int.
    return n > 0 ? int(std::min<long>(n, 65535)) : 255;
#else
    (void)folder;
    return 255;
#endif
}

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString toNativeMedia(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString native = toNative(path);
    // A path still relative after mapping is taken against the program folder and resolved again.
    if (QFileInfo(native).isRelative())
        native = resolveCaseInsensitive(join(programFolder(), native));
    return native;
}

bool isMediaFile(const QString& path) { return isRegularFile(toNativeMedia(path)); }

QString resolveCaseInsensitive(const QString& path)
{
    // An existing path is returned exactly as given, without any case matching.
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
            // A relative path starts its search in the current working folder.
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                // When several entries differ only in case, the first one in the listing's order
                // is taken.
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + e;
                    break;
                }
            }
            // Any component with no match leaves the whole path unchanged.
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
