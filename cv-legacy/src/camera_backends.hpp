// Which capture back-end and device a 1.x camera number opens. The number
// is a device index, plus a 1.x domain offset where it carries one (a
// multiple of 100). Only the back-ends this layer supports are mapped: the
// others are refused before OpenCV sees them (an autodetecting back-end such
// as libgphoto2's loses memory on every call, one that is not built logs
// its absence).
#pragma once

#include <optional>

namespace kestrel::cvlegacy {

enum class CameraSystem { Linux, Windows };

#if defined(_WIN32)
constexpr CameraSystem kThisCameraSystem = CameraSystem::Windows;
#else
constexpr CameraSystem kThisCameraSystem = CameraSystem::Linux;
#endif

struct CameraBackend
{
    int api;    // cv::CAP_V4L2 or cv::CAP_DSHOW
    int device; // index within that back-end; -1: the first one there is
};

//   -1          the first device             V4L2 (Linux), DirectShow #0 (Windows)
//   0..99       any back-end (CV_CAP_ANY)    V4L2 (Linux), DirectShow (Windows)
//   200..299    Video4Linux (CV_CAP_V4L)     Linux only
//   700..799    DirectShow (CV_CAP_DSHOW)    Windows only
//   anything else, Media Foundation (1400) among them (not built): refused
std::optional<CameraBackend> cameraBackendFor(int number, CameraSystem system = kThisCameraSystem);

} // namespace kestrel::cvlegacy
