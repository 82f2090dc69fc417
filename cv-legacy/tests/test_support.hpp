// Shared helpers for the cv-legacy tests.
#pragma once

#include "cv-legacy/cv-legacy.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <string>
#include <vector>

namespace kestrel::testing {

// Inputs installed by the project's setup script (python-matplotlib-data,
// opencv-data).
inline const char* kGraceHopper = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
inline const std::string kCascadeDir = "/usr/share/opencv4/haarcascades/";
inline const std::string kFaceCascade = kCascadeDir + "haarcascade_frontalface_default.xml";         // newer format
inline const std::string kPlateCascade = kCascadeDir + "haarcascade_licence_plate_rus_16stages.xml"; // old format

// The OpenCV library that exports the 1.x capture functions as stubs.
#ifdef _WIN32
inline const char* kOpenCvVideoLibrary = "libopencv_world460.dll";
#else
inline const char* kOpenCvVideoLibrary = "libopencv_videoio.so.406";
#endif
// The backend that reads video files, on both platforms.
constexpr int kVideoFileBackend = cv::CAP_FFMPEG;

// A directory of this test process, removed when the tests end.
const std::string& tempDir();
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const std::string& bytes);
// `text` written as `name` in the test directory; its path.
std::string written(const std::string& name, const std::string& text);
std::string readFile(const std::string& path);

// Writes an MJPG AVI of `frames` frames of width x height at path: frame i is
// filled with frameColour(i) and carries a white 8x8 square at x = 4*i, y = 4.
bool writeTestVideo(const std::string& path, int frames, int width = 64, int height = 48);
cv::Scalar frameColour(int i);

// Linux only (elf_support.cpp): DT_NEEDED entries of an ELF file, in order; *symbolic (if given) tells
// whether it was linked -Bsymbolic (DT_SYMBOLIC or DF_SYMBOLIC).
std::vector<std::string> neededLibraries(const std::string& elfPath, bool* symbolic = nullptr);

// Names of the defined global/weak symbols an ELF file exports (its dynamic
// symbol table), less _init/_fini.
std::vector<std::string> exportedSymbols(const std::string& elfPath);

// Owning wrappers.
struct ImagePtr
{
    IplImage* img = nullptr;
    ImagePtr() = default;
    explicit ImagePtr(IplImage* i) : img(i) {}
    ImagePtr(const ImagePtr&) = delete;
    ImagePtr& operator=(const ImagePtr&) = delete;
    ~ImagePtr()
    {
        if (img)
            cvReleaseImage(&img);
    }
    IplImage* get() const { return img; }
    IplImage* operator->() const { return img; }
    explicit operator bool() const { return img != nullptr; }
};

struct StoragePtr
{
    CvMemStorage* s = cvCreateMemStorage(0);
    StoragePtr() = default;
    StoragePtr(const StoragePtr&) = delete;
    StoragePtr& operator=(const StoragePtr&) = delete;
    ~StoragePtr() { cvReleaseMemStorage(&s); }
    CvMemStorage* get() const { return s; }
};

// A cascade from cvLoad, released with it.
struct CascadePtr
{
    CvHaarClassifierCascade* c = nullptr;
    explicit CascadePtr(void* p) : c(static_cast<CvHaarClassifierCascade*>(p)) {}
    // The top-level node `name` of the file (null: the first).
    explicit CascadePtr(const std::string& path, const char* name = nullptr)
        : CascadePtr(cvLoad(path.c_str(), nullptr, name))
    {
    }
    CascadePtr(const CascadePtr&) = delete;
    CascadePtr& operator=(const CascadePtr&) = delete;
    ~CascadePtr() { cvReleaseHaarClassifierCascade(&c); }
    CvHaarClassifierCascade* get() const { return c; }
    explicit operator bool() const { return c != nullptr; }
};

inline cv::Mat matOf(const CvArr* arr) { return cv::cvarrToMat(arr); }

// All rectangles of a cvHaarDetectObjects result.
std::vector<CvRect> rectsOf(CvSeq* seq);

} // namespace kestrel::testing
