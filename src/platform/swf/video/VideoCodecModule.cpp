// The video decoder's module: the packets of a stream decoded with
// libavcodec, their pictures converted with libswscale.
#include "platform/swf/SwfVideoCodec.h"

#include "platform/swf/SwfMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstring>
#include <mutex>

namespace zv::swf {
namespace {

// Maps the player's codec numbers to libavcodec decoders; any other number gives AV_CODEC_ID_NONE,
// for which no decoder is found and open() fails.
AVCodecID codecId(int codec)
{
    switch (codec) {
    case VideoChar::H263:
        return AV_CODEC_ID_FLV1;
    case VideoChar::Screen:
        return AV_CODEC_ID_FLASHSV;
    case VideoChar::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoChar::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoChar::Screen2:
        return AV_CODEC_ID_FLASHSV2;
    default:
        return AV_CODEC_ID_NONE;
    }
}

// One libavcodec context per stream: frame_ keeps the picture of the last decoded packet between
// calls, so picture() converts it after decode(), and scaler_ is kept for the next picture of the
// same size and format.
class AvVideoCodec : public VideoCodec {
public:
    AvVideoCodec(int maxSide) : maxSide_(maxSide) {}
    ~AvVideoCodec() override
    {
        sws_freeContext(scaler_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&context_);
    }

    // The file's width and height are only a starting size, set when each is within maxSide_.
    // max_pixels caps what the decoder will allocate: maxSide 4096 allows 16,777,216 pixels.
    bool open(int codec, int width, int height, int deblocking)
    {
        // Damaged frames are expected from movies found anywhere: they show
        // nothing, and the decoder need not say more about them.
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
        const AVCodec* c = avcodec_find_decoder(codecId(codec));
        if (!c)
            return false;
        context_ = avcodec_alloc_context3(c);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!context_ || !frame_ || !packet_)
            return false;
        if (width > 0 && height > 0 && width <= maxSide_ && height <= maxSide_) {
            context_->width = width;
            context_->height = height;
        }
        context_->max_pixels = std::int64_t(maxSide_) * maxSide_;
        // With one thread, a packet's picture can be received right after it is sent, which
        // decode() relies on.
        context_->thread_count = 1;
        // Deblocking 1 turns the decoder's loop filter off; the other levels
        // leave it as the decoder and the frame have it.
        if (deblocking == 1)
            context_->skip_loop_filter = AVDISCARD_ALL;
        // On failure, frame_ and packet_ stay allocated until the destructor frees them.
        if (avcodec_open2(context_, c, nullptr) < 0) {
            avcodec_free_context(&context_);
            return false;
        }
        return true;
    }

    void flush(bool dropPicture) override
    {
        avcodec_flush_buffers(context_);
        if (dropPicture)
            av_frame_unref(frame_);
    }

    // The bytes are copied into a fresh packet, whose buffer libavcodec pads as its decoders
    // require. The packet is emptied again straight after sending, so it holds nothing between
    // calls.
    bool decode(const char* data, int size) override
    {
        av_packet_unref(packet_);
        bool ok = size > 0 && av_new_packet(packet_, size) == 0;
        if (ok) {
            std::memcpy(packet_->data, data, std::size_t(size));
            ok = avcodec_send_packet(context_, packet_) == 0;
        }
        av_packet_unref(packet_);
        if (ok)
            ok = avcodec_receive_frame(context_, frame_) == 0;
        // Each side is checked, not just the pixel count: with maxSide 4096, an 8192×100 picture
        // passes max_pixels but is refused here.
        return ok && frame_->width > 0 && frame_->height > 0 && frame_->width <= maxSide_ && frame_->height <= maxSide_;
    }

    QImage picture() override
    {
        const int w = frame_->width, h = frame_->height;
        if (w <= 0 || h <= 0)
            return {};
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // QImage's ARGB32 is a native 32-bit word, which is B, G, R, A in memory on little-endian
        // machines.
        const AVPixelFormat argb = AV_PIX_FMT_BGRA;
#else
        const AVPixelFormat argb = AV_PIX_FMT_ARGB;
#endif
        scaler_ = sws_getCachedContext(scaler_, w, h, AVPixelFormat(frame_->format), w, h, argb, SWS_BILINEAR, nullptr, nullptr,
                                       nullptr);
        if (!scaler_)
            return {};
        // The scaler writes whole vectors: lines of a multiple of 64 bytes, and
        // a spare line for the last one to run into.
        QImage buffer((w + 15) & ~15, h + 1, QImage::Format_ARGB32);
        if (buffer.isNull())
            return {};
        std::uint8_t* dst[4] = {buffer.bits(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {int(buffer.bytesPerLine()), 0, 0, 0};
        // sws_scale returns the number of lines it wrote; fewer than h means the conversion
        // failed.
        if (sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, dst, dstStride) != h)
            return {};
        return buffer.copy(0, 0, w, h);
    }

private:
    int maxSide_;
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

} // namespace
} // namespace zv::swf

// Found by name with C linkage when the program loads the module; the caller takes ownership of
// the codec, and a codec that fails to open is deleted here.
extern "C" Q_DECL_EXPORT zv::swf::VideoCodec* zvOpenVideoCodec(int codec, int width, int height, int deblocking, int maxSide)
{
    auto c = std::make_unique<zv::swf::AvVideoCodec>(maxSide);
    return c->open(codec, width, height, deblocking) ? c.release() : nullptr;
}
