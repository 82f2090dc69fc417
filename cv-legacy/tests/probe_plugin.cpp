// A stand-in plug-in for the symbol-binding tests: a shared object linked
// with kestrel::opencv (or, for cv-legacy-probe-wrong-order, with
// libopencv_videoio ahead of it) and dlopen'ed with RTLD_LOCAL, as the
// simulated host loads the real plug-ins.
#include "cv-legacy/cv-legacy.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cstring>

#define PROBE_API extern "C" __attribute__((visibility("default")))

// Writes an MJPG AVI of `frames` 64x48 frames (frame i filled with grey 20*i).
PROBE_API int probe_write_video(const char* path, int frames)
{
    try {
        cv::VideoWriter writer(path, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0,
                               cv::Size(64, 48), true);
        if (!writer.isOpened())
            return 0;
        for (int i = 0; i < frames; ++i)
            writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(20 * i)));
        return 1;
    } catch (...) {
        return 0;
    }
}

// Reads the video through the classic C API: the number of frames, or -1
// when cvCreateFileCapture gave null. *meanOfLast: mean of the last frame.
PROBE_API int probe_count_frames(const char* path, int* width, int* height, double* meanOfLast)
{
    CvCapture* capture = cvCreateFileCapture(path);
    if (!capture)
        return -1;
    int count = 0;
    while (IplImage* frame = cvQueryFrame(capture)) {
        *width = frame->width;
        *height = frame->height;
        *meanOfLast = cvAvg(frame).val[0];
        ++count;
    }
    cvReleaseCapture(&capture);
    return count;
}

// The address this plug-in's reference to a C function resolved to.
PROBE_API const void* probe_bound(const char* name)
{
    if (!std::strcmp(name, "cvCreateFileCapture"))
        return reinterpret_cast<const void*>(&cvCreateFileCapture);
    if (!std::strcmp(name, "cvQueryFrame"))
        return reinterpret_cast<const void*>(&cvQueryFrame);
    if (!std::strcmp(name, "cvReleaseCapture"))
        return reinterpret_cast<const void*>(&cvReleaseCapture);
    if (!std::strcmp(name, "cvCreateCameraCapture"))
        return reinterpret_cast<const void*>(&cvCreateCameraCapture);
    if (!std::strcmp(name, "cvLoadImage"))
        return reinterpret_cast<const void*>(&cvLoadImage);
    if (!std::strcmp(name, "cvRedirectError")) // libopencv_core has one too
        return reinterpret_cast<const void*>(&cvRedirectError);
    if (!std::strcmp(name, "cvError"))
        return reinterpret_cast<const void*>(&cvError);
    if (!std::strcmp(name, "cvCreateImage")) // from libopencv_core
        return reinterpret_cast<const void*>(&cvCreateImage);
    return nullptr;
}
