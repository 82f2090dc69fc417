// Files made to mislead a reader, built from bytes the tests give: pictures
// whose headers promise more than they hold, a JPEG carrying an EXIF
// orientation, texts that a video reader would follow elsewhere. Shared by
// the dependency layer's tests, the image plug-in's and the sweep.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel::testing {

namespace hostile_detail {

inline size_t jpegMarkerAt(const std::string& jpeg, unsigned char marker) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == marker) return i;
  }
  return std::string::npos;
}

inline std::string bigEndian32(uint32_t value) {
  return {char(value >> 24), char((value >> 16) & 0xFF), char((value >> 8) & 0xFF), char(value & 0xFF)};
}

// The size in the baseline frame header (SOF0) at `frame`.
inline void declareSize(std::string& jpeg, size_t frame, int width, int height) {
  jpeg[frame + 5] = char(height >> 8);
  jpeg[frame + 6] = char(height & 0xFF);
  jpeg[frame + 7] = char(width >> 8);
  jpeg[frame + 8] = char(width & 0xFF);
}

}  // namespace hostile_detail

// A baseline JPEG (as OpenCV writes one) with its scan data gone: the
// headers and the end marker are kept, as in a file that lost its body.
inline std::string jpegWithoutScanData(const std::string& jpeg) {
  const size_t scan = hostile_detail::jpegMarkerAt(jpeg, 0xDA);
  if (scan == std::string::npos || scan + 4 > jpeg.size()) return jpeg;
  const size_t header =
      2 + ((size_t(static_cast<unsigned char>(jpeg[scan + 2])) << 8) | static_cast<unsigned char>(jpeg[scan + 3]));
  return jpeg.substr(0, scan + header) + "\xFF\xD9";
}

// The same JPEG with a frame header that declares another size: the scan
// data runs out long before a larger picture is whole.
inline std::string jpegDeclaring(const std::string& jpeg, int width, int height) {
  std::string changed = jpeg;
  const size_t frame = hostile_detail::jpegMarkerAt(jpeg, 0xC0);
  if (frame == std::string::npos || frame + 9 > jpeg.size()) return changed;
  hostile_detail::declareSize(changed, frame, width, height);
  return changed;
}

// Every JPEG in `bytes` (the frames of a Motion-JPEG AVI) with a frame
// header that declares another size; the container is left as it was.
inline std::string everyJpegDeclaring(const std::string& bytes, int width, int height) {
  std::string changed = bytes;
  for (size_t frame = changed.find("\xFF\xC0"); frame != std::string::npos && frame + 9 <= changed.size();
       frame = changed.find("\xFF\xC0", frame + 2)) {
    hostile_detail::declareSize(changed, frame, width, height);
  }
  return changed;
}

// The JPEG with an EXIF block (APP1) whose orientation tag says how to turn
// the picture to show it (6: a quarter turn clockwise, as phones write).
inline std::string jpegWithOrientation(const std::string& jpeg, int orientation) {
  const std::string exif = std::string(
                               "\xFF\xE1\x00\x22"
                               "Exif\0\0",
                               10) +                                       // APP1, 34 bytes
                           std::string("II\x2A\x00\x08\x00\x00\x00", 8) +  // TIFF header, first entries at 8
                           std::string("\x01\x00", 2) +                    // one entry:
                           std::string("\x12\x01\x03\x00\x01\x00\x00\x00", 8) +
                           char(orientation) + std::string(3, '\0') +  // orientation, one 16-bit value
                           std::string(4, '\0');                       // no further entries
  return jpeg.substr(0, 2) + exif + jpeg.substr(2);
}

// Headers of 100000 x 100000 pictures with a few bytes after them, in the
// formats OpenCV decodes from a buffer through a temporary file.
inline std::string radianceDeclaringHugeSize() {
  return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 100000 +X 100000\n" + std::string(64, '\x02');
}
inline std::string pfmDeclaringHugeSize() { return "PF\n100000 100000\n-1.0\n" + std::string(64, '\0'); }
inline std::string sunRasterDeclaringHugeSize() {
  std::string header("\x59\xA6\x6A\x95", 4);
  // width, height, depth, length, type, palette type, palette length
  for (uint32_t field : {100000u, 100000u, 8u, 0u, 1u, 0u, 0u}) header += hostile_detail::bigEndian32(field);
  return header + std::string(64, '\0');
}

// Texts that FFmpeg's readers follow to other names: a concatenation script
// that reads standard input ("0" beside the script) and `video`, and a
// playlist of one entry.
inline std::string concatenationScript(const std::string& video) {
  return "ffconcat version 1.0\nfile 0\nfile " + video + "\n";
}
inline std::string playlistOf(const std::string& entry) {
  return "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + entry + "\n#EXT-X-ENDLIST\n";
}

}  // namespace kestrel::testing
