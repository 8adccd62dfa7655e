#pragma once
// The decoder of one video stream's packets, over libavcodec. It lives in a
// module of its own beside the program (libbrivale_video.so), loaded when
// the first video stream is decoded: the program starts without loading
// libavcodec and the many libraries it brings, and a run that shows no
// video never loads them.
#include <QImage>

#include <memory>

namespace zv::swf {

class VideoCodec {
public:
    virtual ~VideoCodec() = default;
    // Forgets the packets handed over so far (the next one should be a
    // keyframe); with `dropPicture`, the picture they left too.
    virtual void flush(bool dropPicture) = 0;
    // Decodes one packet; true when it leaves a picture of at most
    // `maxSide` pixels either way.
    virtual bool decode(const char* data, int size) = 0;
    // The picture the last packet left, as ARGB32 (not premultiplied) at
    // the size it was decoded; null when it cannot be converted.
    virtual QImage picture() = 0;
};

// A decoder for a stream of the given codec (VideoChar::Codec), size and
// deblocking; null when the codec is unknown or the module is missing.
std::unique_ptr<VideoCodec> openVideoCodec(int codec, int width, int height, int deblocking, int maxSide);

} // namespace zv::swf
