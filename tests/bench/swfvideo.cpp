// The cost of one tile playing a video: a 320 x 240 Sorenson H.263 stream
// of 120 frames, a keyframe every 30 frames (as coded by
// libavcodec's encoder), shown at the size of a tile of a 24-tile board;
// each step plays one frame and draws it, in processor time. Beside it the
// same tile with the picture as a still bitmap, which costs the drawing
// alone, and jumps that decode again from a keyframe.
#include "../platform/swf/SwfVideoEncode.h"
#include "platform/swf/SwfPlayer.h"
#include "swfwriter/SwfWriter.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace zv::swf;

namespace {

constexpr QSize videoSize(320, 240);
constexpr int frames = 120;

QImage picture(int f)
{
    QImage img(videoSize, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, videoSize.width(), videoSize.height());
    g.setColorAt(0, QColor::fromHsv((f * 3) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((f * 3 + 180) % 360, 200, 120));
    p.fillRect(img.rect(), g);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(40 + f * 2, 120 + 60 * std::sin(f / 10.0)), 30, 30);
    return img;
}

QByteArray videoMovie()
{
    std::vector<QByteArray> packets;
    for (const auto& f : zv::swf::test::encodeVideo(VideoChar::H263, videoSize, frames, 30, picture))
        packets.push_back(f.data);
    return zv::swf::test::videoStreamMovie(packets, videoSize, {VideoChar::H263, true});
}

QByteArray stillMovie()
{
    SwfWriter w(QSizeF(videoSize), 10, 8);
    w.setBackground(Qt::white);
    const int id = w.defineBitsLossless(picture(0));
    w.place(1, id);
    for (int f = 0; f < frames; ++f)
        w.showFrame();
    return w.finish();
}

void playTile(benchmark::State& state, const QByteArray& movie)
{
    Player player(Movie::parse(movie));
    QImage tile(150, 120, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.tick();
        QPainter p(&tile);
        player.render(p, QRectF(tile.rect()), ScaleMode::ShowAll);
        p.end();
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TilePlayingVideo(benchmark::State& state) { playTile(state, videoMovie()); }
BENCHMARK(BM_TilePlayingVideo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TileWithAStillPicture(benchmark::State& state) { playTile(state, stillMovie()); }
BENCHMARK(BM_TileWithAStillPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Jumps to the last frame and back to frame 29, each drawn: both decode
// the 30 frames from their keyframe (90 and 0) on.
void BM_VideoJumpBack(benchmark::State& state)
{
    Player player(Movie::parse(videoMovie()));
    QImage tile(150, 120, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int f : {frames - 1, 29}) {
            player.gotoFrame(f);
            QPainter p(&tile);
            player.render(p, QRectF(tile.rect()), ScaleMode::ShowAll);
            p.end();
        }
    }
}
BENCHMARK(BM_VideoJumpBack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
