// The videoio 1.x capture functions over cv::VideoCapture.
//
// OpenCV 4.6 still exports cvCreateFileCapture, cvQueryFrame, ... : the
// creators are stubs that return null, the others dispatch virtual calls on
// OpenCV's internal legacy `CvCapture` class. Ours is laid out with the same
// virtual functions in the same order, so that an object of ours that reaches
// one of OpenCV's entry points anyway (a plug-in bound to the wrong library,
// cv::Ptr<CvCapture>'s deleter, which lives in libopencv_videoio) still does
// the right thing instead of jumping through a bogus vtable.
#include "internal.hpp"

#include <opencv2/videoio.hpp>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace kestrel::cvlegacy;

struct CvCapture
{
    // Same virtual functions, same order, as OpenCV 4.6's legacy interface
    // (modules/videoio/src/cap_interface.hpp): vtable slots 0/1 destructor,
    // 2 getProperty, 3 setProperty, 4 grabFrame, 5 retrieveFrame,
    // 6 getCaptureDomain. Checked by the tests through OpenCV's own stubs.
    virtual ~CvCapture();
    virtual double getProperty(int propId);
    virtual bool setProperty(int propId, double value);
    virtual bool grabFrame();
    virtual IplImage* retrieveFrame(int streamIdx);
    virtual int getCaptureDomain();

    cv::VideoCapture capture;
    cv::Mat frame;     // owns the pixels of the last frame handed out
    IplImage header{}; // header over `frame`, what cvQueryFrame returns
};

CvCapture::~CvCapture() = default;

double CvCapture::getProperty(int propId)
{
    try {
        return capture.get(propId);
    } catch (...) {
        return 0;
    }
}

bool CvCapture::setProperty(int propId, double value)
{
    try {
        return capture.set(propId, value);
    } catch (...) {
        return false;
    }
}

bool CvCapture::grabFrame()
{
    try {
        return capture.grab();
    } catch (...) {
        return false;
    }
}

IplImage* CvCapture::retrieveFrame(int streamIdx)
{
    try {
        if (!capture.retrieve(frame, streamIdx) || frame.empty())
            return nullptr;
        if (frame.dims != 2 || frame.depth() == CV_16F)
            return nullptr;
        header = cvIplImage(frame);
        return &header;
    } catch (...) {
        return nullptr;
    }
}

int CvCapture::getCaptureDomain()
{
    try {
        return static_cast<int>(capture.get(cv::CAP_PROP_BACKEND));
    } catch (...) {
        return 0;
    }
}

namespace {

bool anyVideoDevice()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        if (entry.path().filename().string().rfind("video", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

KESTREL_CVLEGACY_API CvCapture* cvCreateCameraCapture(int index)
{
    try {
        // 1.x: index = domain (multiple of 100) + device number.
        int domain = cv::CAP_ANY, device = index;
        if (index >= 100) {
            domain = (index / 100) * 100;
            device = index % 100;
        }
        if (domain == cv::CAP_ANY || domain == cv::CAP_V4L2) {
            // Video4Linux is the camera backend here. Checking the device node
            // first keeps a machine without a camera quiet and quick (OpenCV
            // logs a warning per failed open, GStreamer a few more).
            domain = cv::CAP_V4L2;
            if (device >= 0 ? !fileExists("/dev/video" + std::to_string(device)) : !anyVideoDevice())
                return nullptr;
        }
        auto cap = std::make_unique<CvCapture>();
        if (!cap->capture.open(device, domain) || !cap->capture.isOpened())
            return nullptr;
        return cap.release();
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API CvCapture* cvCreateFileCaptureWithPreference(const char* filename, int apiPreference)
{
    if (!filename || !*filename)
        return nullptr;
    try {
        auto cap = std::make_unique<CvCapture>();
        if (apiPreference != cv::CAP_ANY) {
            if (!cap->capture.open(filename, apiPreference) || !cap->capture.isOpened())
                return nullptr;
            return cap.release();
        }
        const bool isUrl = std::strstr(filename, "://") != nullptr;
        const bool isSequence = std::strchr(filename, '%') != nullptr; // img_%03d.png
        // A missing file would make every backend try and log its failure,
        // and opening a named pipe would wait for a writer for ever.
        if (!isUrl && !isSequence) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(filename, ec))
                return nullptr;
        }
        bool ok = cap->capture.open(filename, cv::CAP_FFMPEG) && cap->capture.isOpened();
        if (!ok && isSequence)
            ok = cap->capture.open(filename, cv::CAP_IMAGES) && cap->capture.isOpened();
        return ok ? cap.release() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API CvCapture* cvCreateFileCapture(const char* filename)
{
    return cvCreateFileCaptureWithPreference(filename, cv::CAP_ANY);
}

KESTREL_CVLEGACY_API int cvGrabFrame(CvCapture* capture)
{
    return capture && capture->grabFrame() ? 1 : 0;
}

KESTREL_CVLEGACY_API IplImage* cvRetrieveFrame(CvCapture* capture, int streamIdx)
{
    return capture ? capture->retrieveFrame(streamIdx) : nullptr;
}

KESTREL_CVLEGACY_API IplImage* cvQueryFrame(CvCapture* capture)
{
    if (!capture || !capture->grabFrame())
        return nullptr;
    return capture->retrieveFrame(0);
}

KESTREL_CVLEGACY_API double cvGetCaptureProperty(CvCapture* capture, int property_id)
{
    return capture ? capture->getProperty(property_id) : 0;
}

KESTREL_CVLEGACY_API int cvSetCaptureProperty(CvCapture* capture, int property_id, double value)
{
    return capture && capture->setProperty(property_id, value) ? 1 : 0;
}

KESTREL_CVLEGACY_API int cvGetCaptureDomain(CvCapture* capture)
{
    return capture ? capture->getCaptureDomain() : 0;
}

KESTREL_CVLEGACY_API void cvReleaseCapture(CvCapture** capture)
{
    if (!capture || !*capture)
        return;
    try {
        delete *capture;
    } catch (...) {
    }
    *capture = nullptr;
}
