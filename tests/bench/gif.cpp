// The GIF board's window with 24 tiles: the time of a deal, and the
// processor time of the board with its 24 animated GIFs running, over ten
// deals (every pair found and its players started, then the event loop
// left to run for eight seconds of real time), on the twelve GIFs of the
// ready-made sets, each on two tiles as a deal puts them, at the tile size
// of a 24-tile board on a 1024 x 768 screen. The same run measures today's
// players and, beside them, players as they were before their frames were
// shared: each with a QMovie of its own that decodes the file again on
// every loop, its frames smooth-scaled to the tile every time one is shown.
#include "BoardBench.h"
#include "board/Tavoli.h"
#include "platform/forms/Control.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/Units.h"
#include "platform/media/GifFrames.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/system/Random.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace zv;

namespace {

QStringList gifPronte() { return bench::mediaPronti(QStringLiteral("gif"), QStringLiteral("*.gif")); }

// A board of 24 tiles on a set of 12 pairs, each pair one GIF of the
// ready-made sets on both its tiles.
FormmemGG& tavoloDi24(QTemporaryDir& dir) { return bench::tavoloDi24<FormmemGG>(dir, gifPronte(), QStringLiteral("bench.kgg")); }

// A text when the ready-made GIFs are not at hand: the board would measure
// nothing.
QString senzaGif()
{
    const qsizetype n = gifPronte().size();
    return n == 12 ? QString() : QStringLiteral("%1 ready-made GIFs found, not 12 (is the program folder built?)").arg(n);
}

// False, with the benchmark `nome` failed, when the ready-made GIFs are not
// at hand.
bool gifAPortata(benchmark::State& state, const char* nome)
{
    const QString errore = senzaGif();
    if (!errore.isEmpty())
        bench::rifiuta(state, nome, errore);
    return errore.isEmpty();
}

// The deal of 24 tiles on the GIF board's window ("Riavvia"): layout, the
// still pictures loaded, the tiles moved onto their places.
void BM_Deal24OnTheBoardWindow(benchmark::State& state)
{
    if (!gifAPortata(state, "BM_Deal24OnTheBoardWindow"))
        return;
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    for (auto _ : state)
        f.mnuAvvia_Click();
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Deal24OnTheBoardWindow)->Unit(benchmark::kMicrosecond);

// The players as they were: a QMovie each, every frame smooth-scaled to the
// tile when it is shown.
class GiocatoreDiIeri : public QLabel {
public:
    GiocatoreDiIeri(const QString& file, QWidget* parent) : QLabel(parent), movie_(new QMovie(file, QByteArray(), this))
    {
        setAlignment(Qt::AlignCenter);
        connect(movie_, &QMovie::frameChanged, this,
                [this] { setPixmap(movie_->currentPixmap().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)); });
        movie_->jumpToFrame(0);
    }
    void avvia() { movie_->start(); }

private:
    QMovie* movie_;
};

// Ten seconds of the board from the moment its pictures start;
// with a second argument of 1, ten seconds after their first three seconds (every
// frame decoded and scaled by then: the board as it plays on).
double cpuInDieciSecondi(const benchmark::State& state)
{
    if (state.range(0) == 1)
        bench::attendi(3000);
    return bench::cpuDurante(10000);
}

void riporta(benchmark::State& state, double cpu, QSize lato)
{
    state.counters["cpu_seconds"] = cpu;
    state.counters["cpu_percent"] = cpu / 10.0 * 100.0;
    state.counters["tile_px"] = lato.width();
    state.counters["gifs"] = double(gifPronte().size());
    state.counters["decodes"] = GifFrames::decodesStarted();
    state.counters["entries"] = GifFrames::liveEntries();
    state.counters["load1"] = bench::caricoMedio();
}

