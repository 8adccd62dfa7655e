#pragma once
// What the board benchmarks share: the ready-made sets' media, a 24-tile
// board on them, the process's processor time over a stretch of the event
// loop, deals one after the other as "Riavvia" makes them, and the rule that
// a benchmark whose board is not what it claims to measure fails the run.
#include "platform/forms/Units.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/system/Random.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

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
    installAnimatedPicture();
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

// The load average of the last minute: the machine may be shared, and every
// figure goes with it.
inline double caricoMedio()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// Set when a benchmark found its board other than it claims: the run ends
// with status 1.
inline bool& esitoFallito()
{
    static bool fallito = false;
    return fallito;
}

// Fails the benchmark `nome` with `perche`, on standard error and in its report.
inline void rifiuta(benchmark::State& state, const char* nome, const QString& perche)
{
    std::fprintf(stderr, "%s: %s\n", nome, qPrintable(perche));
    state.SkipWithError(qPrintable(perche));
    esitoFallito() = true;
}

// The deals' figures: the median, the worst and the best.
struct Figure {
    double mediana = 0, peggiore = 0, migliore = 0;
};

inline Figure figura(std::vector<double> v)
{
    Figure f;
    if (v.empty())
        return f;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    f.mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    f.peggiore = v.back();
    f.migliore = v.front();
    return f;
}

// Repaints while it counts: the controls painted, by kind, the passes in
// which a window repainted (each pass is one picture sent to the screen),
// and the timers' wake-ups, by the kind of object they woke.
class ConteggioDisegni : public QObject {
public:
    void avvia()
    {
        perTipo_.clear();
        sveglie_.clear();
        passi_ = 0;
        qApp->installEventFilter(this);
    }
    // What was counted, per second of `secondi`.
    QString ferma(double secondi)
    {
        qApp->removeEventFilter(this);
        QStringList parti;
        for (auto it = perTipo_.cbegin(); it != perTipo_.cend(); ++it)
            parti << QStringLiteral("%1 %2").arg(it.key()).arg(double(it.value()) / secondi, 0, 'f', 1);
        QStringList timer;
        for (auto it = sveglie_.cbegin(); it != sveglie_.cend(); ++it)
            timer << QStringLiteral("%1 %2").arg(it.key()).arg(double(it.value()) / secondi, 0, 'f', 1);
        return QStringLiteral("%1 window repaints/s; paints/s: %2; timer wake-ups/s: %3")
            .arg(double(passi_) / secondi, 0, 'f', 1)
            .arg(parti.join(QStringLiteral(", ")), timer.join(QStringLiteral(", ")));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++perTipo_[QString::fromLatin1(o->metaObject()->className())];
        else if (e->type() == QEvent::UpdateRequest && o->isWidgetType())
            ++passi_;
        else if (e->type() == QEvent::Timer)
            ++sveglie_[QString::fromLatin1(o->metaObject()->className())];
        return false;
    }

private:
    QMap<QString, int> perTipo_;
    QMap<QString, int> sveglie_;
    int passi_ = 0;
};

// `mani` deals on board `f` as "Riavvia" makes them, each from a seed of its
// own; after each, `prepara` brings the deal to what is measured (a text
// when it cannot: the board is not what the benchmark claims, and the run
// fails), then after `avvioMs` the process's processor time over `misuraMs`
// of the event loop. Each deal's share of one core (per cent) and the load
// are printed; the median and the worst deal are the benchmark's counters.
// Returns false when the run failed.
template <class Board>
bool perMano(benchmark::State& state, const char* nome, Board& f, int mani, const std::function<QString(Board&)>& prepara,
             int avvioMs, int misuraMs, ConteggioDisegni* disegni = nullptr)
{
    std::vector<double> quote;
    std::vector<double> carichi;
    for (int m = 0; m < mani; ++m) {
        Random::seed(std::uint64_t(1000 + m));
        f.mnuAvvia_Click();
        if (const QString errore = prepara(f); !errore.isEmpty()) {
            rifiuta(state, nome, QStringLiteral("deal %1: %2").arg(m + 1).arg(errore));
            return false;
        }
        attendi(avvioMs);
        const double primaCarico = caricoMedio();
        if (disegni)
            disegni->avvia();
        const double cpu = cpuDurante(misuraMs);
        const QString visti = disegni ? disegni->ferma(misuraMs / 1000.0) : QString();
        const double carico = (primaCarico + caricoMedio()) / 2;
        quote.push_back(cpu / (misuraMs / 1000.0) * 100.0);
        carichi.push_back(carico);
        std::printf("%s: deal %2d: %.2f %% of one core (load average %.2f) %s\n", nome, m + 1, quote.back(), carico,
                    qPrintable(visti));
        std::fflush(stdout);
    }
    const Figure q = figura(quote), c = figura(carichi);
    state.counters["median_percent"] = q.mediana;
    state.counters["worst_percent"] = q.peggiore;
    state.counters["best_percent"] = q.migliore;
    state.counters["deals"] = double(quote.size());
    state.counters["load1_median"] = c.mediana;
    std::printf("%s: %d deals: median %.2f %%, worst %.2f %%, best %.2f %% of one core (load average %.2f to %.2f)\n", nome,
                int(quote.size()), q.mediana, q.peggiore, q.migliore, c.migliore, c.peggiore);
    std::fflush(stdout);
    return true;
}

// The board at rest beside a bare window with the same 20 ms timer (a
// full-screen QWidget whose timer does nothing), five times in turn, ten
// seconds each: `apri` shows the board (a text when it is not at rest with
// its timer), `chiudi` closes it. The board's share of one core above the
// bare window's is the figure (the median of five turns).
inline void aRiposo(benchmark::State& state, const char* nome, const std::function<QString()>& apri,
                    const std::function<void()>& chiudi)
{
    constexpr int kMs = 10000;
    std::vector<double> sopra;
    ConteggioDisegni visti;
    for (int giro = 0; giro < 5; ++giro) {
        double nudo = 0;
        {
            QWidget finestra;
            finestra.setGeometry(QRect(QPoint(0, 0), QSize(1024, 768)));
            finestra.show();
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, &finestra, [] {});
            timer.start(20);
            attendi(1000);
            nudo = cpuDurante(kMs) / (kMs / 1000.0) * 100.0;
        }
        chiudi();
        if (const QString errore = apri(); !errore.isEmpty()) {
            rifiuta(state, nome, errore);
            return;
        }
        const double primaCarico = caricoMedio();
        visti.avvia();
        const double tavolo = cpuDurante(kMs) / (kMs / 1000.0) * 100.0;
        const QString diagnosi = visti.ferma(kMs / 1000.0);
        const double carico = (primaCarico + caricoMedio()) / 2;
        sopra.push_back(tavolo - nudo);
        std::printf("%s: round %d: board %.3f %%, bare window with its timer %.3f %%, above it %.3f %% of one core (load average "
                    "%.2f) %s\n",
                    nome, giro + 1, tavolo, nudo, tavolo - nudo, carico, qPrintable(diagnosi));
        std::fflush(stdout);
    }
    const Figure f = figura(sopra);
    state.counters["above_bare_median_percent"] = f.mediana;
    state.counters["above_bare_worst_percent"] = f.peggiore;
    std::printf("%s: above the bare window: median %.3f %%, worst %.3f %% of one core\n", nome, f.mediana, f.peggiore);
}

// The benchmarks' main: the offscreen platform unless another is asked for;
// status 1 when a benchmark failed, 0 when every one measured.
inline int esegui(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return esitoFallito() ? 1 : 0;
}

} // namespace zv::bench
