#pragma once
// The pictures of a video stream placed on a timeline, decoded with
// libavcodec: Sorenson H.263, Screen video 1 and 2, VP6 and VP6 with alpha.
#include "platform/swf/SwfMovie.h"

#include <QImage>

#include <memory>

namespace zv::swf {

class VideoCodec;

namespace limits {
constexpr int maxVideoSide = 4096;   // pixels of a decoded picture, either way
constexpr int maxVideoCatchUp = 512; // frames decoded to reach the one asked for
constexpr int maxVideoDecoders = 16; // live decoders of a player
} // namespace limits

// Decodes one placed stream. The frame after the last one shown is decoded
// from it; any other frame from the keyframe before it. A frame that does
// not decode shows nothing, and so do the frames that follow it up to the
// next keyframe; nothing in the data can make it fail otherwise.
class VideoDecoder {
public:
    explicit VideoDecoder(const VideoChar& video);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The picture of the frame a placement's ratio names (modulo the
    // stream's frame count; a number the stream has no frame for shows the
    // frame before it), premultiplied, at most the stream's size. Null when
    // there is none to show.
    const QImage& frame(int ratio);
    // Packets handed to the decoder so far.
    int packetsDecoded() const { return decoded_; }

private:
    bool decodeUpTo(std::map<int, VideoChar::Packet>::const_iterator from, std::map<int, VideoChar::Packet>::const_iterator to);
    QImage convert();

    const VideoChar& video_;
    std::unique_ptr<VideoCodec> codec_; // null without the module or the codec
    int last_ = -1;                     // the frame number last decoded
    bool damaged_ = false;              // a frame failed since the last keyframe
    bool haveFrame_ = false;            // the decoder holds a picture of the last packet
    QImage picture_;
    int decoded_ = 0;
};

} // namespace zv::swf
