#include "haar_scale_split.hpp"

#include "haar_parse.hpp"
#include "haar_pass.hpp"
#include "haar_search_plan.hpp"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>

namespace kestrel::cvlegacy {
namespace {

// What the classifiers a detector keeps beside its own for the pieces of a
// search may take. Each holds the parsed cascade, measured at about 1.5 to 2
// times its text (1.3 MB for the 930 KB frontal-face cascade, 4.3 MB for
// the 2.7 MB tree of the alt_tree one), and its buffers, below 1.5 MB for a
// picture of 1280 pixels across (haar_search_plan.hpp). A large cascade
// gets fewer workers rather than more memory.
constexpr std::size_t kSearchersBudget = 24u << 20;

// Classifiers for a plan of `pieces` on `workers`: one a worker, within
// the budget.
std::size_t searchersFor(const CvHidHaarClassifierCascade& detector, std::size_t pieces, int workers)
{
    const std::size_t each = 2 * std::max<std::size_t>(detector.textBytes, 1);
    return std::min({pieces, std::size_t(workers), 1 + kSearchersBudget / each});
}

// Classifiers for `count` pieces at once: the detector's own and more, read
// side by side from the bytes it was parsed from (which passed every check
// then). False when there is no memory for them.
bool ensureSearchers(CvHidHaarClassifierCascade& detector, std::size_t count)
{
    if (detector.searchers.empty())
        detector.searchers.push_back({detector.classifier, {}, {}});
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
                    std::string refusal;
                    parsed = parseCascade(detector.bytes, node, refusal);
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
        for (const cv::CascadeClassifier& classifier : more)
            detector.searchers.push_back({classifier, {}, {}});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The rows of `piece`'s band in its layer: down to its last window's bottom
// row, and for a scale searched every second row one more, so that it has an
// even number of window rows, of which the stripe rounding drops none.
int bandRows(const SearchPiece& piece, const SearchScale& scale, cv::Size window)
{
    return piece.lastTop - piece.firstTop + window.height + (scale.step == 2 ? 1 : 0);
}

// The pictures the bands are searched in, at the size OpenCV's classifier
// lays out its buffers for: the widest layer and the tallest band. The
// classifier keeps the integral images of a call's layers in one buffer as
// wide as the first layer and as deep as all of them, and keeps it, growing
// it where a call needs more, but never giving it back; so a classifier that
// searched the bands in one order could hold more than one that searched
// them in another. Grown to this shape at once, each holds the same,
// whatever bands it is given.
cv::Size bufferShape(const std::vector<SearchPiece>& pieces, const std::vector<SearchScale>& scales, cv::Size window)
{
    cv::Size shape;
    for (const SearchPiece& piece : pieces) {
        const SearchScale& scale = scales[piece.scale];
        shape.width = std::max(shape.width, scale.layer.width);
        shape.height = std::max(shape.height, bandRows(piece, scale, window));
    }
    return shape;
}

// Grows a classifier's buffers, and the picture it enlarges bands into, to
// `shape`, with a search of a picture of that shape: the top left of `grey`,
// blank beyond it.
void growBuffers(CvHidHaarClassifierCascade::Searcher& searcher, cv::Size shape, const cv::Mat& grey, cv::Size window)
{
    const cv::Size grown(std::max(shape.width, searcher.buffers.width),
                         std::max(shape.height, searcher.buffers.height));
    if (grown == searcher.buffers)
        return;
    cv::Mat picture = cv::Mat::zeros(grown, CV_8UC1);
    const cv::Rect shared(0, 0, std::min(grown.width, grey.cols), std::min(grown.height, grey.rows));
    grey(shared).copyTo(picture(shared));
    std::vector<cv::Rect> found;
    searcher.classifier.detectMultiScale(picture, found, 2.0, 0, 0, window, window);
    searcher.enlarged.create(2 * grown.height, 2 * grown.width, CV_8UC1);
    searcher.buffers = grown;
}

// The windows of a piece's band, searched as the whole call searches them in
// the scale's layer, and reported as the call reports them: scaled back to
// the picture and clipped to it.
void searchBand(CvHidHaarClassifierCascade::Searcher& searcher, const cv::Mat& layer, const SearchScale& scale,
                const SearchPiece& piece, cv::Size window, cv::Size picture, std::vector<cv::Rect>& windows)
{
    const int rows = bandRows(piece, scale, window);
    std::vector<cv::Rect> found;
    int factor = 1;
    if (scale.step == 2) {
        cv::Mat band;
        if (piece.firstTop + rows <= layer.rows) {
            band = layer.rowRange(piece.firstTop, piece.firstTop + rows);
        } else {
            // The extra row is never read; the layer may just lack it.
            band = cv::Mat::zeros(rows, layer.cols, CV_8UC1);
            layer.rowRange(piece.firstTop, layer.rows).copyTo(band.rowRange(0, layer.rows - piece.firstTop));
        }
        // A factor of 2 with the window as the only size: the band at its
        // own size alone.
        searcher.classifier.detectMultiScale(band, found, 2.0, 0, 0, window, window);
    } else {
        factor = 2;
        cv::Mat enlarged(2 * rows, 2 * layer.cols, CV_8UC1, searcher.enlarged.data);
        cv::resize(layer.rowRange(piece.firstTop, piece.firstTop + rows), enlarged, enlarged.size(), 0, 0,
                   cv::INTER_NEAREST);
        const cv::Size doubled(2 * window.width, 2 * window.height);
        searcher.classifier.detectMultiScale(enlarged, found, 2.0, 0, 0, doubled, doubled);
    }
    const cv::Rect whole(cv::Point(0, 0), picture);
    for (const cv::Rect& at : found) {
        const int x = at.x / factor, y = piece.firstTop + at.y / factor;
        const cv::Rect r =
            whole
            & cv::Rect(cvRound(x * scale.factor), cvRound(y * scale.factor), scale.window.width, scale.window.height);
        if (!r.empty())
            windows.push_back(r);
    }
}

// The layers the bands search, resized side by side as the call resizes them.
std::vector<cv::Mat> layersFor(const std::vector<SearchPiece>& pieces, const std::vector<SearchScale>& scales,
                               const cv::Mat& grey)
{
    std::vector<bool> banded(scales.size());
    std::vector<std::size_t> needed;
    for (const SearchPiece& piece : pieces)
        if (!banded[piece.scale]) {
            banded[piece.scale] = true;
            needed.push_back(piece.scale);
        }
    std::vector<cv::Mat> layers(scales.size());
    cv::parallel_for_(cv::Range(0, int(needed.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const std::size_t index = needed[i];
            if (scales[index].layer == grey.size())
                layers[index] = grey;
            else
                cv::resize(grey, layers[index], scales[index].layer, 0, 0, cv::INTER_LINEAR_EXACT);
        }
    });
    return layers;
}

// The first exception of work done side by side, thrown again once all of
// it has ended.
class FirstFailure
{
public:
    template <typename Work>
    void guard(Work&& work)
    {
        try {
            work();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!first_)
                first_ = std::current_exception();
        }
    }
    void rethrow() const
    {
        if (first_)
            std::rethrow_exception(first_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr first_;
};

} // namespace

bool scaleSplitPass(CvHidHaarClassifierCascade& detector, const cv::Mat& grey, double scaleFactor, int minNeighbors,
                    cv::Size minSize, cv::Size maxSize, std::vector<cv::Rect>& found)
{
    const cv::Size window = detector.classifier.getOriginalWindowSize();
    const std::vector<SearchScale> scales = searchScales(grey.size(), window, scaleFactor, minSize, maxSize);
    const int workers = cv::getNumThreads();
    const std::vector<SearchPiece> pieces = planSearch(scales, workers);
    const std::size_t searcherCount = searchersFor(detector, pieces.size(), workers);
    if (pieces.empty() || !ensureSearchers(detector, searcherCount))
        return detectionPass(detector.classifier, grey, scaleFactor, minNeighbors, minSize, maxSize, found);

    const std::vector<cv::Mat> layers = layersFor(pieces, scales, grey);
    const cv::Size buffers = bufferShape(pieces, scales, window);
    std::vector<std::vector<cv::Rect>> windows(pieces.size());
    std::atomic<std::size_t> next{0};
    FirstFailure failure;
    // One worker a classifier, its buffers grown first; each takes the next
    // piece, the most work first, until none is left.
    const int searching = int(searcherCount);
    cv::parallel_for_(
        cv::Range(0, searching),
        [&](const cv::Range& range) {
            for (int mine = range.start; mine < range.end; ++mine) {
                CvHidHaarClassifierCascade::Searcher& searcher = detector.searchers[mine];
                failure.guard([&] { growBuffers(searcher, buffers, grey, window); });
                for (std::size_t i; (i = next++) < pieces.size();) {
                    const SearchPiece& piece = pieces[i];
                    failure.guard([&] {
                        searchBand(searcher, layers[piece.scale], scales[piece.scale], piece, window, grey.size(),
                                   windows[i]);
                    });
                }
            }
        },
        double(searching));
    failure.rethrow();

    found.clear();
    for (const std::vector<cv::Rect>& part : windows)
        found.insert(found.end(), part.begin(), part.end());
    return groupWindows(found, grey.size(), window, scaleFactor, minNeighbors);
}

} // namespace kestrel::cvlegacy
