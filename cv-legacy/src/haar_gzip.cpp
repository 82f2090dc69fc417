/*
 * Expands gzip data in memory under a size limit worked out before anything is inflated.
 * gunzipCascade appends to the caller's text in steps of at most kChunk and tests the length after
 * each, so oversized data is given up one byte past the limit. The zlib state lives in a local
 * Inflater, which frees it on every way out.
 */
#include "haar_gzip.hpp"

#include "haar_text.hpp"

#include <zlib.h>

#include <algorithm>

namespace kestrel::cvlegacy {
namespace {

// Inflates with the gzip wrapper (a window of 2^15 bytes, plus 16).
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kChunk = 64 * 1024;

struct Inflater
{
    z_stream stream{};
    bool started = inflateInit2(&stream, kGzipWindowBits) == Z_OK;
    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

} // namespace

bool isGzip(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

bool gunzipCascade(const std::vector<unsigned char>& compressed, std::vector<unsigned char>& text, std::string& refusal)
{
    text.clear();
    // One limit for all members together: 1,000 compressed bytes may give 128,000 bytes of text,
    // or kMaxCascadeBytes if that is less.
    const std::size_t bound = std::min(kMaxCascadeBytes, compressed.size() * kMaxGzipRatio);
    Inflater inflater;
    if (!inflater.started)
        return false;
    z_stream& z = inflater.stream;
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    for (;;) {
        // One byte of room beyond the bound: text that fills it is too long.
        const std::size_t done = text.size();
        const std::size_t room = std::min(kChunk, bound + 1 - done);
        text.resize(done + room);
        z.next_out = text.data() + done;
        z.avail_out = static_cast<uInt>(room);
        const int result = inflate(&z, Z_NO_FLUSH);
        // Drops the room inflate left unused, so that size() is the true length for the test below
        // and the place where the next step appends.
        text.resize(done + room - z.avail_out);
        if (text.size() > bound) {
            refusal = text.size() > kMaxCascadeBytes
                          ? "its text would be larger than " + std::to_string(kMaxCascadeBytes >> 20)
                                + " MiB, the most Kestrel reads"
                          : "it expands more than " + std::to_string(kMaxGzipRatio)
                                + " times, far more than a cascade's text compresses";
            return false;
        }
        if (result == Z_STREAM_END) {
            if (z.avail_in == 0)
                return true;
            // Another member follows, as gzip's own tools concatenate them.
            if (inflateReset(&z) != Z_OK)
                return false;
            continue;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            return false; // cut short
    }
}

} // namespace kestrel::cvlegacy