// Reading the twelve GIFs whole, alone and with every frame smooth-scaled
// to the tile: the one-time work of a board's pictures.
void BM_DecodeTwelveGifs(benchmark::State& state)
{
    if (!gifAPortata(state, "BM_DecodeTwelveGifs"))
        return;
    const QStringList gif = gifPronte();
    const bool scale = state.range(0) == 1;
    for (auto _ : state)
        for (const QString& file : gif) {
            QImageReader r(file);
            for (QImage i = r.read(); !i.isNull(); i = r.read())
                benchmark::DoNotOptimize(scale ? i.scaled(147, 147, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : i);
        }
}
BENCHMARK(BM_DecodeTwelveGifs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every pair of the deal found, one after the other (a quarter of a second
// apart at most, as a quick player finds them): its places and still faces
// hidden, its players shown and started as a found pair starts them. A text when the
// board is not 24 running players of the 12 ready-made GIFs.
QString tuttoTrovato(FormmemGG& f)
{
    if (const QString errore = senzaGif(); !errore.isEmpty())
        return errore;
    // Every pair found: the places that covered the tiles are hidden.
    for (int k = 0; k < 24; ++k)
        f.ctl(QStringLiteral("FramePosto"), k).setVisible(false);
    QSet<QString> file;
    int avviati = 0;
    for (int p = 0; p < 12; ++p) {
        for (int l = 0; l < 2; ++l) {
            f.controlloTessera(p, l).setVisible(false);
            AnimationControl* ani = f.animazioneTessera(p, l);
            ani->setVisible(true);
            ani->setFileAnimazione(ani->tag());
            ani->avviaAnimazione();
            if (ani->animazioneAvviata()) {
                ++avviati;
                file.insert(ani->fileAnimazione());
            }
        }
        bench::attendi(Random::below(250));
    }
    if (avviati != 24 || file.size() != 12)
        return QStringLiteral("%1 pictures animated, %2 of them different, not 24 of 12").arg(avviati).arg(file.size());
    return {};
}

// Today's board over ten deals, each measured for eight seconds after a
// first one.
void BM_Board24AnimatedGifs(benchmark::State& state)
{
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    bench::ConteggioDisegni disegni;
    for (auto _ : state)
        bench::perMano<FormmemGG>(state, "GIF board", f, 10, tuttoTrovato, 1000, 8000, &disegni);
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Board24AnimatedGifs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same board at rest, no picture animated: what the board costs of its
// own (its focus timer), beneath the figures above.
void BM_Board24AtRest(benchmark::State& state)
{
    if (!gifAPortata(state, "BM_Board24AtRest"))
        return;
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    double cpu = 0;
    for (auto _ : state)
        cpu = cpuInDieciSecondi(state);
    riporta(state, cpu, f.animazioneTessera(0, 0)->widget()->size());
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Board24AtRest)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same board with the players as they were, in the same places.
void BM_Board24AnimatedGifsAsBefore(benchmark::State& state)
{
    if (!gifAPortata(state, "BM_Board24AnimatedGifsAsBefore"))
        return;
    QTemporaryDir dir;
    FormmemGG& f = tavoloDi24(dir);
    std::vector<GiocatoreDiIeri*> giocatori;
    QSize lato;
    for (int k = 0; k < 24; ++k)
        f.ctl(QStringLiteral("FramePosto"), k).setVisible(false);
    for (int p = 0; p < 12; ++p)
        for (int l = 0; l < 2; ++l) {
            f.controlloTessera(p, l).setVisible(false);
            AnimationControl* ani = f.animazioneTessera(p, l);
            QWidget* w = ani->widget();
            auto* g = new GiocatoreDiIeri(ani->tag(), w->parentWidget());
            g->setGeometry(w->geometry());
            g->show();
            g->raise();
            g->avvia();
            giocatori.push_back(g);
            lato = w->size();
        }
    double cpu = 0;
    for (auto _ : state)
        cpu = cpuInDieciSecondi(state);
    riporta(state, cpu, lato);
    for (GiocatoreDiIeri* g : giocatori)
        delete g;
    f.unload();
    ImpostaAttesaFinta({});
}
BENCHMARK(BM_Board24AnimatedGifsAsBefore)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return bench::esegui(argc, argv); }
