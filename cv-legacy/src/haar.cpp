// cvLoad (for Haar cascades), cvReleaseHaarClassifierCascade and
// cvHaarDetectObjects over cv::CascadeClassifier.
#include "internal.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

using namespace kestrel::cvlegacy;

// The private part of a cascade (CvHaarClassifierCascade::hid_cascade).
struct CvHidHaarClassifierCascade
{
    static constexpr unsigned kMagic = 0x4b435643u; // "KCVC"
    unsigned magic = kMagic;
    cv::CascadeClassifier classifier;
    std::string name; // top-level node name, for cvLoad's real_name
    std::mutex mutex; // detectMultiScale is not reentrant on one classifier
};

namespace {

CvHidHaarClassifierCascade* implOf(const CvHaarClassifierCascade* cascade)
{
    if (!CV_IS_HAAR_CLASSIFIER(cascade) || !cascade->hid_cascade
        || cascade->hid_cascade->magic != CvHidHaarClassifierCascade::kMagic)
        return nullptr;
    return cascade->hid_cascade;
}

// Loads the named top-level node (the first when name is null) of a cascade
// file into impl; returns the number of stages, or -1.
int loadCascade(const char* filename, const char* name, CvHidHaarClassifierCascade& impl)
{
    cv::FileStorage fs(filename, cv::FileStorage::READ);
    if (!fs.isOpened())
        return -1;
    const cv::FileNode first = fs.getFirstTopLevelNode();
    const cv::FileNode node = name ? fs[name] : first;
    if (node.empty() || !node.isMap())
        return -1;
    const cv::FileNode stages = node["stages"];
    if (stages.empty() || !stages.isSeq() || stages.size() == 0)
        return -1;
    const int count = static_cast<int>(stages.size());
    impl.name = node.name();

    // The newer format reads from the node we have; the old one
    // (opencv-haar-classifier) only through load(), which converts the
    // file's first node.
    bool ok = false;
    try {
        ok = impl.classifier.read(node) && !impl.classifier.empty();
    } catch (const cv::Exception&) {
        ok = false;
    }
    if (ok)
        return count;
    if (node.name() != first.name())
        return -1;
    fs.release();
    if (impl.classifier.load(filename) && !impl.classifier.empty())
        return count;
    return -1;
}

cv::Mat toGray8U(const cv::Mat& image)
{
    const cv::Mat eight = scaleTo8U(image);
    const int cn = eight.channels();
    if (cn != 1 && cn != 3 && cn != 4)
        CV_Error(cv::Error::BadNumChannels, "cvHaarDetectObjects: 1, 3 or 4 channels expected");
    return convertChannels(eight, 1, false);
}

} // namespace

KESTREL_CVLEGACY_API void* cvLoad(const char* filename, CvMemStorage* /*memstorage*/, const char* name,
                                  const char** real_name)
{
    if (real_name)
        *real_name = nullptr;
    if (!filename || !*filename)
        return nullptr;
    try {
        std::error_code ec;
        // FileStorage logs an error for a file it can't open: check first.
        if (!std::filesystem::is_regular_file(filename, ec) || std::filesystem::file_size(filename, ec) == 0
            || ec)
            return nullptr;
        auto impl = std::make_unique<CvHidHaarClassifierCascade>();
        const int count = loadCascade(filename, name, *impl);
        if (count < 0)
            return nullptr;
        auto cascade = std::make_unique<CvHaarClassifierCascade>();
        *cascade = {};
        cascade->flags = CV_HAAR_MAGIC_VAL;
        cascade->count = count;
        const cv::Size window = impl->classifier.getOriginalWindowSize();
        cascade->orig_window_size = cvSize(window.width, window.height);
        cascade->real_window_size = cascade->orig_window_size;
        cascade->scale = 1.0;
        cascade->stage_classifier = nullptr;
        cascade->hid_cascade = impl.release();
        if (real_name)
            *real_name = cascade->hid_cascade->name.c_str();
        return cascade.release();
    } catch (...) {
        return nullptr;
    }
}

KESTREL_CVLEGACY_API void cvReleaseHaarClassifierCascade(CvHaarClassifierCascade** cascade)
{
    if (!cascade || !*cascade)
        return;
    try {
        // Only free what cvLoad made; anything else is left alone.
        if (CvHidHaarClassifierCascade* impl = implOf(*cascade)) {
            impl->magic = 0;
            delete impl;
            (*cascade)->flags = 0;
            delete *cascade;
        }
    } catch (...) {
    }
    *cascade = nullptr;
}

KESTREL_CVLEGACY_API CvSeq* cvHaarDetectObjects(const CvArr* image, CvHaarClassifierCascade* cascade,
                                                CvMemStorage* storage, double scale_factor, int min_neighbors,
                                                int flags, CvSize min_size, CvSize max_size)
{
    if (!image || !storage)
        return nullptr;
    try {
        CvHidHaarClassifierCascade* impl = implOf(cascade);
        if (!impl || !(scale_factor > 1.0))
            return nullptr;
        const cv::Mat input = cv::cvarrToMat(image);
        if (input.empty())
            return nullptr;
        cv::Mat gray = toGray8U(input);
        // A bottom-up image holds its picture upside down: search it upright
        // (a cascade only finds upright objects), report in its row order.
        const bool bottomUp = isBottomUp(image);
        if (bottomUp) {
            cv::Mat upright;
            cv::flip(gray, upright, 0);
            gray = upright;
        }

        std::vector<cv::Rect> found;
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->classifier.detectMultiScale(gray, found, scale_factor, min_neighbors, flags,
                                              cv::Size(min_size.width, min_size.height),
                                              cv::Size(max_size.width, max_size.height));
        }
        if (bottomUp)
            for (cv::Rect& r : found)
                r.y = gray.rows - r.y - r.height;

        // The detector's thread pool delivers them in a varying order.
        const auto key = [](const cv::Rect& r) { return std::make_tuple(r.y, r.x, r.width, r.height); };
        std::sort(found.begin(), found.end(),
                  [&](const cv::Rect& a, const cv::Rect& b) { return key(a) < key(b); });
        // OpenCV 4 ignores the flag; 1.x then returned the largest object only.
        if ((flags & CV_HAAR_FIND_BIGGEST_OBJECT) && found.size() > 1) {
            const auto biggest = std::max_element(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) {
                return a.area() < b.area();
            });
            found = {*biggest};
        }

        CvSeq* seq = cvCreateSeq(0, sizeof(CvSeq), sizeof(CvRect), storage);
        for (const cv::Rect& r : found) {
            CvRect rect = cvRect(r.x, r.y, r.width, r.height);
            cvSeqPush(seq, &rect);
        }
        return seq;
    } catch (...) {
        return nullptr;
    }
}
