// SWF engine benchmarks: parsing a large movie, one board frame of 24
// small movies drawn at tile size, and the processor time of the
// Flash-with-Flash board's window over ten deals with its 24 tile movies
// playing at their frame rate (the twelve movies of the ready-made sets,
// each on two tiles, at the tile size of a 24-tile board on a 1024 x 768
// screen): today's controls, drawn together, beside controls that each draw
// on their own, and the board at rest beside a bare window with its timer.
#include "BoardBench.h"
#include "board/Tavoli.h"
#include "platform/forms/Control.h"
#include "platform/forms/PictureControls.h"
#include "platform/forms/TimerControl.h"
#include "platform/forms/Units.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"
#include "platform/swf/SwfPlayer.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "swfwriter/SwfWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace zv::swf;

namespace {

// About 3000 shapes with gradients and outlines, a bitmap, and 600 frames
// that move 200 objects each.
QByteArray largeMovie()
{
    SwfWriter w(QSizeF(640, 480), 24);
    w.setBackground(Qt::white);
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(QColor(30, 120, 200, 200));
    int bmp = w.defineBitsLossless(img);
    std::vector<int> ids;
    for (int i = 0; i < 3000; ++i) {
        ShapeBuilder s;
        QRectF box(0, 0, 400 + i % 300, 300 + i % 200);
        int f = s.addFill(i % 3 == 0   ? linearFill({{0, Qt::red}, {0.5, Qt::yellow}, {1, Qt::blue}}, gradientBox(box, i))
                          : i % 3 == 1 ? radialFill({{0, Qt::white}, {1, Qt::darkGreen}}, gradientBox(box))
                                       : bitmapFill(std::uint16_t(bmp), Matrix{20, 0, 0, 20, 0, 0}, false));
        int l = s.addLine(lineStyle(20 + i % 40, Qt::black));
        s.ellipse(box.center(), box.width() / 2, box.height() / 2, f, l);
        s.rect(box.adjusted(40, 40, -40, -40), f, l);
        ids.push_back(w.defineShape(s));
    }
    for (int f = 0; f < 600; ++f) {
        for (int d = 0; d < 200; ++d) {
            PlaceOptions o;
            o.matrix = Matrix{1, 0, 0, 1, float((d * 97 + f * 13) % 12800), float((d * 53 + f * 7) % 9600)};
            if (f == 0)
                w.place(d + 1, ids[std::size_t(d * 7) % ids.size()], o);
            else
                w.modify(d + 1, o);
        }
        w.showFrame();
    }
    return w.finish(SwfWriter::Compression::Zlib);
}

void BM_ParseLargeMovie(benchmark::State& state)
{
    static const QByteArray file = largeMovie();
    for (auto _ : state) {
        auto m = Movie::parse(file);
        benchmark::DoNotOptimize(m->frameCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * file.size());
    state.counters["file_kB"] = double(file.size()) / 1024;
}
BENCHMARK(BM_ParseLargeMovie)->Unit(benchmark::kMillisecond);

// Three small movies written here: twelve turning gradient ellipses each.
// With `effects`, the first ellipse of each casts a drop shadow and the
// second is multiplied with what is below it.
std::vector<std::shared_ptr<const Movie>> writtenMovies(bool effects)
{
    std::vector<std::shared_ptr<const Movie>> out;
    for (int k = 0; k < 3; ++k) {
        SwfWriter w(QSizeF(320, 240), 24);
        w.setBackground(QColor(20 + 80 * k, 40, 90));
        std::vector<int> ids;
        for (int i = 0; i < 12; ++i) {
            ShapeBuilder s;
            QRectF box(-400, -400, 800, 800);
            s.ellipse({0, 0}, 400, 300,
                      s.addFill(radialFill({{0, Qt::white}, {1, QColor::fromHsv(30 * i, 255, 255)}}, gradientBox(box))));
            ids.push_back(w.defineShape(s));
        }
        for (int f = 0; f < 48; ++f) {
            for (int i = 0; i < 12; ++i) {
                PlaceOptions o;
                o.matrix =
                    Matrix::fromTransform(QTransform().translate(400 + 500 * i % 6000, 800 + f * 60 % 4000).rotate(f * 7.5));
                if (f > 0) {
                    w.modify(i + 1, o);
                    continue;
                }
                if (effects && i == 0) {
                    Filter shadow;
                    shadow.kind = Filter::DropShadow;
                    shadow.color = QColor(0, 0, 0, 160);
                    shadow.blurX = shadow.blurY = 5;
                    shadow.distance = 4;
                    shadow.angle = M_PI / 4;
                    shadow.passes = 1;
                    o.filters = {shadow};
                }
                if (effects && i == 1)
                    o.blend = BlendMode::Multiply;
                w.placeObject3(i + 1, ids[std::size_t(i)], o);
            }
            w.showFrame();
        }
        out.push_back(Movie::parse(w.finish()));
    }
    return out;
}

// The program's prize movies when the assets are at hand, else the small
// movies written here.
std::vector<std::shared_ptr<const Movie>> smallMovies()
{
    std::vector<std::shared_ptr<const Movie>> out;
    QString root = qEnvironmentVariable("ZIRVANO_ASSETS", QCoreApplication::applicationDirPath() + "/..");
    for (const QString& name : QDir(root + "/swf").entryList({"*.swf"}, QDir::Files)) {
        auto m = Movie::load(root + "/swf/" + name);
        if (m->isValid())
            out.push_back(m);
    }
    return out.empty() ? writtenMovies(false) : out;
}

// Draws a board of 24 tiles of `movies`, each playing on by a frame, per iteration.
void renderBoard(benchmark::State& state, const std::vector<std::shared_ptr<const Movie>>& movies, QSize tile)
{
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 24; ++i) {
        players.push_back(std::make_unique<Player>(movies[std::size_t(i) % movies.size()]));
        for (int k = 0; k < i; ++k)
            players.back()->tick(); // not all on the same frame
    }
    QImage board(tile.width() * 6, tile.height() * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&board);
        for (int i = 0; i < 24; ++i) {
            players[std::size_t(i)]->tick();
            players[std::size_t(i)]->render(p, QRectF(QPointF((i % 6) * tile.width(), (i / 6) * tile.height()), QSizeF(tile)),
                                            ScaleMode::ShowAll);
        }
        p.end();
        benchmark::ClobberMemory();
    }
    state.counters["movies"] = double(movies.size());
    state.counters["boards_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderBoardOf24Movies(benchmark::State& state)
{
    renderBoard(state, smallMovies(), QSize(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_RenderBoardOf24Movies)->Args({150, 120})->Args({200, 160})->Unit(benchmark::kMillisecond);

// The written movies on a board of 24 tiles of 200 x 160, plain (0) and with
// a drop shadow and a multiplied ellipse in every movie (1).
void BM_RenderBoardOf24MoviesWithEffects(benchmark::State& state)
{
    renderBoard(state, writtenMovies(state.range(0) == 1), QSize(200, 160));
}
BENCHMARK(BM_RenderBoardOf24MoviesWithEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A 24 fps movie of 48 frames: a turning shape, and MP3 stream sound
// (22050 Hz mono, the test tone repeated) in whole MPEG frames per block.
std::shared_ptr<const Movie> streamSoundMovie()
{
    QFile f(QStringLiteral(ZIRVANO_SWF_TEST_DATA "/tone440.mp3"));
    const QByteArray mp3 = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    std::vector<QByteArray> frames; // MPEG-2 Layer III, 32 kbit/s: 104 or 105 bytes
    for (qsizetype p = 0; p + 4 <= mp3.size();) {
        const int size = 72 * 32000 / 22050 + ((std::uint8_t(mp3[p + 2]) >> 1) & 1);
        frames.push_back(mp3.mid(p, size));
        p += size;
    }
    SwfWriter w(QSizeF(320, 240), 24);
    w.setBackground(QColor(250, 240, 200));
    StreamHead head;
    head.format.codec = SoundFormat::Mp3;
    head.format.rateCode = 2;
    head.samplesPerFrame = 919;
    w.soundStreamHead(head);
    ShapeBuilder s;
    s.ellipse({0, 0}, 1600, 900,
              s.addFill(radialFill({{0, Qt::white}, {1, Qt::darkBlue}}, gradientBox(QRectF(-1600, -900, 3200, 1800)))));
    const int shape = w.defineShape(s);
    std::size_t next = 0;
    double written = 0;
    for (int k = 0; k < 48; ++k) {
        QByteArray block;
        int samples = 0;
        while (!frames.empty() && written < (k + 1) * 22050.0 / 24) {
            block += frames[next++ % frames.size()];
            samples += 576;
            written += 576;
        }
        BitWriter b;
        b.u16(samples);
        b.u16(0);
        w.soundStreamBlock(b.data() + block);
        PlaceOptions o;
        o.matrix = Matrix::fromTransform(QTransform().translate(3200, 2400).rotate(k * 7.5));
        if (k == 0)
            w.place(1, shape, o);
        else
            w.modify(1, o);
        w.showFrame();
    }
    return Movie::parse(w.finish());
}

// One board frame of 24 movies as the Flash board plays them, one of which
// has stream sound; with the argument 1 that sound is heard: decoded and
// mixed for the frame's share of the output (what the audio device takes
// meanwhile). Processor time of the silent board beside the sounding one.
void BM_BoardOf24MoviesWithStreamSound(benchmark::State& state)
{
    const bool withSound = state.range(0) != 0;
    const QSize tile(150, 120);
    auto movies = smallMovies();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 24; ++i) {
        players.push_back(std::make_unique<Player>(movies[std::size_t(i) % movies.size()]));
        for (int k = 0; k < i; ++k)
            players.back()->tick();
    }
    auto mixer = std::make_shared<SoundMixer>();
    // The same movie on both boards; only its sound is heard or not.
    players[5] = std::make_unique<Player>(streamSoundMovie());
    players[5]->setSoundLive(withSound);
    const double outputPerFrame = SoundMixer::outputRate / players[5]->movie().frameRate();
    std::vector<float> out;
    double owed = 0;
    double soundSeconds = 0;
    QImage board(tile.width() * 6, tile.height() * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&board);
        for (int i = 0; i < 24; ++i) {
            players[std::size_t(i)]->tick();
            players[std::size_t(i)]->render(p, QRectF(QPointF((i % 6) * tile.width(), (i / 6) * tile.height()), QSizeF(tile)),
                                            ScaleMode::ShowAll);
        }
        p.end();
        if (withSound) {
            const auto soundStart = std::chrono::steady_clock::now();
            mixer->apply(players[5]->takeSoundEvents());
            owed += outputPerFrame;
            const auto frames = std::size_t(owed);
            owed -= double(frames);
            out.assign(frames * 2, 0.f);
            mixer->mixInto(out.data(), frames);
            benchmark::DoNotOptimize(out.data());
            soundSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - soundStart).count();
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(withSound ? "one movie with MP3 stream sound" : "silent");
    state.counters["sound_ms_per_board"] = state.iterations() ? 1000 * soundSeconds / double(state.iterations()) : 0;
    state.counters["boards_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardOf24MoviesWithStreamSound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- The Flash board's window -------------------------------------------------

QStringList filmatiPronti() { return zv::bench::mediaPronti(QStringLiteral("swf"), QStringLiteral("*.swf")); }

// A Flash board of 24 tiles on a set of 12 pairs, each pair one movie of the
// ready-made sets on both its tiles.
zv::FormmemSS& tavoloDi24(QTemporaryDir& dir)
{
    zv::installSwfFlashPlayer();
    return zv::bench::tavoloDi24<zv::FormmemSS>(dir, filmatiPronti(), QStringLiteral("bench.kss"));
}

using zv::bench::attendi;
using zv::bench::cpuDurante;

zv::SwfPlayerWidget* giocatoreDi(zv::Control& c)
{
    auto* w = qobject_cast<zv::SwfPlayerWidget*>(c.widget());
    if (!w && c.widget())
        w = c.widget()->findChild<zv::SwfPlayerWidget*>();
    return w;
}

// The deal played to its end, as the face-up board plays: every place
// hidden, every tile shown and playing, the pairs found one after the other
// (a quarter of a second apart at most, as a quick player finds them), so
// that each movie is where a game leaves it in its loop. A text when the
// board is not 24 players of the 12 ready-made movies.
QString tuttoTrovato(zv::FormmemSS& f)
{
    if (filmatiPronti().size() != 12)
        return QStringLiteral("%1 ready-made movies found, not 12 (is the program folder built?)").arg(filmatiPronti().size());
    for (int k = 0; k < 24; ++k)
        f.ctl(QStringLiteral("FramePosto"), k).setVisible(false);
    QSet<QString> filmati;
    int giocatori = 0, tenuti = 0;
    for (int p = 0; p < 12; ++p) {
        for (int l = 0; l < 2; ++l) {
            zv::FlashControl& c = f.filmatoTessera(p, l);
            c.setVisible(true);
            c.play();
            if (zv::SwfPlayerWidget* w = giocatoreDi(c); w && w->isPlaying()) {
                ++giocatori;
                tenuti += w->framesCached() ? 1 : 0;
                filmati.insert(w->movie());
            }
        }
        attendi(zv::Random::below(250));
    }
    if (giocatori != 24 || filmati.size() != 12)
        return QStringLiteral("%1 movies playing, %2 of them different, not 24 of 12").arg(giocatori).arg(filmati.size());
    if (zv::SwfPlayerWidget::frameCacheEnabled() && tenuti != 24)
        return QStringLiteral("only %1 of 24 players keep their frames").arg(tenuti);
    return {};
}

// Ten deals of the Flash board played to its end (tuttoTrovato), each then
// measured for eight seconds after a first one. Argument 1: today's
// controls, drawn together; 0: each control with a timer of its own and
// its pictures at its own size, as before.
void board24Movies(benchmark::State& state, const char* nome, bool insieme, bool frameCache,
                   std::size_t budget = FrameCache::defaultBudget, int mani = 10)
{
    zv::SwfPlayerWidget::setDrawnTogether(insieme);
    zv::SwfPlayerWidget::setFrameCacheEnabled(frameCache);
    zv::SwfPlayerWidget::setFrameCacheBudget(budget);
    QTemporaryDir dir;
    zv::FormmemSS& f = tavoloDi24(dir);
    zv::bench::ConteggioDisegni disegni;
    for (auto _ : state)
        zv::bench::perMano<zv::FormmemSS>(state, nome, f, mani, tuttoTrovato, 1000, 8000, &disegni);
    f.unload();
    zv::ImpostaAttesaFinta({});
    zv::SwfPlayerWidget::setDrawnTogether(true);
    zv::SwfPlayerWidget::setFrameCacheEnabled(true);
    zv::SwfPlayerWidget::setFrameCacheBudget(FrameCache::defaultBudget);
}

// Today's board beside the board as it was (Arg 0).
void BM_Board24Movies(benchmark::State& state)
{
    const bool insieme = state.range(0) == 1;
    board24Movies(state, insieme ? "Flash board, drawn together" : "Flash board, each tile on its own (as before)", insieme,
                  true);
}
BENCHMARK(BM_Board24Movies)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same with caches of other budgets (MB), and with every frame drawn, on
// three deals.
void BM_Board24MoviesCacheOf(benchmark::State& state)
{
    board24Movies(state, "Flash board, smaller cache", true, true, std::size_t(state.range(0)) << 20, 3);
}
BENCHMARK(BM_Board24MoviesCacheOf)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Board24MoviesEveryFrameDrawn(benchmark::State& state)
{
    board24Movies(state, "Flash board, every frame drawn", true, false, FrameCache::defaultBudget, 3);
}
BENCHMARK(BM_Board24MoviesEveryFrameDrawn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The board at rest (every tile covered, no movie playing) beside a bare
// window with the same 20 ms timer, in turns.
void BM_Board24AtRest(benchmark::State& state)
{
    QTemporaryDir dir;
    zv::FormmemSS* f = &tavoloDi24(dir);
    for (auto _ : state)
        zv::bench::aRiposo(
            state, "Flash board at rest",
            [&] {
                f = &zv::FormmemSS::get();
                f->show();
                attendi(1000);
                return f->ctl(QStringLiteral("Timer2")).enabled()
                               && f->control<zv::TimerControl>(QStringLiteral("Timer2")).interval() == 20
                           ? QString()
                           : QStringLiteral("the board's focus timer is not running every 20 ms");
            },
            [&] { f->unload(); });
    zv::ImpostaAttesaFinta({});
}
BENCHMARK(BM_Board24AtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return zv::bench::esegui(argc, argv); }
