// cvLoadImage, cvSaveImage, cvConvertImage: highgui 1.x image files on
// OpenCV 4's imgcodecs.
#include "internal.hpp"
#include "file_access.hpp"

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace kestrel::cvlegacy;

namespace {

// A new IplImage (cvCreateImage, so cvReleaseImage frees it) holding a copy
// of m.
IplImage* newIplImageFrom(const cv::Mat& m)
{
    if (m.empty() || m.dims != 2 || m.depth() == CV_16F)
        return nullptr;
    IplImage* img = cvCreateImage(cvSize(m.cols, m.rows), cvIplDepth(m.type()), m.channels());
    try {
        cv::Mat wrap = cv::cvarrToMat(img);
        if (wrap.type() != m.type() || wrap.size() != m.size())
            throw std::runtime_error("cv-legacy: image header mismatch");
        const uchar* data = wrap.data;
        m.copyTo(wrap);
        if (wrap.data != data) // copyTo must have written into the image
            throw std::runtime_error("cv-legacy: image data reallocated");
    } catch (...) {
        cvReleaseImage(&img);
        throw;
    }
    return img;
}

bool isJpeg(const std::vector<unsigned char>& head)
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

bool isPng(const std::vector<unsigned char>& head)
{
    return head.size() >= 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

bool startsWith(const std::vector<unsigned char>& head, const char* signature)
{
    const size_t length = std::strlen(signature);
    return head.size() >= length && std::equal(signature, signature + length, head.begin());
}

// The signatures by which OpenCV gives a file to its Radiance decoder.
bool isRadianceFile(const std::vector<unsigned char>& head)
{
    return startsWith(head, "#?RGBE") || startsWith(head, "#?RADIANCE");
}

// OpenCV's Radiance decoder opens the file to read its header and closes it
// only once the pixels are read: a header it cannot read, a size imread
// refuses (OpenCV's CV_IO_MAX_IMAGE_* defaults), scan data that ends early
// or is coded wrongly, and a float picture it cannot allocate each leave one
// descriptor open for the life of the process. So it is given only files it
// reads to the end, of a size whose float picture (12 bytes a pixel) fits
// in 1 GiB.
bool radianceReadable(const std::vector<unsigned char>& bytes)
{
    constexpr unsigned long kMostSide = 1ul << 20;
    constexpr unsigned long long kMostPixels = (1ull << 30) / 12;
    RadianceLayout layout;
    return radianceLayout(bytes, layout) && layout.width <= kMostSide && layout.height <= kMostSide
           && static_cast<unsigned long long>(layout.width) * layout.height <= kMostPixels;
}

// The 1.x flags as imread takes them. The EXIF orientation is never applied
// (1.x never did): the picture has the size the file stores. GDAL, which
// opens names of its own kinds (network ones among them), is never asked.
int readFlags(int iscolor)
{
    if (iscolor < 0)
        return cv::IMREAD_UNCHANGED; // which applies no orientation either
    return (iscolor & ~cv::IMREAD_LOAD_GDAL) | cv::IMREAD_IGNORE_ORIENTATION;
}

// The part of a file name imwrite would take for its format, "" for none.
std::string extensionOf(const std::string& filename)
{
#if defined(_WIN32)
    const size_t folderEnd = filename.find_last_of("\\/:");
#else
    const size_t folderEnd = filename.rfind('/');
#endif
    const size_t dot = filename.rfind('.');
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd))
        return std::string();
    return filename.substr(dot);
}

// OpenCV's Radiance encoder cannot write into memory: imencode has it write a
// temporary file of OpenCV's own, and when a write there fails (a full disk,
// a file size limit) it throws past its fclose, which leaves that file, its
// stream and its descriptor behind for the life of the process. So it is
// only started with room for the largest file it can write: the header,
// then per row a 4-byte mark and the four planes, each run-length coded in
// pieces of at most 128 bytes with a count byte each.
bool isRadiance(const std::string& extension)
{
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == ".hdr" || lower == ".pic";
}

bool hasRoomForRadiance(const cv::Mat& m)
{
    const std::uint64_t columns = static_cast<std::uint64_t>(m.cols);
    const std::uint64_t bound = 256 + static_cast<std::uint64_t>(m.rows) * (4 + 4 * (columns + columns / 128 + 1));
    const std::string temporary = cv::tempfile(".hdr");
    const size_t folderEnd = temporary.find_last_of("\\/");
    return folderEnd != std::string::npos && hasRoomFor(temporary.substr(0, folderEnd + 1), bound);
}

// Whether the pixels of a and b lie in overlapping memory, as two headers
// over one image do.
bool sharesMemory(const cv::Mat& a, const cv::Mat& b)
{
    const auto end = [](const cv::Mat& m) { return m.data + (m.rows - 1) * m.step[0] + m.cols * m.elemSize(); };
    return a.data < end(b) && b.data < end(a);
}

} // namespace

