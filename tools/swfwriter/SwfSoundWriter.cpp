// The sound tags of the writer.
#include "swfwriter/SwfWriter.h"

namespace zv::swf {

namespace {

// Writes one flag byte, then only the fields whose flag is set, in the order in-point, out-point,
// loop count, envelope. A loop count of exactly 1 sets no flag and writes nothing.
void writeSoundInfo(BitWriter& w, const SoundInfo& info)
{
    int flags = (info.syncStop ? 0x20 : 0) | (info.syncNoMultiple ? 0x10 : 0) | (info.envelope.empty() ? 0 : 0x08)
                | (info.loops != 1 ? 0x04 : 0) | (info.outPoint ? 0x02 : 0) | (info.inPoint ? 0x01 : 0);
    w.u8(flags);
    if (info.inPoint)
        w.u32(*info.inPoint);
    if (info.outPoint)
        w.u32(*info.outPoint);
    if (info.loops != 1)
        w.u16(info.loops);
    if (!info.envelope.empty()) {
        w.u8(int(info.envelope.size()));
        for (const EnvelopePoint& p : info.envelope) {
            w.u32(p.pos44);
            w.u16(p.left);
            w.u16(p.right);
        }
    }
}

} // namespace

void TimelineWriter::startSound(int soundId, const SoundInfo& info)
{
    BitWriter w;
    w.u16(soundId);
    writeSoundInfo(w, info);
    tag(15, w.data());
}

void TimelineWriter::startSound2(const QString& className, const SoundInfo& info)
{
    BitWriter w;
    w.cstring(className);
    writeSoundInfo(w, info);
    tag(89, w.data());
}

void TimelineWriter::soundStreamHead(const StreamHead& head, bool v2)
{
    BitWriter w;
    // The same format byte is written twice, as playback format and as stream format, before
    // samplesPerFrame. The latency seek is added only for MP3, and v2 picks the other tag code.
    w.u8(head.format.toByte());
    w.u8(head.format.toByte());
    w.u16(head.samplesPerFrame);
    if (head.format.codec == SoundFormat::Mp3)
        w.u16(std::uint16_t(head.latencySeek));
    tag(v2 ? 45 : 18, w.data());
}

void TimelineWriter::soundStreamBlock(const QByteArray& body) { tag(19, body); }

// Takes a fresh id and writes it with the format byte and the total sample count. For MP3 only,
// the signed seek follows as its 16-bit two's complement. The sound data is then appended
// unchanged.
int SwfWriter::defineSound(const SoundFormat& f, std::uint32_t sampleCount, const QByteArray& data, std::int16_t mp3Seek)
{
    const int id = nextId();
    BitWriter w;
    w.u16(id);
    w.u8(f.toByte());
    w.u32(sampleCount);
    if (f.codec == SoundFormat::Mp3)
        w.u16(std::uint16_t(mp3Seek));
    w.bytes(data);
    tag(14, w.data());
    return id;
}

// Writes a 16-bit pair count, then each id followed by its zero-terminated UTF-8 name. An empty
// list yields just a zero count.
void SwfWriter::symbolClass(const std::vector<std::pair<int, QString>>& names)
{
    BitWriter w;
    w.u16(int(names.size()));
    for (const auto& [id, name] : names) {
        w.u16(id);
        w.cstring(name);
    }
    tag(76, w.data());
}

} // namespace zv::swf
