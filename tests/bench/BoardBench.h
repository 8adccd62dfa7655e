#pragma once
// What the board benchmarks share: the ready-made sets' media, a 24-tile
// board on them, and the process's processor time over a stretch of the
// event loop.
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/forms/Units.h"
#include "services/Modulo1.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace zv::bench {

// The files of one kind in the ready-made sets (folder "gif", pattern
// "*.gif"), from the program folder beside the benchmarks (the build copies
// the assets there), in name order.
inline QStringList mediaPronti(const QString& folder, const QString& pattern)
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../memorypronti/") + folder);
    QStringList out;
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// A board of 24 tiles on a set of 12 pairs written in dir under setName,
// each pair one of media on both its tiles, on a 1024 x 768 screen.
template <class Board> Board& tavoloDi24(QTemporaryDir& dir, const QStringList& media, const QString& setName)
{
    QStringList righe;
    for (int i = 0; i < 12; ++i)
        righe << media.value(i % std::max<qsizetype>(1, media.size())) << media.value(i % std::max<qsizetype>(1, media.size()))
              << QString() << QString();
    const QString set = dir.filePath(setName);
    writeAnsiFileAtomic(set, joinCrLf(righe));
    paths::setProgramFolder(dir.path());
    setScreenSizeOverride(QSize(1024, 768));
    ImpostaAttesaFinta([](double) {});
    resetProfilo();
    resetPartita();
    profilo().NumeroTessere = 24;
    partita().FileMemoryScelto = set;
    Board& f = Board::get();
    f.show();
    return f;
}

inline void attendi(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's processor time, in seconds, over ms of the event loop.
inline double cpuDurante(int ms)
{
    const std::clock_t inizio = std::clock();
    attendi(ms);
    return double(std::clock() - inizio) / CLOCKS_PER_SEC;
}

} // namespace zv::bench
