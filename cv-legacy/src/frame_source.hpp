// Where a capture's frames come from: a camera or a video file through
// cv::VideoCapture, or an image sequence read frame by frame by this layer.
#pragma once

#include "video_names.hpp"

#include <opencv2/core.hpp>

#include <memory>

namespace kestrel::cvlegacy {

class FrameSource
{
public:
    virtual ~FrameSource() = default;
    virtual bool grab() = 0;
    // The frame grabbed last; it may share its pixels with the source's.
    virtual bool retrieve(cv::Mat& frame, int stream) = 0;
    virtual double get(int property) const = 0;
    virtual bool set(int property, double value) = 0;
    virtual int domain() const = 0; // the cv::CAP_* back-end
};

// Null when the device cannot be opened.
std::unique_ptr<FrameSource> openCamera(int api, int device);

// A regular file in a container isSelfContainedVideo accepts, read by the
// back-end api (cv::CAP_FFMPEG) from the file held open
// (ReadableFile::utf8NameForLibrary). Null for anything else.
std::unique_ptr<FrameSource> openVideoFile(const char* path, int api);

// The frames pattern names, from frame 0 (or 1 when there is no frame 0) up
// to the first name that names nothing, as OpenCV's image-sequence reader
// counts them. Null when there is none, when a name up to there is anything
// but a regular file, or when the first frame is no picture. Every frame is
// read through readPicture (in colour, BGR), so a frame file that is swapped
// for a pipe later is refused as cvLoadImage refuses it.
std::unique_ptr<FrameSource> openImageSequence(const ImagePattern& pattern);

} // namespace kestrel::cvlegacy
