#pragma once
// A throw-away home folder and program folder for one test: HOME points into
// a temporary folder, the program folder is another one; both are restored
// when the object goes.
#include "platform/system/Paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace zv::test {

// The built program folder with the shipped assets: $ZIRVANO_ASSETS when the
// test runner sets it, else the folder above the test executables.
inline QString assetsFolder()
{
    const QString fromEnv = qEnvironmentVariable("ZIRVANO_ASSETS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

class TempEnvironment {
public:
    TempEnvironment() : oldHome_(qgetenv("HOME")), hadHome_(qEnvironmentVariableIsSet("HOME"))
    {
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QDir(dir_.path()).mkpath(QStringLiteral("program"));
        qputenv("HOME", home().toLocal8Bit());
        paths::setProgramFolder(program());
    }
    ~TempEnvironment()
    {
        if (hadHome_)
            qputenv("HOME", oldHome_);
        else
            qunsetenv("HOME");
        paths::setProgramFolder(QString());
    }
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    QString root() const { return dir_.path(); }
    QString home() const { return dir_.path() + QStringLiteral("/home"); }
    QString program() const { return dir_.path() + QStringLiteral("/program/"); }

    // Writes `bytes` to `path`, creating its folder.
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    bool hadHome_;
};

} // namespace zv::test
