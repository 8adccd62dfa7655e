// SWF engine benchmarks: parsing a large movie, and one board frame of 24
// small movies drawn at tile size (the Flash-with-Flash board).
#include "platform/swf/SwfPlayer.h"
#include "platform/swf/SwfWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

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
        int f = s.addFill(i % 3 == 0 ? linearFill({{0, Qt::red}, {0.5, Qt::yellow}, {1, Qt::blue}}, gradientBox(box, i))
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

// The program's prize movies when the assets are at hand, else small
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
    if (out.empty()) {
        for (int k = 0; k < 3; ++k) {
            SwfWriter w(QSizeF(320, 240), 24);
            w.setBackground(QColor(20 + 80 * k, 40, 90));
            std::vector<int> ids;
            for (int i = 0; i < 12; ++i) {
                ShapeBuilder s;
                QRectF box(-400, -400, 800, 800);
                s.ellipse({0, 0}, 400, 300, s.addFill(radialFill({{0, Qt::white}, {1, QColor::fromHsv(30 * i, 255, 255)}}, gradientBox(box))));
                ids.push_back(w.defineShape(s));
            }
            for (int f = 0; f < 48; ++f) {
                for (int i = 0; i < 12; ++i) {
                    PlaceOptions o;
                    o.matrix = Matrix::fromTransform(QTransform().translate(400 + 500 * i % 6000, 800 + f * 60 % 4000).rotate(f * 7.5));
                    if (f == 0)
                        w.place(i + 1, ids[std::size_t(i)], o);
                    else
                        w.modify(i + 1, o);
                }
                w.showFrame();
            }
            out.push_back(Movie::parse(w.finish()));
        }
    }
    return out;
}

void BM_RenderBoardOf24Movies(benchmark::State& state)
{
    const QSize tile(int(state.range(0)), int(state.range(1)));
    auto movies = smallMovies();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 24; ++i) {
        players.push_back(std::make_unique<Player>(movies[std::size_t(i) % movies.size()]));
        for (int k = 0; k < i; ++k)
            players.back()->tick();   // not all on the same frame
    }
    QImage board(tile.width() * 6, tile.height() * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&board);
        for (int i = 0; i < 24; ++i) {
            players[std::size_t(i)]->tick();
            players[std::size_t(i)]->render(p, QRectF(QPointF((i % 6) * tile.width(), (i / 6) * tile.height()), QSizeF(tile)), ScaleMode::ShowAll);
        }
        p.end();
        benchmark::ClobberMemory();
    }
    state.counters["movies"] = double(movies.size());
    state.counters["boards_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBoardOf24Movies)->Args({150, 120})->Args({200, 160})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
