#pragma once
// A small animated GIF for tests.
#include <QByteArray>

#include <optional>

namespace zv::test {

// 16 x 16, three frames: red for 100 ms, green for 200 ms, blue for 300 ms,
// looping for ever (drawn with ImageMagick: convert -delay 10 red.png
// -delay 20 lime.png -delay 30 blue.png -loop 0).
inline const char* const kRgb =
    "R0lGODlhEAAQAPAAAP8AAP///yH5BAAKAAAAIf8LTkVUU0NBUEUyLjADAQAAACH/C0ltYWdlTWFnaWNrDWdhbW1hPTAuNDU0NTUALAAAAAAQ"
    "ABAAAAIOhI+py+0Po5y02ouzPgUAIfkEABQAAAAh/wtJbWFnZU1hZ2ljaw1nYW1tYT0wLjQ1NDU1ACwAAAAAEAAQAIAA/wD///8CDoSPqcvt"
    "D6OctNqLsz4FACH5BAAeAAAAIf8LSW1hZ2VNYWdpY2sNZ2FtbWE9MC40NTQ1NQAsAAAAABAAEACAAAD/////Ag6Ej6nL7Q+jnLTai7M+BQA7";

inline const QByteArray kLoopBlock = QByteArray("NETSCAPE2.0\x03\x01\x00\x00\x00", 16);

// The picture with its loop block saying `loops` (0 for ever), or with no
// loop block at all (the picture plays once).
inline QByteArray rgbGif(std::optional<int> loops)
{
    QByteArray gif = QByteArray::fromBase64(kRgb);
    const int at = gif.indexOf(kLoopBlock);
    if (at < 0)
        return {};
    if (!loops) {
        gif.remove(at - 3, 3 + kLoopBlock.size()); // with the extension's introducer, label and size
        return gif;
    }
    gif[at + 13] = char(*loops & 0xff);
    gif[at + 14] = char(*loops >> 8);
    return gif;
}

// 16 x 16, four colours, three frames of 100 ms each, looping for ever: red;
// a green square of 4 x 4 at (4, 6) added; a blue block of 3 x 5 at (10, 2)
// added (each later frame a patch left in place over the one before;
// written by a few lines of Python, the LZW codes packed by hand).
inline QByteArray patchGif()
{
    return QByteArray::fromBase64(
        "R0lGODlhEAAQAPEAAP8AAAD/AAAA/////yH/C05FVFNDQVBFMi4wAwEAAAAh+QQECgAAACwAAAAAEAAQAAACDoSPqcvtD6OctNqLsz4FACH5"
        "BAQKAAAALAQABgAEAAQAAAIEjI8ZBQAh+QQECgAAACwKAAIAAwAFAAACA5SPWQA7");
}

} // namespace zv::test
