/*
 * Splits a 1.x camera number into a domain and a device index, then pairs the index with a
 * back-end of the given system or returns nothing.
 */
#include "camera_backends.hpp"

#include <opencv2/videoio.hpp>

namespace kestrel::cvlegacy {

std::optional<CameraBackend> cameraBackendFor(int number, CameraSystem system)
{
    const bool windows = system == CameraSystem::Windows;
    const int platformApi = windows ? cv::CAP_DSHOW : cv::CAP_V4L2;
    if (number == -1)
        return CameraBackend{platformApi, windows ? 0 : -1};
    // Division truncates toward zero, so -5 would otherwise pass as domain 0, device -5.
    if (number < 0)
        return std::nullopt;
    const int domain = number / 100 * 100, device = number % 100;
    if (domain == cv::CAP_ANY)
        return CameraBackend{platformApi, device};
    if (domain == cv::CAP_V4L2 && !windows)
        return CameraBackend{cv::CAP_V4L2, device};
    if (domain == cv::CAP_DSHOW && windows)
        return CameraBackend{cv::CAP_DSHOW, device};
    return std::nullopt;
}

} // namespace kestrel::cvlegacy
