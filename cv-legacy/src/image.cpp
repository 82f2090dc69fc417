// cvLoadImage, cvSaveImage, cvConvertImage: highgui 1.x image files on
// OpenCV 4's imgcodecs.
#include "internal.hpp"

#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include <stdexcept>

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
            throw std::runtime_error("cvlegacy: image header mismatch");
        const uchar* data = wrap.data;
        m.copyTo(wrap);
        if (wrap.data != data) // copyTo must have written into the image
            throw std::runtime_error("cvlegacy: image data reallocated");
    } catch (...) {
        cvReleaseImage(&img);
        throw;
    }
    return img;
}

bool isJpeg(const std::vector<unsigned char>& buf)
{
    return buf.size() >= 3 && buf[0] == 0xFF && buf[1] == 0xD8 && buf[2] == 0xFF;
}

bool isPng(const std::vector<unsigned char>& buf)
{
    return buf.size() >= 4 && buf[0] == 0x89 && buf[1] == 'P' && buf[2] == 'N' && buf[3] == 'G';
}

} // namespace

KESTREL_CVLEGACY_API IplImage* cvLoadImage(const char* filename, int iscolor)
{
    try {
        std::vector<unsigned char> buf;
        if (!readWholeFile(filename, buf))
            return nullptr;
        // libjpeg decodes a truncated file with a warning and grey filler,
        // libpng fails it but prints an error: 1.x callers expect null for a
        // file that isn't whole, without noise.
        if (isJpeg(buf) && !jpegStreamComplete(buf))
            return nullptr;
        if (isPng(buf) && !pngStreamComplete(buf))
            return nullptr;
        const cv::Mat m = cv::imdecode(buf, iscolor);
        return newIplImageFrom(m);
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
        return cv::imwrite(filename, m, p) ? 1 : 0;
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

        // Through a temporary when work still shares src's data: src may be
        // dst (in-place flip or swap), and cv::flip can't work in place on
        // overlapping headers that differ.
        const uchar* dstData = dst.data;
        if (flags & CV_CVTIMG_FLIP) {
            cv::Mat flipped;
            cv::flip(work, flipped, 0);
            flipped.copyTo(dst);
        } else if (work.data == src.data) {
            if (src.data != dst.data || src.step != dst.step)
                work.clone().copyTo(dst);
        } else {
            work.copyTo(dst);
        }
        CV_Assert(dst.data == dstData);
    } catch (...) {
        // void in 1.x: a failed conversion leaves dst as it was
    }
}
