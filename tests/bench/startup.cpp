// Time from process start to the splash window on screen, beside a bare Qt
// window started the same way. Each iteration starts a fresh process (this
// executable in a child role) and stops the clock when the child reports
// that its window was exposed.
#include "services/Cartelle.h"
#include "services/ProfiloUtente.h"
#include "services/Programma.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* gSelf = nullptr;
QString gHome;

void reportShownAndExit()
{
    std::puts("shown");
    std::fflush(stdout);
    std::_Exit(0);
}

class ExposeWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Expose)
            QTimer::singleShot(0, [] { reportShownAndExit(); });
        return false;
    }
};

int runChild(int argc, char** argv, const char* role)
{
    QApplication app(argc, argv);
    if (std::strcmp(role, "--child-app") == 0)
        return zv::EseguiProgramma([] { reportShownAndExit(); });
    QWidget w;
    w.winId();
    ExposeWatcher watcher;
    w.windowHandle()->installEventFilter(&watcher);
    w.showFullScreen();
    return QApplication::exec();
}

// A settings tree whose default profile has seen the ready-made question, so
// that a start goes straight to the splash.
void prepareHome(const QString& home)
{
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    for (const QString& folder : zv::CartelleImpostazioni())
        QDir().mkpath(folder);
    zv::SelezionaGiocatore(QStringLiteral("_predefinito"));
    zv::ImpostaPredefiniti();
    zv::profilo().MemoryProntiInstallati = true;
    zv::SalvaProfilo();
    qputenv("HOME", ownHome);
    gHome = home;
}

void startTo(benchmark::State& state, const char* role)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), gHome);
        child.setProcessEnvironment(env);
        child.start(QString::fromLocal8Bit(gSelf), {QString::fromLatin1(role)});
        if (!child.waitForStarted(10000) || !child.waitForReadyRead(30000)) {
            state.SkipWithError("the child did not show its window");
            child.kill();
            child.waitForFinished();
            break;
        }
        child.waitForFinished(10000);
    }
}

void BM_StartToSplash(benchmark::State& state) { startTo(state, "--child-app"); }
void BM_StartToBareWindow(benchmark::State& state) { startTo(state, "--child-bare"); }

BENCHMARK(BM_StartToBareWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartToSplash)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    gSelf = argv[0];
    if (argc > 1 && std::strncmp(argv[1], "--child-", 8) == 0)
        return runChild(argc, argv, argv[1]);
    QTemporaryDir home;
    {
        int n = 1;
        QCoreApplication core(n, argv);
        gSelf = strdup(QCoreApplication::applicationFilePath().toLocal8Bit().constData());
        prepareHome(home.path());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
