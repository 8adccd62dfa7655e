// The GIF board's window with 24 tiles: the time of a deal, and the
// processor time of the board with its 24 animated GIFs running for ten
// seconds (every animated player shown and started, then the event loop
// left to run for ten seconds of real time).
// The GIF (64 x 64 pixels, a ball in 6 frames of 50 ms) was drawn with
// ImageMagick:
//   convert -size 64x64 xc:white -fill '#3070e0' -draw 'circle 12,32 12,22' ( ... 20, 28, 36, 44, 52 ... )
//           -set delay 5 -loop 0 palla.gif
#include "board/Tavoli.h"
#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "services/Modulo1.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

using namespace zv;

namespace {

const char* const kPalla =
    "R0lGODlhQABAAPMIADBw4ER+43qj65i48L7S9ePr+/T3/fj6/v///wAAAAAAAAAAAAAAAAAAAAAAAAAAACH5BAAFAAAAIf8LTkVU"
    "U0NBUEUyLjADAQAAACwAAAAAQABAAAAEoRDJSau9OOvNu/9gKI5kaZ5oqq5s675wLM90bd94ru987//AoHBItBkIggAgICAYiocB"
    "YEqlDg7CQnVbLQC13DDA2zuIz1ie9Bwe8Azs81NHiIsJO4E9LNgp91sBO4BhfoRVgjp6h1N9dIxTeDpwkHM6a4RuPGaHaTxge2Q+"
    "oGyiP1FnV0VHSUtNlkWxsrO0tba3uLm6u7y9vr/AwcLDxLwRACH5BAAFAAAALAAAAABAAEAAAAShEMlJq7046827/2AojmRpnmiq"
    "rmzrvnAsz3Rt33iu73zv/8CgcEj0GQiCACAgIBiKhwFgSqUODsJCdVstALXcMMDbO4jPWJ70HB7wDOzzU0eIiwk7gT0s2Cn3WwE7"
    "gGF+hFWCOnqHU310jFN4OnCQczprhG48ZodpPGB7ZD6gbKI/UWdXRUdJS02WRbGys7S1tre4ubq7vL2+v8DBwsPEtBEAIfkEAAUA"
    "AAAsAAAAAEAAQAAABKIQyUmrvTjrzbv/YCiOZGmeaKqubOu+cCzPdG3feK7vfO//wKBwSCwiDARBABAQEAzFwwBArVYHB2HByrUW"
    "gNuuGPDtHcboLG+KFg94hjYaqiPIx4Sd4C4W7JZ8XAE7gWJ/hVaDOnuIVH51jVR5OnGRdDpshW88Z4hqPGF8ZT6hbaM/UmhYRUhK"
    "TE6XRrKztLW2t7i5uru8vb6/wMHCw8TFLBEAIfkEAAUAAAAsAAAAAEAAQAAABKIQyUmrvTjrzbv/YCiOZGmeaKqubOu+cCzPdG3f"
    "eK7vfO//wKBwSCxmDARBABAQEAzFwwBArVYHB2HByrUWgNuuGPDtHcboLG+KFg94hjYaqiPIx4Sd4C4W7JZ8XAE7gWJ/hVaDOnuI"
    "VH51jVR5OnGRdDpshW88Z4hqPGF8ZT6hbaM/UmhYRUhKTE6XRrKztLW2t7i5uru8vb6/wMHCw8TFJBEAIfkEAAUAAAAsAAAAAEAA"
    "QAAABKIQyUmrvTjrzbv/YCiOZGmeaKqubOu+cCzPdG3feK7vfO//wKBwSCyGDARBABAQEAzFwwBArVYHB2HByrUWgNuuGPDtHcbo"
    "LG+KFg94hjYaqiPIx4Sd4C4W7JZ8XAE7gWJ/hVaDOnuIVH51jVR5OnGRdDpshW88Z4hqPGF8ZT6hbaM/UmhYRUhKTE6XRrKztLW2"
    "t7i5uru8vb6/wMHCw8TFHBEAIfkEAAUAAAAsAAAAAEAAQAAABKIQyUmrvTjrzbv/YCiOZGmeaKqubOu+cCzPdG3feK7vfO//wKBw"
    "SCymDARBABAQEAzFwwBArVYHB2HByrUWgNuuGPDtHcboLG+KFg94hjYaqiPIx4Sd4C4W7JZ8XAE7gWJ/hVaDOnuIVH51jVR5OnGR"
    "dDpshW88Z4hqPGF8ZT6hbaM/UmhYRUhKTE6XRrKztLW2t7i5uru8vb6/wMHCw8TFFBEAOw==";

// A board of 24 tiles on a set of 12 pairs of one GIF; returns the set's
// folder, which must outlive the board.
FormmemGG& tavoloDi24(QTemporaryDir& dir)
{
    const QString gif = dir.filePath(QStringLiteral("palla.gif"));
    writeFileAtomic(gif, QByteArray::fromBase64(kPalla));
    QStringList righe;
    for (int i = 0; i < 12; ++i)
        righe << gif << gif << QString() << QString();
    const QString set = dir.filePath(QStringLiteral("bench.kgg"));
    writeAnsiFileAtomic(set, joinCrLf(righe));
    paths::setProgramFolder(dir.path());
    setScreenSizeOverride(QSize(1024, 768));
    ImpostaAttesaFinta([](double) {});
    resetProfilo();
    resetPartita();
    profilo().NumeroTessere = 24;
    partita().FileMemoryScelto = set;

    FormmemGG& f = FormmemGG::get();
    f.show();
    return f;
}

// The deal of 24 tiles on the GIF board's window ("Riavvia"): layout, the
// still pictures loaded, the tiles moved onto their places.
void BM_Deal24OnTheBoardWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    for (auto _ : state)
        f.mnuAvvia_Click();
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Deal24OnTheBoardWindow)->Unit(benchmark::kMicrosecond);

void BM_Board24AnimatedGifs(benchmark::State& state)
{
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    for (int p = 0; p < 12; ++p)
        for (int lato = 0; lato < 2; ++lato) {
            Control* ani = f.animazioneTessera(p, lato);
            ani->setVisible(true);
            ani->setFileAnimazione(ani->tag());
            ani->avviaAnimazione();
        }
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t inizio = std::clock();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu = double(std::clock() - inizio) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_seconds"] = cpu;
    state.counters["cpu_percent"] = cpu / 10.0 * 100.0;
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Board24AnimatedGifs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
