// libFuzzer entry: arbitrary bytes as a memory-set file. The reader must
// never crash or hang; and every record whose fields the writer accepts must
// read back exactly as it was after writing, and the text must pass through
// Windows-1252 unchanged.
#include "editors/SetFile.h"
#include "platform/system/AnsiText.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool startsWithBlank(const QString& s) { return !s.isEmpty() && (s[0] == u' ' || s[0] == u'\t'); }

bool writable(const zv::CoppiaMemory& c)
{
    for (const QString* f : {&c.PrimoElemento, &c.SecondoElemento, &c.PrimoSuono, &c.SecondoSuono})
        if (!zv::setfile::isWritableField(*f) || startsWithBlank(*f))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = zv::fromAnsi(bytes);
    if (zv::toAnsi(text) != bytes)
        std::abort(); // every byte has its character and back

    const zv::setfile::Records read = zv::setfile::readRecords(text, zv::setfile::kBoardRecords);
    const int count = zv::setfile::readCount(text);
    if (count < 0 || (!text.isEmpty() && count == 0))
        std::abort();

    std::vector<zv::CoppiaMemory> kept;
    for (const zv::CoppiaMemory& c : read.records)
        if (writable(c))
            kept.push_back(c);
    const std::optional<QByteArray> written = zv::setfile::encode(kept);
    if (!written)
        std::abort(); // only writable fields were kept
    const zv::setfile::Records again = zv::setfile::readRecords(zv::fromAnsi(*written), zv::setfile::kBoardRecords + 1);
    if (again.records != kept || again.moreInFile)
        std::abort();
    return 0;
}
