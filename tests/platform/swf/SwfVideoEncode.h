#pragma once
// Video coded by libavcodec's encoders, for the tests and benchmarks of
// video streams: the packets as a stream of a movie holds them.
#include "swfwriter/SwfWriter.h"

#include <QImage>

#include <functional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace zv::swf::test {

struct CodedFrame {
    QByteArray data;  // as a VideoFrame tag carries it
    bool key = false; // the encoder made a keyframe
};

// Codes picture(0) .. picture(frames - 1), all of `size`, a keyframe every
// `gop`, with the encoder of `codec` (VideoChar::H263, Screen or Screen2).
// Empty when the encoder cannot be opened.
inline std::vector<CodedFrame> encodeVideo(int codec, QSize size, int frames, int gop, const std::function<QImage(int)>& picture)
{
    std::vector<CodedFrame> out;
    const AVCodecID id = codec == VideoChar::H263     ? AV_CODEC_ID_FLV1
                         : codec == VideoChar::Screen ? AV_CODEC_ID_FLASHSV
                                                      : AV_CODEC_ID_FLASHSV2;
    const AVCodec* encoder = avcodec_find_encoder(id);
    AVCodecContext* c = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    if (!c)
        return out;
    const bool yuv = id == AV_CODEC_ID_FLV1;
    c->width = size.width();
    c->height = size.height();
    c->time_base = {1, 10};
    c->gop_size = gop;
    c->max_b_frames = 0;
    c->pix_fmt = yuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR24;
    if (yuv) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * 2;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    SwsContext* sws = sws_getContext(c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, c->pix_fmt, SWS_POINT, nullptr,
                                     nullptr, nullptr);
    bool ok = frame && pkt && sws && avcodec_open2(c, encoder, nullptr) == 0;
    if (ok) {
        frame->format = c->pix_fmt;
        frame->width = c->width;
        frame->height = c->height;
        ok = av_frame_get_buffer(frame, 0) == 0;
    }
    // Screen video carries the FLV frame-type byte before its packet.
    const bool screen = codec == VideoChar::Screen || codec == VideoChar::Screen2;
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            CodedFrame f{QByteArray(reinterpret_cast<const char*>(pkt->data), pkt->size), bool(pkt->flags & AV_PKT_FLAG_KEY)};
            if (screen)
                f.data.prepend(char((f.key ? 1 : 2) << 4 | codec));
            out.push_back(std::move(f));
            av_packet_unref(pkt);
        }
    };
    for (int f = 0; ok && f < frames; ++f) {
        const QImage img = picture(f).convertToFormat(QImage::Format_RGB32);
        const std::uint8_t* src[4] = {img.constBits(), nullptr, nullptr, nullptr};
        const int srcStride[4] = {int(img.bytesPerLine()), 0, 0, 0};
        ok = av_frame_make_writable(frame) == 0;
        sws_scale(sws, src, srcStride, 0, c->height, frame->data, frame->linesize);
        frame->pts = f;
        frame->pict_type = f % gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ok = ok && avcodec_send_frame(c, frame) == 0;
        drain();
    }
    if (ok) {
        avcodec_send_frame(c, nullptr);
        drain();
    }
    sws_freeContext(sws);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return out;
}

struct VideoMovieOptions {
    int codec = VideoChar::H263;
    bool smoothing = false;
    double scale = 1; // of the placement and the stage
};

// A movie (version 8, white, 10 fps) the size of the placed video that
// shows frame f of the stream in its frame f.
inline QByteArray videoStreamMovie(const std::vector<QByteArray>& packets, QSize size, const VideoMovieOptions& o = {})
{
    SwfWriter w(QSizeF(size) * o.scale, 10, 8);
    w.setBackground(Qt::white);
    const int n = int(packets.size());
    const int id = w.defineVideoStream(n, size, o.codec, o.smoothing);
    for (int f = 0; f < n; ++f) {
        w.videoFrame(id, f, packets[std::size_t(f)]);
        PlaceOptions p;
        p.ratio = std::uint16_t(f);
        if (f == 0) {
            Matrix m;
            m.a = m.d = float(o.scale);
            p.matrix = m;
            w.placeObject3(1, id, p);
        } else {
            w.modify(1, p);
        }
        w.showFrame();
    }
    return w.finish();
}

} // namespace zv::swf::test
