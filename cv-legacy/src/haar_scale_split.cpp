#include "haar_scale_split.hpp"

#include "haar_parse.hpp"
#include "haar_pass.hpp"
#include "haar_search_plan.hpp"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>

namespace kestrel::cvlegacy {
namespace {

// Classifiers for `count` pieces, read side by side from the bytes the
// detector was parsed from (which passed every check then). False when
// there is no memory for them.
bool ensureSearchers(CvHidHaarClassifierCascade& detector, std::size_t count)
{
    const std::size_t have = detector.searchers.size();
    if (have >= count)
        return true;
    std::vector<cv::CascadeClassifier> more(count - have);
    const char* node = detector.node ? detector.node->c_str() : nullptr;
    bool read = true;
    std::mutex failure;
    try {
        cv::parallel_for_(cv::Range(0, int(more.size())), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i) {
                std::unique_ptr<CvHidHaarClassifierCascade> parsed;
                try {
                    parsed = parseCascade(detector.bytes, node);
                } catch (const std::bad_alloc&) {
                } catch (const cv::Exception&) {
                }
                if (!parsed) {
                    std::lock_guard<std::mutex> lock(failure);
                    read = false;
                    continue;
                }
                more[i] = parsed->classifier;
            }
        });
        if (!read)
            return false;
        detector.searchers.insert(detector.searchers.end(), more.begin(), more.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void searchPiece(cv::CascadeClassifier& classifier, const cv::Mat& grey, const SearchPiece& piece, double scaleFactor,
                 std::vector<cv::Rect>& windows)
{
    classifier.detectMultiScale(grey(piece.rows), windows, scaleFactor, 0, 0, piece.minWindow, piece.maxWindow);
    const int top = piece.rows.y;
    for (cv::Rect& r : windows)
        r.y += top;
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const cv::Rect& r) { return r.y < piece.firstTop || r.y >= piece.endTop; }),
                  windows.end());
}

} // namespace

bool scaleSplitPass(CvHidHaarClassifierCascade& detector, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                    cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found)
{
    const std::vector<SearchPiece> pieces = planSearch(grey.size(), detector.classifier.getOriginalWindowSize(),
                                                       scaleFactor, minSize, maxSize, cv::getNumThreads());
    if (pieces.empty() || !ensureSearchers(detector, pieces.size()))
        return detectionPass(detector.classifier, grey, scaleFactor, minNeighbors, minSize, maxSize, found);

    std::vector<std::vector<cv::Rect>> windows(pieces.size());
    std::exception_ptr failed;
    std::mutex failure;
    cv::parallel_for_(
        cv::Range(0, int(pieces.size())),
        [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i) {
                try {
                    searchPiece(detector.searchers[i], grey, pieces[i], scaleFactor, windows[i]);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failure);
                    if (!failed)
                        failed = std::current_exception();
                }
            }
        },
        double(pieces.size()));
    if (failed)
        std::rethrow_exception(failed);

    found.clear();
    for (const std::vector<cv::Rect>& part : windows)
        found.insert(found.end(), part.begin(), part.end());
    return groupWindows(found, minNeighbors);
}

} // namespace kestrel::cvlegacy
