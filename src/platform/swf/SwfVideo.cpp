#include "platform/swf/SwfVideo.h"

#include "platform/swf/SwfReader.h"
#include "platform/swf/SwfVideoCodec.h"
#include "platform/system/ProgramModule.h"

#include <algorithm>
#include <iterator>

namespace zv::swf {

namespace {

// Whether a packet can be decoded without the frames before it.
bool isKeyframe(int codec, const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    const auto byte = [&](int i) { return std::uint8_t(data[i]); };
    switch (codec) {
    case VideoChar::H263: {
        // Start code, version, temporal reference, size (with the width
        // and height when they are given in full), then the picture type.
        Reader r(data);
        if (r.ub(17) != 1)
            return false;
        r.ub(5);
        r.ub(8);
        const std::uint32_t size = r.ub(3);
        if (size == 0)
            r.ub(16);
        else if (size == 1)
            r.ub(32);
        return r.ub(2) == 0 && !r.failed();
    }
    case VideoChar::Screen:
    case VideoChar::Screen2:
        return (byte(0) >> 4) == 1;
    case VideoChar::Vp6:
        return !(byte(0) & 0x80);
    case VideoChar::Vp6Alpha:
        return data.size() > 3 && !(byte(3) & 0x80);
    default:
        return false;
    }
}

} // namespace

void VideoChar::addFrame(int number, const QByteArray& data) { frames.emplace(number, Packet{data, isKeyframe(codec, data)}); }

std::unique_ptr<VideoCodec> openVideoCodec(int codec, int width, int height, int deblocking, int maxSide)
{
    using Open = VideoCodec* (*)(int, int, int, int, int);
    const auto open = reinterpret_cast<Open>(programModuleFunction(QStringLiteral("brivale_video"), "zvOpenVideoCodec"));
    return open ? std::unique_ptr<VideoCodec>(open(codec, width, height, deblocking, maxSide)) : nullptr;
}

VideoDecoder::VideoDecoder(const VideoChar& video)
    : video_(video), codec_(openVideoCodec(video.codec, video.width, video.height, video.deblocking, limits::maxVideoSide))
{
}

VideoDecoder::~VideoDecoder() = default;

const QImage& VideoDecoder::frame(int ratio)
{
    const auto& frames = video_.frames;
    const int wanted = video_.frameCount > 0 ? ratio % video_.frameCount : ratio;
    auto target = frames.upper_bound(wanted);
    if (!codec_ || target == frames.begin()) {
        picture_ = QImage();
        last_ = -1;
        return picture_;
    }
    --target;
    if (target->first == last_)
        return picture_;
    // The keyframe at or before the target (the stream's first frame is one).
    auto key = target;
    while (key != frames.begin() && !key->second.key)
        --key;
    auto from = key;
    if (last_ >= 0 && last_ < target->first && last_ >= key->first) {
        from = std::next(frames.find(last_));
    } else {
        codec_->flush(true);
        haveFrame_ = false;
        damaged_ = false;
    }
    // A long way from the keyframe is cut short: the frames decoded without
    // their predecessors show nothing until the next keyframe.
    if (const auto span = std::distance(from, target); span >= limits::maxVideoCatchUp) {
        std::advance(from, span - limits::maxVideoCatchUp + 1);
        if (!from->second.key) {
            codec_->flush(false);
            damaged_ = true;
        }
    }
    const bool ok = decodeUpTo(from, target);
    last_ = target->first;
    picture_ = ok ? convert() : QImage();
    return picture_;
}

// Hands the packets from..to (inclusive) to the decoder; true when the last
// one leaves a picture that can be shown.
bool VideoDecoder::decodeUpTo(std::map<int, VideoChar::Packet>::const_iterator from,
                              std::map<int, VideoChar::Packet>::const_iterator to)
{
    const int codec = video_.codec;
    const bool screen = codec == VideoChar::Screen || codec == VideoChar::Screen2;
    const auto begin = video_.frames.begin();
    for (auto it = from;; ++it) {
        const VideoChar::Packet& p = it->second;
        if (p.key || it == begin)
            damaged_ = false;
        // Screen video starts with the frame-type byte, which the decoder
        // does not take.
        const char* data = p.data.constData() + (screen && !p.data.isEmpty() ? 1 : 0);
        const int size = int(p.data.size()) - (screen && !p.data.isEmpty() ? 1 : 0);
        // An empty frame repeats the picture before it.
        const bool repeat = size <= 0 || (codec == VideoChar::Vp6Alpha && size <= 3);
        if (!repeat) {
            ++decoded_;
            const bool ok = codec_->decode(data, size);
            haveFrame_ = ok;
            damaged_ = damaged_ || !ok;
        }
        if (it == to)
            break;
    }
    return haveFrame_ && !damaged_;
}

// The decoder's picture as premultiplied ARGB, at most the stream's size
// for VP6, whose pictures come in whole macroblocks.
QImage VideoDecoder::convert()
{
    QImage out = codec_->picture();
    if (out.isNull())
        return {};
    const int w = out.width(), h = out.height();
    const bool vp6 = video_.codec == VideoChar::Vp6 || video_.codec == VideoChar::Vp6Alpha;
    if (vp6 && video_.width > 0 && video_.height > 0 && (w > video_.width || h > video_.height))
        out = out.copy(0, 0, std::min(w, video_.width), std::min(h, video_.height));
    if (video_.codec == VideoChar::Vp6Alpha) {
        // The colour planes hold colour already multiplied by the alpha.
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const int a = qAlpha(row[x]);
                row[x] = qRgba(std::min(qRed(row[x]), a), std::min(qGreen(row[x]), a), std::min(qBlue(row[x]), a), a);
            }
        }
    }
    out.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return out;
}

} // namespace zv::swf
