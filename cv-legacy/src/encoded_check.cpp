// OpenCV's Radiance, PFM and Sun raster writers work only into a file: its
// imencode writes them to a temporary file of its own and reads that back,
// and a short write there (a full temporary folder, a file size limit) goes
// unnoticed and gives the first part of the file. Their layouts say how long
// a whole one is, so that is checked before the bytes go anywhere.
#include "internal.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kestrel::cvlegacy {

namespace {

std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, size_t at)
{
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8)
           | bytes[at + 3];
}

// Position after the n-th newline, or npos.
size_t afterLines(const std::vector<unsigned char>& bytes, int n, size_t from = 0)
{
    for (size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && --n == 0)
            return i + 1;
    return std::string::npos;
}

std::string textBetween(const std::vector<unsigned char>& bytes, size_t from, size_t to)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// "PF" (3 channels) or "Pf" (1), "width height", the scale; then 4-byte floats.
bool pfmComplete(const std::vector<unsigned char>& bytes)
{
    const size_t dataStart = afterLines(bytes, 3);
    if (bytes.size() < 3 || dataStart == std::string::npos || bytes[0] != 'P' || (bytes[1] != 'F' && bytes[1] != 'f'))
        return false;
    unsigned long width = 0, height = 0;
    const std::string size = textBetween(bytes, afterLines(bytes, 1), afterLines(bytes, 2));
    if (std::sscanf(size.c_str(), "%lu %lu", &width, &height) != 2)
        return false;
    const unsigned long long channels = bytes[1] == 'F' ? 3 : 1;
    return bytes.size() - dataStart == static_cast<unsigned long long>(width) * height * channels * 4;
}

// A 32-byte header whose fields give the palette's and the pixels' lengths.
bool sunRasterComplete(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 32 || bigEndian32(bytes, 0) != 0x59A66A95u)
        return false;
    const unsigned long long length = bigEndian32(bytes, 16), paletteLength = bigEndian32(bytes, 28);
    return bytes.size() == 32 + paletteLength + length;
}

} // namespace

bool encodingComplete(const std::string& extension, const std::vector<unsigned char>& bytes)
{
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == ".pfm")
        return pfmComplete(bytes);
    if (lower == ".ras" || lower == ".sr")
        return sunRasterComplete(bytes);
    if (lower == ".hdr" || lower == ".pic") {
        RadianceLayout layout;
        return radianceLayout(bytes, layout) && layout.dataEnd == bytes.size();
    }
    // Written to memory, where imencode has every byte it reports, or by
    // OpenEXR, which throws on a short write.
    return true;
}

} // namespace kestrel::cvlegacy
