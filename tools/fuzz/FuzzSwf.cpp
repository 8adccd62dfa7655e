// libFuzzer entry: parse arbitrary bytes as a movie, play a few frames and
// draw them. Any crash, hang, sanitizer report or runaway allocation is a bug.
#include "platform/swf/SwfPlayer.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto movie = zv::swf::Movie::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    zv::swf::Player player(movie);
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 4; ++i) {
        QPainter p(&img);
        player.render(p, QRectF(0, 0, 48, 48), zv::swf::ScaleMode::ShowAll);
        p.end();
        player.tick();
    }
    player.rewind();
    return 0;
}
