// Image sequences ("frame%03d.png") read by this layer rather than by
// OpenCV's image-sequence reader, which opens every frame by its name
// (imread, and a format probe at opening): a frame that is a named pipe, or
// becomes one, stops it for ever. Counting, properties and seeking follow
// that reader.
#include "file_access.hpp"
#include "frame_source.hpp"
#include "internal.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>

namespace kestrel::cvlegacy {

namespace {

class ImageSequenceSource : public FrameSource
{
public:
    ImageSequenceSource(const ImagePattern& pattern, unsigned first, unsigned length)
        : pattern_(pattern), first_(first), length_(length)
    {
    }

    // The first frame is read at once, as a video's would be, so that its
    // size is known and a sequence that starts with no picture is refused.
    bool readFirst()
    {
        frame_ = read(0);
        grabbedFirst_ = !frame_.empty();
        return grabbedFirst_;
    }

    bool grab() override
    {
        if (grabbedFirst_) {
            grabbedFirst_ = false;
            ++current_;
            return true;
        }
        frame_ = read(current_);
        if (frame_.empty())
            return false;
        ++current_;
        return true;
    }

    bool retrieve(cv::Mat& frame, int) override
    {
        if (grabbedFirst_ || frame_.empty())
            return false;
        frame = frame_;
        return true;
    }

    double get(int property) const override
    {
        switch (property) {
        case cv::CAP_PROP_POS_FRAMES: return current_;
        case cv::CAP_PROP_FRAME_COUNT: return length_;
        case cv::CAP_PROP_POS_AVI_RATIO: return length_ > 1 ? double(current_) / (length_ - 1) : 0;
        case cv::CAP_PROP_FRAME_WIDTH: return frame_.cols;
        case cv::CAP_PROP_FRAME_HEIGHT: return frame_.rows;
        case cv::CAP_PROP_FPS: return 1;
        case cv::CAP_PROP_BACKEND: return cv::CAP_IMAGES;
        default: return 0;
        }
    }

    bool set(int property, double value) override
    {
        double frame = 0;
        switch (property) {
        case cv::CAP_PROP_POS_MSEC: // no frame rate: taken as a frame number
        case cv::CAP_PROP_POS_FRAMES: frame = value; break;
        case cv::CAP_PROP_POS_AVI_RATIO: frame = std::clamp(value, 0.0, 1.0) * (length_ - 1); break;
        default: return false;
        }
        if (std::isnan(frame))
            return false;
        current_ = static_cast<unsigned>(std::lround(std::clamp(frame, 0.0, double(length_ - 1))));
        if (current_ != 0)
            grabbedFirst_ = false;
        return true;
    }

    int domain() const override { return cv::CAP_IMAGES; }

private:
    cv::Mat read(unsigned frame) const
    {
        return readPicture(pattern_.frameName(first_ + frame).c_str(), cv::IMREAD_COLOR);
    }

    ImagePattern pattern_;
    unsigned first_, length_;
    unsigned current_ = 0;
    cv::Mat frame_;
    bool grabbedFirst_ = false;
};

} // namespace

std::unique_ptr<FrameSource> openImageSequence(const ImagePattern& pattern)
{
    unsigned first = 0, length = 0;
    for (;;) {
        const FileKind kind = kindOf(pattern.frameName(first + length).c_str());
        if (kind == FileKind::Other)
            return nullptr;
        if (kind == FileKind::Missing) {
            if (length == 0 && first == 0) { // a sequence may start at 0 or 1
                first = 1;
                continue;
            }
            break;
        }
        ++length;
    }
    if (length == 0)
        return nullptr;
    auto source = std::make_unique<ImageSequenceSource>(pattern, first, length);
    return source->readFirst() ? std::move(source) : nullptr;
}

} // namespace kestrel::cvlegacy
