#include "platform/swf/SwfVideo.h"

#include "platform/swf/SwfReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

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

AVCodecID codecId(int codec)
{
    switch (codec) {
    case VideoChar::H263: return AV_CODEC_ID_FLV1;
    case VideoChar::Screen: return AV_CODEC_ID_FLASHSV;
    case VideoChar::Vp6: return AV_CODEC_ID_VP6F;
    case VideoChar::Vp6Alpha: return AV_CODEC_ID_VP6A;
    case VideoChar::Screen2: return AV_CODEC_ID_FLASHSV2;
    default: return AV_CODEC_ID_NONE;
    }
}

} // namespace

void VideoChar::addFrame(int number, const QByteArray& data)
{
    frames.emplace(number, Packet{data, isKeyframe(codec, data)});
}

struct VideoDecoder::Codec {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    ~Codec()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

VideoDecoder::VideoDecoder(const VideoChar& video) : video_(video), codec_(std::make_unique<Codec>())
{
    // Damaged frames are expected from movies found anywhere: they show
    // nothing, and the decoder need not say more about them.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    const AVCodec* codec = avcodec_find_decoder(codecId(video.codec));
    if (!codec)
        return;
    codec_->context = avcodec_alloc_context3(codec);
    codec_->frame = av_frame_alloc();
    codec_->packet = av_packet_alloc();
    if (!codec_->context || !codec_->frame || !codec_->packet)
        return;
    AVCodecContext* c = codec_->context;
    if (video.width > 0 && video.height > 0 && video.width <= limits::maxVideoSide && video.height <= limits::maxVideoSide) {
        c->width = video.width;
        c->height = video.height;
    }
    c->max_pixels = std::int64_t(limits::maxVideoSide) * limits::maxVideoSide;
    c->thread_count = 1;
    // Deblocking 1 turns the decoder's loop filter off; the other levels
    // leave it as the decoder and the frame have it.
    if (video.deblocking == 1)
        c->skip_loop_filter = AVDISCARD_ALL;
    if (avcodec_open2(c, codec, nullptr) < 0)
        avcodec_free_context(&codec_->context);
}

VideoDecoder::~VideoDecoder() = default;

const QImage& VideoDecoder::frame(int ratio)
{
    const auto& frames = video_.frames;
    const int wanted = video_.frameCount > 0 ? ratio % video_.frameCount : ratio;
    auto target = frames.upper_bound(wanted);
    if (!codec_->context || target == frames.begin()) {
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
        avcodec_flush_buffers(codec_->context);
        av_frame_unref(codec_->frame);
        haveFrame_ = false;
        damaged_ = false;
    }
    // A long way from the keyframe is cut short: the frames decoded without
    // their predecessors show nothing until the next keyframe.
    if (const auto span = std::distance(from, target); span >= limits::maxVideoCatchUp) {
        std::advance(from, span - limits::maxVideoCatchUp + 1);
        if (!from->second.key) {
            avcodec_flush_buffers(codec_->context);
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
bool VideoDecoder::decodeUpTo(std::map<int, VideoChar::Packet>::const_iterator from, std::map<int, VideoChar::Packet>::const_iterator to)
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
            AVPacket* pkt = codec_->packet;
            av_packet_unref(pkt);
            bool ok = av_new_packet(pkt, size) == 0;
            if (ok) {
                std::memcpy(pkt->data, data, std::size_t(size));
                ok = avcodec_send_packet(codec_->context, pkt) == 0;
            }
            av_packet_unref(pkt);
            if (ok)
                ok = avcodec_receive_frame(codec_->context, codec_->frame) == 0;
            const AVFrame* f = codec_->frame;
            ok = ok && f->width > 0 && f->height > 0 && f->width <= limits::maxVideoSide && f->height <= limits::maxVideoSide;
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
    const AVFrame* f = codec_->frame;
    const int w = f->width, h = f->height;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const AVPixelFormat argb = AV_PIX_FMT_BGRA;
#else
    const AVPixelFormat argb = AV_PIX_FMT_ARGB;
#endif
    codec_->scaler = sws_getCachedContext(codec_->scaler, w, h, AVPixelFormat(f->format), w, h, argb, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!codec_->scaler)
        return {};
    // The scaler writes whole vectors: lines of a multiple of 64 bytes, and
    // a spare line for the last one to run into.
    QImage buffer((w + 15) & ~15, h + 1, QImage::Format_ARGB32);
    if (buffer.isNull())
        return {};
    std::uint8_t* dst[4] = {buffer.bits(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {int(buffer.bytesPerLine()), 0, 0, 0};
    if (sws_scale(codec_->scaler, f->data, f->linesize, 0, h, dst, dstStride) != h)
        return {};
    QImage out = buffer.copy(0, 0, w, h);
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
