// Cameras and video files through cv::VideoCapture.
#include "file_access.hpp"
#include "frame_source.hpp"

#include <opencv2/videoio.hpp>

namespace kestrel::cvlegacy {

namespace {

// Hands every call to the one cv::VideoCapture it owns. domain asks the open capture for its
// back-end instead of repeating the api requested, so it names the one really in use.
class VideoCaptureSource : public FrameSource
{
public:
    explicit VideoCaptureSource(cv::VideoCapture&& capture) : capture_(std::move(capture)) {}

    bool grab() override { return capture_.grab(); }
    bool retrieve(cv::Mat& frame, int stream) override { return capture_.retrieve(frame, stream); }
    double get(int property) const override { return capture_.get(property); }
    bool set(int property, double value) override { return capture_.set(property, value); }
    int domain() const override { return static_cast<int>(capture_.get(cv::CAP_PROP_BACKEND)); }

private:
    cv::VideoCapture capture_;
};

// Name is an int for a camera and a string for a file, which picks the matching VideoCapture::open
// overload. Failure gives null, so a source that is returned starts out open.
template <typename Name>
std::unique_ptr<FrameSource> opened(const Name& name, int api)
{
    cv::VideoCapture capture;
    if (!capture.open(name, api) || !capture.isOpened())
        return nullptr;
    return std::make_unique<VideoCaptureSource>(std::move(capture));
}

} // namespace

std::unique_ptr<FrameSource> openCamera(int api, int device) { return opened(device, api); }

std::unique_ptr<FrameSource> openVideoFile(const char* path, int api)
{
    const ReadableFile file = ReadableFile::open(path);
    // The head is checked before OpenCV gets the name, so a playlist is refused before any reader
    // can follow its entries.
    if (!file.isOpen() || !isSelfContainedVideo(file.readHead(kVideoHeadBytes)))
        return nullptr;
    const std::string name = file.utf8NameForLibrary();
    // The reader opens its own descriptor on the file held here; ours can
    // go once it has.
    return name.empty() ? nullptr : opened(name, api);
}

} // namespace kestrel::cvlegacy
