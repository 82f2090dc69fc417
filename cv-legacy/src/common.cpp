/*
 * Independent helpers without shared state: depth and channel conversion, a whole-file read and a
 * PNG completeness test. When nothing needs converting, both conversions return a header on the
 * source's own pixels, so writing to the result changes the source. The read and the test report
 * failure as false; an unsupported channel pair throws.
 */
#include "internal.hpp"
#include "file_access.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace kestrel::cvlegacy {

cv::Mat scaleTo8U(const cv::Mat& src)
{
    const int depth = src.depth();
    if (depth == CV_8U)
        return src;
    // The factors of 1.x highgui's cvConvertImage.
    const double scale = depth <= CV_8S ? 1.0 : depth <= CV_32S ? 1.0 / 256 : 255.0;
    // Moves the signed range onto 0..255: for CV_16S, -32768 / 256 + 128 gives 0, and 32767 gives
    // 255.996, which saturates to 255.
    const double shift = (depth == CV_8S || depth == CV_16S) ? 128.0 : 0.0;
    cv::Mat out;
    src.convertTo(out, CV_MAKETYPE(CV_8U, src.channels()), scale, shift);
    return out;
}

cv::Mat convertChannels(const cv::Mat& src, int dstChannels, bool swapRB)
{
    const int cn = src.channels();
    int code = -1;
    // The tens digit is the source's channel count, the units digit the wanted one: 34 turns three
    // channels into four.
    switch (cn * 10 + dstChannels) {
    case 11: return src;
    case 13: code = cv::COLOR_GRAY2BGR; break;
    case 14: code = cv::COLOR_GRAY2BGRA; break;
    case 31: code = swapRB ? cv::COLOR_RGB2GRAY : cv::COLOR_BGR2GRAY; break;
    case 33:
        if (!swapRB)
            return src;
        code = cv::COLOR_RGB2BGR;
        break;
    case 34: code = swapRB ? cv::COLOR_RGB2BGRA : cv::COLOR_BGR2BGRA; break;
    case 41: code = swapRB ? cv::COLOR_RGBA2GRAY : cv::COLOR_BGRA2GRAY; break;
    case 43: code = swapRB ? cv::COLOR_RGBA2BGR : cv::COLOR_BGRA2BGR; break;
    case 44:
        if (!swapRB)
            return src;
        code = cv::COLOR_RGBA2BGRA;
        break;
    default: CV_Error(cv::Error::BadNumChannels, "cv-legacy: unsupported channel conversion");
    }
    cv::Mat out;
    cv::cvtColor(src, out, code);
    return out;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& buf) { return ReadableFile::open(path).readAll(buf); }

bool pngStreamComplete(const std::vector<unsigned char>& buf)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const size_t n = buf.size();
    if (n < 8 || !std::equal(signature, signature + 8, buf.begin()))
        return false;
    size_t i = 8;
    while (i + 8 <= n) { // chunk: length, type, data, CRC
        const size_t len = (size_t(buf[i]) << 24) | (size_t(buf[i + 1]) << 16) | (size_t(buf[i + 2]) << 8) | buf[i + 3];
        const bool iend = std::equal(buf.begin() + i + 4, buf.begin() + i + 8, "IEND");
        // Testing len alone first keeps the sum from wrapping where size_t has 32 bits; the 12 are
        // length, type and CRC, four bytes each.
        if (len > n || i + 12 + len > n)
            return false;
        if (iend)
            return true;
        i += 12 + len;
    }
    return false;
}

} // namespace kestrel::cvlegacy
