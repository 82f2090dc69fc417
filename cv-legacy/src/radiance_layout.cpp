#include "internal.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace kestrel::cvlegacy {
namespace {

// The decoder reads header lines with fgets into 128 bytes.
constexpr std::size_t kMaxHeaderLine = 127;

// The line from `at` to its '\n' (excluded) in `line`, at moves past it.
// False at the end of the bytes, for a line the decoder would read in
// pieces, or one holding a NUL (where its string comparisons stop).
bool nextLine(const std::vector<unsigned char>& bytes, std::size_t& at, std::string& line)
{
    const std::size_t start = at;
    while (at < bytes.size() && bytes[at] != '\n') {
        if (bytes[at] == 0 || at - start + 1 >= kMaxHeaderLine)
            return false;
        ++at;
    }
    if (at >= bytes.size())
        return false;
    line.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    ++at;
    return true;
}

bool readHeader(const std::vector<unsigned char>& bytes, std::size_t& at, RadianceLayout& layout)
{
    std::string line;
    bool hasFormat = false;
    if (!nextLine(bytes, at, line)) // the program's line, "#?RADIANCE"
        return false;
    for (;;) {
        if (!nextLine(bytes, at, line))
            return false;
        if (line.empty())
            break;
        hasFormat = hasFormat || line == "FORMAT=32-bit_rle_rgbe";
    }
    // Nine digits at most: a number the decoder's %d would overflow on is
    // refused.
    int height = 0, width = 0;
    if (!hasFormat || !nextLine(bytes, at, line) || std::sscanf(line.c_str(), "-Y %9d +X %9d", &height, &width) != 2
        || height <= 0 || width <= 0)
        return false;
    layout.width = static_cast<unsigned long>(width);
    layout.height = static_cast<unsigned long>(height);
    return true;
}

bool startsCodedLine(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return bytes.size() - at >= 4 && bytes[at] == 2 && bytes[at + 1] == 2 && (bytes[at + 2] & 0x80) == 0;
}

// One coded scan line of `width` pixels from `at` (past its 4-byte mark).
bool skipCodedLine(const std::vector<unsigned char>& bytes, std::size_t& at, unsigned long width)
{
    for (int channel = 0; channel < 4; ++channel) {
        for (unsigned long filled = 0; filled < width;) {
            if (bytes.size() - at < 2)
                return false;
            const bool run = bytes[at] > 128;
            const unsigned count = run ? bytes[at] - 128u : bytes[at];
            const std::size_t taken = run ? 2 : 1 + std::size_t(count);
            if (count == 0 || filled + count > width || bytes.size() - at < taken)
                return false;
            filled += count;
            at += taken;
        }
    }
    return true;
}

} // namespace

bool radianceLayout(const std::vector<unsigned char>& bytes, RadianceLayout& layout)
{
    std::size_t at = 0;
    if (!readHeader(bytes, at, layout))
        return false;
    const unsigned long long pixels = static_cast<unsigned long long>(layout.width) * layout.height;
    const bool codable = layout.width >= 8 && layout.width <= 0x7fff;
    for (unsigned long line = 0; codable && line < layout.height; ++line) {
        if (!startsCodedLine(bytes, at)) {
            // The rest of the picture is flat, from this line on.
            const unsigned long long flat = 4ull * (pixels - static_cast<unsigned long long>(line) * layout.width);
            if (bytes.size() - at < flat)
                return false;
            layout.dataEnd = at + static_cast<std::size_t>(flat);
            return true;
        }
        if (((unsigned long)(bytes[at + 2]) << 8 | bytes[at + 3]) != layout.width)
            return false;
        at += 4;
        if (!skipCodedLine(bytes, at, layout.width))
            return false;
    }
    if (!codable) {
        if (bytes.size() - at < 4ull * pixels)
            return false;
        at += static_cast<std::size_t>(4ull * pixels);
    }
    layout.dataEnd = at;
    return true;
}

} // namespace kestrel::cvlegacy
