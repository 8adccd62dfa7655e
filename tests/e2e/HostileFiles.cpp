/*
 * Makes damaged or odd files in place of a file the program reads. `oddKinds()` holds the table of
 * kinds, and `nameOf` gives a kind's name. `makeOdd` clears the path, creates its parent folders,
 * then builds the chosen kind from the good bytes or from another file's bytes.
 */
#include "HostileFiles.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace e2e {

const std::vector<OddKind>& oddKinds()
{
    // Built once, on the first call, so every caller gets the same order; `regular` is false where
    // the result is a pipe, folder or link.
    static const std::vector<OddKind> kinds = {
        {Odd::Truncated, "truncated", true}, {Odd::Garbage, "garbage", true},         {Odd::Empty, "empty", true},
        {Odd::Huge, "huge", true},           {Odd::WrongExtension, "wrongext", true}, {Odd::Fifo, "fifo", false},
        {Odd::Folder, "folder", false},      {Odd::LinkToZero, "devzero", false},     {Odd::DanglingLink, "dangling", false},
    };
    return kinds;
}

OddKind oversized() { return {Odd::Oversized, "oversized", true}; }

const char* nameOf(Odd odd)
{
    // These two kinds are outside the table, so they are matched first; anything else not in it,
    // Good included, is named "good".
    if (odd == Odd::Oversized)
        return "oversized";
    if (odd == Odd::LinkToNull)
        return "devnull";
    for (const OddKind& k : oddKinds())
        if (k.odd == odd)
            return k.name;
    return "good";
}

namespace {

void writeFile(const fs::path& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    // The stream state is checked after the write, so a failed open or a short write throws.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The same bytes on every run: a simple generator, no format in them.
QByteArray garbage(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    // Fixed seed and xorshift steps, so each run gives identical bytes.
    std::uint32_t x = 2463534242u;
    for (char& c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    return b;
}

} // namespace

void makeOdd(const fs::path& path, Odd odd, const QByteArray& good, const QByteArray& other, std::uintmax_t hugeBytes)
{
    std::error_code ec;
    // The error code keeps a missing path from throwing, and removal also clears a folder left by
    // the Folder kind.
    fs::remove_all(path, ec);
    fs::create_directories(path.parent_path());
    switch (odd) {
    case Odd::Good:
        writeFile(path, good);
        break;
    case Odd::Truncated:
        // Integer third, for example 300 bytes become 100.
        writeFile(path, good.left(good.size() / 3));
        break;
    case Odd::Garbage:
        writeFile(path, garbage(64 * 1024));
        break;
    case Odd::Empty:
        writeFile(path, {});
        break;
    case Odd::Huge: {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // An empty good file would give a zero-size unit and a loop that never ends. Whole units
        // are written until the size reaches hugeBytes, so the file can exceed it by less than one
        // unit.
        const QByteArray unit = good.isEmpty() ? QByteArray("x\r\n") : good;
        for (std::uintmax_t n = 0; n < hugeBytes; n += std::uintmax_t(unit.size()))
            out.write(unit.constData(), unit.size());
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
        break;
    }
    case Odd::WrongExtension:
        writeFile(path, other);
        break;
    case Odd::Fifo:
        // mkfifo fails on an existing path, which the earlier removal prevents.
        if (::mkfifo(path.c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo " + path.string());
        break;
    case Odd::Folder:
        fs::create_directories(path);
        break;
    case Odd::LinkToZero:
        fs::create_symlink("/dev/zero", path);
        break;
    case Odd::Oversized: {
        writeFile(path, good);
        std::error_code grown;
        // Growing the file leaves a hole after the good bytes, with no data written there.
        fs::resize_file(path, kOversizedBytes, grown);
        if (grown)
            throw std::runtime_error("cannot grow " + path.string());
        break;
    }
    case Odd::LinkToNull:
        fs::create_symlink("/dev/null", path);
        break;
    case Odd::DanglingLink:
        // The target, "nothing-" plus the name in the same folder, is never created here.
        fs::create_symlink(path.parent_path() / ("nothing-" + path.filename().string()), path);
        break;
    }
}

} // namespace e2e