namespace kestrel::cvlegacy {

cv::Mat readPicture(const char* path, int imreadFlags)
{
    const ReadableFile file = ReadableFile::open(path);
    if (!file.isOpen() || file.size() <= 0)
        return cv::Mat();
    // libjpeg decodes a JPEG that is cut short or has no scan data with a
    // warning and grey filler, libpng fails a cut PNG but prints an error:
    // 1.x callers expect null for a file that isn't whole, without noise.
    const std::vector<unsigned char> head = file.readHead(10);
    if (isJpeg(head) || isPng(head) || isRadianceFile(head)) {
        std::vector<unsigned char> bytes;
        if (!file.readAll(bytes))
            return cv::Mat();
        if ((isPng(head) && !pngStreamComplete(bytes)) || (isRadianceFile(head) && !radianceReadable(bytes)))
            return cv::Mat();
        if (isJpeg(head)) {
            cv::Mat picture;
            const JpegOutcome outcome = decodeJpeg(bytes, imreadFlags, picture);
            if (outcome == JpegOutcome::Damaged)
                return cv::Mat();
            if (outcome == JpegOutcome::Decoded)
                return picture;
        }
    }
    // Held open while OpenCV decodes it from the name it gives, so the file
    // checked is the file decoded. Decoded from a name, not from memory:
    // OpenCV's Radiance, PFM and Sun raster decoders copy a buffer into a
    // temporary file, which a failed decoding leaves behind.
    const std::string name = file.nameForLibrary();
    return name.empty() ? cv::Mat() : cv::imread(name, imreadFlags);
}

} // namespace kestrel::cvlegacy

KESTREL_CVLEGACY_API IplImage* cvLoadImage(const char* filename, int iscolor)
{
    try {
        return newIplImageFrom(readPicture(filename, readFlags(iscolor)));
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API int cvSaveImage(const char* filename, const CvArr* image, const int* params)
{
    if (!filename || !*filename || !image)
        return 0;
    try {
        cv::Mat m = cv::cvarrToMat(image);
        if (m.empty())
            return 0;
        if (isBottomUp(image)) { // 1.x wrote bottom-up images upright
            cv::Mat upright;
            cv::flip(m, upright, 0);
            m = upright;
        }
        std::vector<int> p;
        if (params) // (id, value) pairs up to a zero id, as 1.x read them
            for (int i = 0; params[i] > 0; i += 2) {
                p.push_back(params[i]);
                p.push_back(params[i + 1]);
            }
        // Encoded whole in memory first, then put in place by replaceFile:
        // a write that fails (a full disk, a file size limit) leaves the
        // file that was there as it was, and is reported.
        const std::string extension = extensionOf(filename);
        std::vector<unsigned char> bytes;
        if (extension.empty() || (isRadiance(extension) && !hasRoomForRadiance(m))
            || !cv::imencode(extension, m, bytes, p) || bytes.empty() || !encodingComplete(extension, bytes))
            return 0;
        return replaceFile(filename, bytes) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

KESTREL_CVLEGACY_API void cvConvertImage(const CvArr* srcarr, CvArr* dstarr, int flags)
{
    if (!srcarr || !dstarr)
        return;
    try {
        const cv::Mat src = cv::cvarrToMat(srcarr);
        cv::Mat dst = cv::cvarrToMat(dstarr);
        if (src.empty() || dst.empty() || src.size() != dst.size())
            return;
        const int scn = src.channels(), dcn = dst.channels();
        if ((scn != 1 && scn != 3 && scn != 4) || (dcn != 1 && dcn != 3 && dcn != 4))
            return;

        cv::Mat work = src;
        if (src.depth() != dst.depth()) {
            if (dst.depth() != CV_8U) // 1.x: only 8-bit destinations
                return;
            work = scaleTo8U(src);
        }
        work = convertChannels(work, dcn, (flags & CV_CVTIMG_SWAP_RB) != 0);
        if (work.type() != dst.type() || work.size() != dst.size())
            return;

        // Through a temporary when work still shares src's data and that
        // overlaps dst's: src may be dst (in-place flip or swap), and
        // cv::flip can't work in place on overlapping headers that differ.
        const uchar* dstData = dst.data;
        if (flags & CV_CVTIMG_FLIP) {
            cv::Mat flipped;
            cv::flip(work, flipped, 0);
            flipped.copyTo(dst);
        } else if (work.data == src.data) {
            if (!sharesMemory(src, dst))
                work.copyTo(dst);
            else if (src.data != dst.data || src.step != dst.step)
                work.clone().copyTo(dst);
        } else {
            work.copyTo(dst);
        }
        CV_Assert(dst.data == dstData);
    } catch (...) {
        // void in 1.x: a failed conversion leaves dst as it was
    }
}
