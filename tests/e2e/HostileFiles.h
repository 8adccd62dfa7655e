#pragma once
// Damaged and odd files of every kind, made where a test (or the soak) puts
// them in place of a file the program reads: a set, a medium, a profile, a
// language file. Each kind is made from a good file of the place, so one
// table of kinds serves every place.
#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace e2e {

enum class Odd {
    Good,           // the good file itself (a control case)
    Truncated,      // its first third
    Garbage,        // bytes of no format
    Empty,          // zero bytes
    Huge,           // the good file repeated to 100 MB: well-formed, only large
    WrongExtension, // a file of another kind under this name
    Fifo,           // a named pipe with no writer
    Folder,         // a folder of that name
    LinkToZero,     // a link to /dev/zero
    DanglingLink,   // a link to nothing
    LinkToNull,     // a link to /dev/null (not among oddKinds(): tried where a
                    // write could go through it)
    Oversized,      // the good file's start, then a hole to 200 MB (sparse: no
                    // disk written); far over the bound of any file read
};

struct OddKind {
    Odd odd;
    const char* name;
    bool regular; // a regular file, which the program reads
};

// Every kind but Good and Oversized, in a fixed order.
const std::vector<OddKind>& oddKinds();
// The oversized kind, tried where a file's size bounds what is read of it.
OddKind oversized();
inline constexpr std::uintmax_t kOversizedBytes = std::uintmax_t(200) << 20;
const char* nameOf(Odd odd);

// Makes `path` (whatever stood there goes first) the odd file: `good` is a
// well-formed file of the place, `other` the bytes of a file of another kind.
void makeOdd(const std::filesystem::path& path, Odd odd, const QByteArray& good, const QByteArray& other,
             std::uintmax_t hugeBytes = std::uintmax_t(100) << 20);

} // namespace e2e
