// cvLoad (for Haar cascades), cvReleaseHaarClassifierCascade and
// cvHaarDetectObjects over cv::CascadeClassifier: files read and checked
// before OpenCV parses them (haar_parse.hpp), detectors kept for the next
// cvLoad of the same bytes (haar_cache.hpp), passes bounded (haar_pass.hpp),
// cut up to run on every core (haar_scale_split.hpp) and kept off a worker
// pool that could not start (haar_threads.hpp).
#include "file_access.hpp"
#include "haar_cache.hpp"
#include "haar_parse.hpp"
#include "haar_scale_split.hpp"
#include "haar_text.hpp"
#include "haar_threads.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

using namespace kestrel::cvlegacy;

namespace {

using Detector = std::unique_ptr<CvHidHaarClassifierCascade>;

CvHidHaarClassifierCascade* implOf(const CvHaarClassifierCascade* cascade)
{
    if (!CV_IS_HAAR_CLASSIFIER(cascade) || !cascade->hid_cascade
        || cascade->hid_cascade->magic != CvHidHaarClassifierCascade::kMagic)
        return nullptr;
    return cascade->hid_cascade;
}

// Why the last cvLoad on this thread refused a cascade for one of the
// library's bounds; empty when it did not.
thread_local std::string lastRefusal;

// The whole file, when it is a readable regular file of at most
// kMaxCascadeBytes (else `refusal` says so). The size of the open file is
// looked at first so that a huge file is not read at all; the read then
// fails if the file changed length meanwhile. Opened the way the platform's
// own file calls read the name (on Windows the ANSI code page, which
// std::filesystem reads otherwise).
bool readCascadeFile(const char* path, std::vector<unsigned char>& bytes, std::string& refusal)
{
    const ReadableFile file = ReadableFile::open(path);
    if (file.isOpen() && file.size() > std::int64_t(kMaxCascadeBytes)) {
        refusal = "the file is larger than " + std::to_string(kMaxCascadeBytes >> 20) + " MiB, the most Kestrel reads";
        return false;
    }
    return file.isOpen() && file.readAll(bytes);
}

// The detector for the file's current bytes: the one parsed from the same
// bytes before, or a new one. Null when the file cannot be read or holds no
// sound cascade; `refusal` then says why when a bound refused it.
Detector loadDetector(CascadeCache& cache, const char* path, const char* name, std::string& refusal)
{
    const std::optional<std::string> node = name ? std::optional<std::string>(name) : std::nullopt;
    std::vector<unsigned char> bytes = cache.buffer();
    if (!readCascadeFile(path, bytes, refusal)) {
        cache.forget(path);
        cache.recycle(std::move(bytes));
        return nullptr;
    }
    if (Detector kept = cache.take(path, node, bytes)) {
        cache.recycle(std::move(bytes));
        return kept;
    }
    Detector parsed = parseCascade(bytes, name, refusal);
    if (!parsed) {
        cache.recycle(std::move(bytes));
        return nullptr;
    }
    parsed->path = path;
    parsed->node = node;
    parsed->bytes = std::move(bytes);
    return parsed;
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
    lastRefusal.clear();
    if (!filename || !*filename)
        return nullptr;
    try {
        CascadeCache* cache = cascadeCache();
        Detector impl = cache ? loadDetector(*cache, filename, name, lastRefusal) : nullptr;
        if (!impl)
            return nullptr;
        auto cascade = std::make_unique<CvHaarClassifierCascade>();
        *cascade = {};
        cascade->flags = CV_HAAR_MAGIC_VAL;
        cascade->count = impl->stages;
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

KESTREL_CVLEGACY_API const char* cvLoadRefusal(void) { return lastRefusal.c_str(); }

KESTREL_CVLEGACY_API void cvReleaseHaarClassifierCascade(CvHaarClassifierCascade** cascade)
{
    if (!cascade || !*cascade)
        return;
    try {
        // Only free what cvLoad made; anything else is left alone.
        if (CvHidHaarClassifierCascade* impl = implOf(*cascade)) {
            Detector detector(impl);
            (*cascade)->flags = 0;
            delete *cascade;
            if (CascadeCache* cache = cascadeCache())
                cache->keep(std::move(detector));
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
        // A bottom-up image holds its picture upside down: search it upright
        // (a cascade only finds upright objects), report in its row order.
        const bool bottomUp = isBottomUp(image);
        std::vector<cv::Rect> found;
        bool passed = false;
        int rows = 0;
        runWhereThreadsCanStart(input.total(), [&] {
            cv::Mat gray = toGray8U(input);
            if (bottomUp) {
                cv::Mat upright;
                cv::flip(gray, upright, 0);
                gray = upright;
            }
            rows = gray.rows;
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->largestPass = std::max(impl->largestPass, gray.total());
            passed = scaleSplitPass(*impl, gray, scale_factor, min_neighbors, cv::Size(min_size.width, min_size.height),
                                    cv::Size(max_size.width, max_size.height), found);
        });
        if (!passed)
            return nullptr;
        if (bottomUp)
            for (cv::Rect& r : found)
                r.y = rows - r.y - r.height;

        // The detector's thread pool delivers them in a varying order.
        const auto key = [](const cv::Rect& r) { return std::make_tuple(r.y, r.x, r.width, r.height); };
        std::sort(found.begin(), found.end(), [&](const cv::Rect& a, const cv::Rect& b) { return key(a) < key(b); });
        // OpenCV 4 ignores the flag; 1.x then returned the largest object only.
        if ((flags & CV_HAAR_FIND_BIGGEST_OBJECT) && found.size() > 1) {
            const auto biggest = std::max_element(
                found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); });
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
