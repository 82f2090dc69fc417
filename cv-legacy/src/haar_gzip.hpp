// Cascade files compressed with gzip (".xml.gz", ".yml.gz"), which OpenCV's
// file storage reads as readily as plain ones. A few kilobytes of gzip data
// can stand for gigabytes of text, so the text is bounded as it comes out:
// no more than kMaxCascadeBytes, and no more than kMaxGzipRatio times the
// compressed bytes (Debian's cascades compress between 6 and 8 to 1).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

constexpr std::size_t kMaxGzipRatio = 128;

// Whether the bytes begin as gzip data does.
bool isGzip(const std::vector<unsigned char>& bytes);

// The text that gzip data holds (every member, one after another), in
// `text`. False when it is not whole gzip data, or when it would exceed a
// bound: then `refusal` says which.
bool gunzipCascade(const std::vector<unsigned char>& compressed, std::vector<unsigned char>& text,
                   std::string& refusal);

} // namespace kestrel::cvlegacy
