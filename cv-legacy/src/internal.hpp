// Helpers shared by the cv-legacy sources. Not installed, not exported: the
// library is built with hidden visibility, only the C API is public.
#pragma once

#include "cvlegacy/cvlegacy.h"

#include <opencv2/core.hpp>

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
// or PNG that is not whole is refused, and OpenCV decodes the file held.
cv::Mat readPicture(const char* path, int imreadFlags);

// Regular, readable, non-empty file read whole into buf (through
// ReadableFile: never waits on a pipe, even one swapped in for the file).
bool readWholeFile(const char* path, std::vector<unsigned char>& buf);

// True when buf holds a JPEG stream whose marker structure runs to the EOI
// marker (false for a truncated file). Only meaningful for JPEG data.
bool jpegStreamComplete(const std::vector<unsigned char>& buf);

// A JPEG stream decoded by libjpeg as imread decodes it with these flags
// (Decoded, into picture); only found whole (Whole: four-component pictures
// and reduced sizes, which OpenCV decodes); or Damaged: cut short, without scan data, corrupt (any warning
// of libjpeg), larger than OpenCV decodes. Nothing is printed.
enum class JpegOutcome { Decoded, Whole, Damaged };
JpegOutcome decodeJpeg(const std::vector<unsigned char>& bytes, int imreadFlags, cv::Mat& picture);

// The same for a PNG stream: its chunks run to the IEND chunk.
bool pngStreamComplete(const std::vector<unsigned char>& buf);

// False when bytes, an encoding by imencode for a file name's extension, is
// shorter than its own header says (the formats OpenCV encodes through a
// temporary file of its own); true for the other formats.
bool encodingComplete(const std::string& extension, const std::vector<unsigned char>& bytes);

} // namespace kestrel::cvlegacy
