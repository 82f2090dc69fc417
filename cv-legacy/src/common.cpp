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
    const double shift = (depth == CV_8S || depth == CV_16S) ? 128.0 : 0.0;
    cv::Mat out;
    src.convertTo(out, CV_MAKETYPE(CV_8U, src.channels()), scale, shift);
    return out;
}

cv::Mat convertChannels(const cv::Mat& src, int dstChannels, bool swapRB)
{
    const int cn = src.channels();
    int code = -1;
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
    default: CV_Error(cv::Error::BadNumChannels, "cvlegacy: unsupported channel conversion");
    }
    cv::Mat out;
    cv::cvtColor(src, out, code);
    return out;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& buf) { return ReadableFile::open(path).readAll(buf); }

bool jpegStreamComplete(const std::vector<unsigned char>& buf)
{
    const size_t n = buf.size();
    if (n < 4 || buf[0] != 0xFF || buf[1] != 0xD8)
        return false;
    size_t i = 2;
    while (i < n) {
        if (buf[i] != 0xFF) { // stray bytes between segments: libjpeg skips them
            ++i;
            continue;
        }
        if (i + 1 >= n)
            return false;
        const unsigned char m = buf[i + 1];
        if (m == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0xD9) // EOI
            return true;
        if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7))
            continue; // no length field
        if (i + 2 > n)
            return false;
        const size_t len = (size_t(buf[i]) << 8) | buf[i + 1];
        if (len < 2 || i + len > n)
            return false;
        i += len;
        if (m == 0xDA) { // SOS: entropy-coded data up to the next real marker
            for (;;) {
                if (i + 1 >= n)
                    return false;
                if (buf[i] == 0xFF) {
                    const unsigned char next = buf[i + 1];
                    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                        i += 2; // stuffed byte or restart marker
                        continue;
                    }
                    if (next != 0xFF)
                        break; // a marker: back to the segment loop
                }
                ++i;
            }
        }
    }
    return false;
}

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
        if (len > n || i + 12 + len > n)
            return false;
        if (iend)
            return true;
        i += 12 + len;
    }
    return false;
}

} // namespace kestrel::cvlegacy
