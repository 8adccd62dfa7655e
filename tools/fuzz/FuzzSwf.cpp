// libFuzzer entry: parse arbitrary bytes as a movie, play a few frames with
// their sound heard, mix the sound, draw the frames (video frames decoded)
// and move the pointer over them. Any crash, hang,
// sanitizer report or runaway allocation is a bug.
// With ZIRVANO_FUZZ_SEEDS=folder set, the start writes seed movies with
// sound into that folder (PCM, ADPCM and, given ZIRVANO_FUZZ_MP3=file.mp3,
// MP3 sound; event and stream sound), video, a button, and movies whose
// objects carry every filter and every blend mode, for the corpus.
#include "platform/swf/SwfPlayer.h"
#include "platform/swf/SwfSoundMixer.h"
#include "swfwriter/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace zv::swf;

QByteArray le16(const std::vector<std::int16_t>& s)
{
    QByteArray out;
    for (std::int16_t v : s) {
        out.append(char(v & 0xff));
        out.append(char(v >> 8));
    }
    return out;
}

SoundFormat fmt(int codec, int rate, bool stereo)
{
    SoundFormat f;
    f.codec = std::uint8_t(codec);
    f.rateCode = std::uint8_t(rate);
    f.stereo = stereo;
    return f;
}

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    auto save = [&](const QString& name, const QByteArray& data) {
        QFile f(folder + '/' + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    };
    std::vector<std::int16_t> tone;
    for (int i = 0; i < 400; ++i)
        tone.push_back(std::int16_t(8000 * std::sin(i * 0.2)));
    {
        SwfWriter w(QSizeF(20, 20), 12);
        const int id = w.defineSound(fmt(3, 1, false), 400, le16(tone));
        SoundInfo info;
        info.inPoint = 40;
        info.outPoint = 1200;
        info.loops = 3;
        info.envelope = {{0, 0, 32768}, {800, 32768, 0}};
        w.symbolClass({{id, "S"}});
        w.startSound(id, info);
        w.showFrame();
        SoundInfo stop;
        stop.syncStop = true;
        w.startSound2("S", stop);
        w.showFrame();
        save("event_pcm.swf", w.finish());
    }
    {
        SwfWriter w(QSizeF(20, 20), 12);
        StreamHead head;
        head.format = fmt(1, 1, true);
        head.samplesPerFrame = 918;
        w.soundStreamHead(head);
        for (int f = 0; f < 3; ++f) {
            BitWriter b; // ADPCM: 4-bit codes, one stereo packet
            b.ub(2, 2);
            b.sb(100 * f, 16);
            b.ub(10, 6);
            b.sb(-100, 16);
            b.ub(20, 6);
            for (int k = 0; k < 60; ++k)
                b.ub(std::uint32_t(k * 7 % 16), 4);
            w.soundStreamBlock(b.data());
            w.showFrame();
        }
        save("stream_adpcm.swf", w.finish(SwfWriter::Compression::Zlib));
    }
    {
        // Video: a screen-video keyframe of 16 x 16 grey pixels and a
        // repeat of it, an H.263 picture header with little behind it, and
        // VP6 headers, for the decoders to be fed mutations of.
        SwfWriter w(QSizeF(20, 20), 12, 8);
        const int screen = w.defineVideoStream(3, QSize(16, 16), 3, true);
        BitWriter b;
        b.u8(0x13);
        b.ub(0, 4);
        b.ub(16, 12);
        b.ub(0, 4);
        b.ub(16, 12);
        const QByteArray block = qCompress(QByteArray(16 * 16 * 3, char(0x80))).mid(4);
        b.u8(int(block.size()) >> 8);
        b.u8(int(block.size()) & 0xff);
        b.bytes(block);
        w.videoFrame(screen, 0, b.data());
        w.videoFrame(screen, 1, QByteArray("\x23\x00\x10\x00\x10\x00\x00", 7));
        const int h263 = w.defineVideoStream(2, QSize(16, 16), 2);
        BitWriter h;
        h.ub(1, 17);
        h.ub(0, 5);
        h.ub(0, 8);
        h.ub(0, 3);
        h.ub(16, 8);
        h.ub(16, 8);
        h.ub(0, 2);
        h.ub(0, 1);
        h.ub(4, 5);
        h.u32(0);
        w.videoFrame(h263, 0, h.data());
        const int vp6 = w.defineVideoStream(2, QSize(16, 16), 4, false, 1);
        w.videoFrame(vp6, 0, QByteArray("\x00\x46\x01\x01\x01\x01\x00\x00\x00\x00", 10));
        const int vp6a = w.defineVideoStream(2, QSize(16, 16), 5);
        w.videoFrame(vp6a, 0, QByteArray("\x00\x00\x0a\x00\x46\x01\x01\x01\x01\x00\x00\x00\x00\x00\x46\x01\x01\x01\x01", 19));
        for (int f = 0; f < 3; ++f) {
            PlaceOptions o;
            o.ratio = std::uint16_t(f);
            for (int id : {screen, h263, vp6, vp6a}) {
                if (f == 0)
                    w.place(id, id, o);
                else
                    w.modify(id, o);
            }
            w.showFrame();
        }
        save("video.swf", w.finish());
    }
    {
        // A button with states, a hit area, actions (one on the Enter key)
        // and a sound; its shape outlined by a line whose two ends have caps
        // of different styles.
        SwfWriter w(QSizeF(48, 48), 12);
        ShapeBuilder s;
        LineStyle capped = lineStyle(60, Qt::black, Qt::FlatCap);
        capped.endCap = Qt::SquareCap;
        const int line = s.addLine(capped);
        s.rect(QRectF(0, 0, 960, 960), s.addFill(solidFill(Qt::red)));
        s.select(0, 0, line);
        s.moveTo({100, 100});
        s.lineTo({800, 300});
        const int shape = w.defineShape(s);
        const int button = w.defineButton2(
            {{1, shape, 1, {}, {}, {}, {}}, {2 | 4, shape, 2, {}, {}, {}, {}}, {8, shape, 1, {}, {}, {}, {}}},
            {{0x0001 | 0x0008, {Action{Action::GotoFrame, 1, {}}}}, {std::uint16_t(13 << 9), {Action{Action::Play, 0, {}}}}});
        const int sound = w.defineSound(fmt(3, 1, false), 100, le16(std::vector<std::int16_t>(100, 1000)));
        w.defineButtonSound(button, {0, sound, sound, 0});
        w.place(1, button);
        w.showFrame();
        w.showFrame();
        save("button.swf", w.finish());
    }
    {
        // Every filter on one object, every blend mode on objects in a layer
        // and on button records.
        SwfWriter w(QSizeF(20, 20), 12);
        ShapeBuilder s;
        s.rect({20, 20, 200, 200}, s.addFill(solidFill(QColor(200, 40, 90, 200))));
        const int shape = w.defineShape(s);
        FilterList all;
        for (int kind = Filter::DropShadow; kind <= Filter::GradientBevel; ++kind) {
            Filter f;
            f.kind = Filter::Kind(kind);
            f.blurX = 3 + kind;
            f.blurY = 2.5;
            f.distance = 4;
            f.angle = 0.7;
            f.passes = 1 + kind % 3;
            f.inner = kind % 2;
            f.knockout = kind == Filter::Glow;
            f.onTop = kind == Filter::GradientBevel;
            f.stops = {{0.0, QColor(0, 0, 0, 0)}, {0.5, Qt::red}, {1.0, Qt::white}};
            f.matrixX = 3;
            f.matrixY = 2;
            f.matrix = kind == Filter::ColorMatrix ? std::vector<double>(20, 0.5) : std::vector<double>{1, 2, 1, 0, -1, 0};
            f.divisor = 4;
            all.push_back(f);
        }
        PlaceOptions filtered;
        filtered.filters = all;
        w.placeObject3(1, shape, filtered);
        TimelineWriter layer;
        for (int mode = int(BlendMode::Normal); mode <= int(BlendMode::HardLight); ++mode) {
            PlaceOptions o;
            o.blend = BlendMode(mode);
            o.matrix = Matrix{1, 0, 0, 1, float(mode * 10), 0};
            layer.placeObject3(mode, shape, o);
        }
        layer.showFrame();
        PlaceOptions asLayer;
        asLayer.blend = BlendMode::Layer;
        // Cached as a bitmap on an opaque background, and hidden then shown.
        CacheOptions cached;
        cached.cacheAsBitmap = 1;
        cached.visible = false;
        cached.background = QColor(0, 128, 0);
        w.placeObject3(2, w.defineSprite(layer), asLayer, cached);
        std::vector<ButtonRecordSpec> records;
        for (int mode : {int(BlendMode::Multiply), int(BlendMode::Erase), int(BlendMode::Invert)})
            records.push_back({1, shape, mode, {}, {}, BlendMode(mode), {all[std::size_t(mode % 8)]}});
        w.place(3, w.defineButton2(records));
        w.showFrame();
        CacheOptions shown;
        shown.visible = true;
        w.modifyObject3(2, {}, shown);
        w.showFrame();
        save("effects.swf", w.finish());
    }
    const QString mp3Path = qEnvironmentVariable("ZIRVANO_FUZZ_MP3");
    QFile mp3File(mp3Path);
    if (!mp3Path.isEmpty() && mp3File.open(QIODevice::ReadOnly)) {
        const QByteArray mp3 = mp3File.readAll().left(800);
        SwfWriter w(QSizeF(20, 20), 12);
        const int id = w.defineSound(fmt(2, 2, false), 2000, mp3, 100);
        w.startSound(id);
        StreamHead head;
        head.format = fmt(2, 2, false);
        head.samplesPerFrame = 1837;
        w.soundStreamHead(head);
        for (int f = 0; f < 2; ++f) {
            BitWriter b;
            b.u16(1152);
            b.u16(f * 10);
            b.bytes(mp3.mid(f * 400, 400));
            w.soundStreamBlock(b.data());
            w.showFrame();
        }
        save("mp3.swf", w.finish());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    if (qEnvironmentVariableIsSet("ZIRVANO_FUZZ_SEEDS"))
        writeSeeds(qEnvironmentVariable("ZIRVANO_FUZZ_SEEDS"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto movie = zv::swf::Movie::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    zv::swf::Player player(movie);
    zv::swf::SoundMixer mixer;
    player.setSoundLive(true);
    std::vector<float> sound(2 * 512);
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 4; ++i) {
        mixer.apply(player.takeSoundEvents());
        mixer.mixInto(sound.data(), 512);
        QPainter p(&img);
        player.render(p, QRectF(0, 0, 48, 48), zv::swf::ScaleMode::ShowAll);
        p.end();
        // The pointer over, pressing and leaving whatever buttons there are.
        player.setPointer(QPointF(12 * i, 12 * i), i % 2 == 1, QRectF(0, 0, 48, 48), zv::swf::ScaleMode::ShowAll);
        (void)player.overButton();
        player.keyPress(i == 2 ? 13 : 'a' + i);
        player.tick();
    }
    player.setPointer(std::nullopt, false, QRectF(0, 0, 48, 48), zv::swf::ScaleMode::ShowAll);
    player.rewind();
    mixer.apply(player.takeSoundEvents());
    mixer.mixInto(sound.data(), 512);
    return 0;
}
