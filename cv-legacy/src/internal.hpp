// Helpers shared by the cv-legacy sources. Not installed, not exported: the
// library is built with hidden visibility, only the C API is public.
#pragma once

#include "cv-legacy/cv-legacy.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

// True for an IplImage whose rows are stored bottom-up (origin 1).
inline bool isBottomUp(const CvArr* arr)
{
    return arr && CV_IS_IMAGE_HDR(arr) && static_cast<const IplImage*>(arr)->origin == IPL_ORIGIN_BL;
}

// Scales src to 8-bit as 1.x cvConvertImage did: 8U/8S x1, 16U/16S/32S /256,
// floating point x255; 8S and 16S are shifted by +128. Channel count kept.
cv::Mat scaleTo8U(const cv::Mat& src);

// Converts an 8-bit image of 1, 3 (BGR) or 4 (BGRA) channels to the channel
// count dstChannels (1, 3 or 4); swapRB: the source is RGB(A). Returns src
// itself (no copy) when nothing has to change. Throws on unsupported input.
cv::Mat convertChannels(const cv::Mat& src, int dstChannels, bool swapRB);

// The picture in the file at path as imread reads it with these flags, or an
// empty matrix: the file is opened and checked as ReadableFile does, a JPEG
// or PNG that is not whole and a Radiance file that OpenCV's decoder would
// fail on are refused, and OpenCV decodes the file held.
cv::Mat readPicture(const char* path, int imreadFlags);

// Regular, readable, non-empty file read whole into buf (through
// ReadableFile: never waits on a pipe, even one swapped in for the file).
bool readWholeFile(const char* path, std::vector<unsigned char>& buf);

// A JPEG stream decoded by libjpeg as imread decodes it with these flags
// (Decoded, into picture); only found whole (Whole: four-component pictures
// and reduced sizes, which OpenCV decodes); or Damaged: cut short, without
// scan data, corrupt (any warning of libjpeg but stray bytes, or the end
// marker missing from a stream of one scan), larger than OpenCV decodes.
// Nothing is printed.
enum class JpegOutcome { Decoded, Whole, Damaged };
JpegOutcome decodeJpeg(const std::vector<unsigned char>& bytes, int imreadFlags, cv::Mat& picture);

// The same for a PNG stream: its chunks run to the IEND chunk.
bool pngStreamComplete(const std::vector<unsigned char>& buf);

// A Radiance (.hdr) file as OpenCV's decoder reads it: header lines of at
// most 127 bytes up to an empty one, "FORMAT=32-bit_rle_rgbe" among them,
// "-Y height +X width", then the scan lines: run-length coded (2, 2, the
// width, then each of the 4 channels as runs) while they start so and the
// width allows, 4 bytes a pixel from the first that does not on. False when
// the decoder would fail on the bytes (it then leaves the file open: it
// opens it to read the header and closes it only after the pixels).
struct RadianceLayout
{
    unsigned long width = 0, height = 0;
    std::size_t dataEnd = 0; // where the last scan line ends
};
bool radianceLayout(const std::vector<unsigned char>& bytes, RadianceLayout& layout);

// False when bytes, an encoding by imencode for a file name's extension, is
// shorter than its own header says (the formats OpenCV encodes through a
// temporary file of its own); true for the other formats.
bool encodingComplete(const std::string& extension, const std::vector<unsigned char>& bytes);

} // namespace kestrel::cvlegacy
