// The videoio 1.x capture functions over cv::VideoCapture and this layer's
// own image-sequence reader.
//
// OpenCV 4.6 still exports cvCreateFileCapture, cvQueryFrame, ... : the
// creators are stubs that return null, the others dispatch virtual calls on
// OpenCV's internal legacy `CvCapture` class. Ours is laid out with the same
// virtual functions in the same order, so that an object of ours that reaches
// one of OpenCV's entry points anyway (a plug-in bound to the wrong library,
// cv::Ptr<CvCapture>'s deleter, which lives in libopencv_videoio) still does
// the right thing instead of jumping through a bogus vtable.
#include "camera_backends.hpp"
#include "frame_source.hpp"
#include "internal.hpp"

#include <opencv2/videoio.hpp>

#include <memory>
#include <string>

#if !defined(_WIN32)
#include <dirent.h>
#include <sys/stat.h>
#endif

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

    explicit CvCapture(std::unique_ptr<FrameSource> from) : source(std::move(from)) {}

    std::unique_ptr<FrameSource> source;
    cv::Mat frame;     // owns the pixels of the last frame handed out
    IplImage header{}; // header over `frame`, what cvQueryFrame returns
};

CvCapture::~CvCapture() = default;

double CvCapture::getProperty(int propId)
{
    try {
        return source->get(propId);
    } catch (...) {
        return 0;
    }
}

bool CvCapture::setProperty(int propId, double value)
{
    try {
        return source->set(propId, value);
    } catch (...) {
        return false;
    }
}

bool CvCapture::grabFrame()
{
    try {
        return source->grab();
    } catch (...) {
        return false;
    }
}

IplImage* CvCapture::retrieveFrame(int streamIdx)
{
    try {
        if (!source->retrieve(frame, streamIdx) || frame.empty())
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
        return source->domain();
    } catch (...) {
        return 0;
    }
}

namespace {

// Video files are read by FFmpeg alone, on both platforms. OpenCV's own
// Motion-JPEG AVI reader is not offered: it hands each frame to the picture
// decoders from memory, past every check a picture file gets here (sizes,
// formats), and some of those decoders leave temporary files behind.
constexpr int kFileBackend = cv::CAP_FFMPEG;

CvCapture* captureOver(std::unique_ptr<FrameSource> source)
{
    return source ? new CvCapture(std::move(source)) : nullptr;
}

#if !defined(_WIN32)
bool isDevice(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// Checking the device node first keeps a machine without a camera quiet
// and quick (OpenCV logs a warning per failed open).
bool videoDeviceThere(int device)
{
    if (device >= 0)
        return isDevice("/dev/video" + std::to_string(device));
    DIR* folder = ::opendir("/dev");
    bool found = false;
    while (folder && !found) {
        const dirent* entry = ::readdir(folder);
        if (!entry)
            break;
        found = std::string(entry->d_name).rfind("video", 0) == 0 && isDevice(std::string("/dev/") + entry->d_name);
    }
    if (folder)
        ::closedir(folder);
    return found;
}
#endif

} // namespace

KESTREL_CVLEGACY_API CvCapture* cvCreateCameraCapture(int index)
{
    try {
        const std::optional<CameraBackend> backend = cameraBackendFor(index);
        if (!backend)
            return nullptr;
#if !defined(_WIN32)
        if (!videoDeviceThere(backend->device))
            return nullptr;
#endif
        return captureOver(openCamera(backend->api, backend->device));
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API CvCapture* cvCreateFileCaptureWithPreference(const char* filename, int apiPreference)
{
    if (!filename || !*filename)
        return nullptr;
    try {
        // A name with one frame-number conversion is an image sequence;
        // anything else names one local file. No name reaches a reader
        // that takes URLs or pipelines (FFmpeg's "pipe:", "file:",
        // "concat:", network addresses; GStreamer's pipelines).
        if (const std::optional<ImagePattern> pattern = imagePatternOf(filename))
            return apiPreference == cv::CAP_ANY || apiPreference == cv::CAP_IMAGES
                       ? captureOver(openImageSequence(*pattern))
                       : nullptr;
        if (apiPreference != cv::CAP_ANY && apiPreference != kFileBackend)
            return nullptr;
        return captureOver(openVideoFile(filename, kFileBackend));
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API CvCapture* cvCreateFileCapture(const char* filename)
{
    return cvCreateFileCaptureWithPreference(filename, cv::CAP_ANY);
}

KESTREL_CVLEGACY_API int cvGrabFrame(CvCapture* capture) { return capture && capture->grabFrame() ? 1 : 0; }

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

KESTREL_CVLEGACY_API int cvGetCaptureDomain(CvCapture* capture) { return capture ? capture->getCaptureDomain() : 0; }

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
