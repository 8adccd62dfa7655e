// libFuzzer entry: arbitrary bytes as the start of a profile file. The
// reader must never crash; a profile it accepts must write lines no longer
// than any valid value, and read back to the same record.
// With ZIRVANO_FUZZ_SEEDS=folder set, the start writes there the profile a
// new player gets, for the corpus.
#include "services/ProfiloUtente.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString seeds = qEnvironmentVariable("ZIRVANO_FUZZ_SEEDS");
    if (seeds.isEmpty())
        return 0;
    QFile f(QDir(seeds).filePath(QStringLiteral("profilo.ini")));
    const QByteArray text = zv::TestoProfilo(zv::ProfiloUtente());
    if (!QDir().mkpath(seeds) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()
        || !f.flush())
        std::abort(); // no seed is no run: the corpus would start empty unseen
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    zv::ProfiloUtente p;
    const zv::ProfiloUtente prima = p;
    if (!zv::LeggiTestoProfilo(bytes, p)) {
        if (zv::RigheProfilo(p) != zv::RigheProfilo(prima))
            std::abort(); // a refused profile leaves the record untouched
        return 0;
    }
    const QStringList righe = zv::RigheProfilo(p);
    for (const QString& r : righe)
        if (r.size() > zv::kRigaMassima)
            std::abort();
    const QByteArray scritto = zv::TestoProfilo(p);
    zv::ProfiloUtente riletto;
    if (!zv::LeggiTestoProfilo(scritto, riletto))
        std::abort();
    // One pass through the file fixes every value (15 significant digits).
    zv::ProfiloUtente ancora;
    if (!zv::LeggiTestoProfilo(zv::TestoProfilo(riletto), ancora) || zv::RigheProfilo(ancora) != zv::RigheProfilo(riletto))
        std::abort();
    return 0;
}
