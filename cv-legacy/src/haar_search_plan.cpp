#include "haar_search_plan.hpp"

#include <algorithm>
#include <cmath>

namespace kestrel::cvlegacy {
namespace {

// A schedule longer than this (a scale factor barely above 1) is searched in
// one call rather than laid out scale by scale.
constexpr std::size_t kMaxScales = 1000;
// Fewer window rows than this do not make a band of their own: each band
// costs a call, its integral images and the rows below its last window.
constexpr int kMinBandTops = 8;
// Pieces of at most half a worker's share even out the workers' loads.
constexpr double kPiecesPerWorker = 2.0;

double positions(const SearchScale& scale)
{
    return std::ceil(double(scale.windows.width) / scale.step) * std::ceil(double(scale.rowEnd) / scale.step);
}

void addBands(std::vector<SearchPiece>& pieces, const std::vector<SearchScale>& scales, std::size_t index,
              double pieceWork)
{
    const SearchScale& scale = scales[index];
    const int tops = (scale.rowEnd + 1) / 2;
    if (tops == 0)
        return;
    const double work = positions(scale);
    const int bands = std::max(1, std::min(int(std::ceil(work / pieceWork)), tops / kMinBandTops));
    const int perBand = (tops + bands - 1) / bands;
    for (int first = 0; first < tops; first += perBand) {
        const int last = std::min(first + perBand, tops) - 1;
        SearchPiece piece;
        piece.kind = SearchPiece::Kind::Rows;
        piece.scale = index;
        piece.scaleEnd = index + 1;
        piece.firstTop = 2 * first;
        piece.lastTop = 2 * last;
        piece.work = work * (last - first + 1) / tops;
        pieces.push_back(piece);
    }
}

// Whether a call from `first` on searches the rows of every scale of a run
// as the whole call does.
bool sameRows(const std::vector<SearchScale>& scales, std::size_t first, std::size_t end, cv::Size window)
{
    for (std::size_t i = first; i < end; ++i)
        if (rowEndInACallFrom(scales[first], scales[i], window) != scales[i].rowEnd)
            return false;
    return true;
}

} // namespace

std::vector<SearchPiece> planSearch(const std::vector<SearchScale>& scales, cv::Size window, int workers)
{
    if (workers <= 1 || scales.empty() || scales.size() > kMaxScales)
        return {};
    double total = 0;
    for (const SearchScale& scale : scales)
        total += positions(scale);
    const double pieceWork = total / (workers * kPiecesPerWorker);

    // Scales of one window size belong together; a group holding a scale
    // searched at every position is searched in calls.
    std::vector<std::size_t> groupStarts;
    for (std::size_t i = 0; i < scales.size(); ++i)
        if (i == 0 || scales[i].window != scales[i - 1].window)
            groupStarts.push_back(i);
    groupStarts.push_back(scales.size());

    std::vector<SearchPiece> pieces;
    std::size_t group = 0;
    for (; group + 1 < groupStarts.size(); ++group) {
        const std::size_t begin = groupStarts[group], end = groupStarts[group + 1];
        if (scales[end - 1].step == 1)
            break;
        for (std::size_t i = begin; i < end; ++i)
            addBands(pieces, scales, i, pieceWork);
    }
    // A call a window size: calls of several would hold buffers for all
    // their layers at once.
    for (; group + 1 < groupStarts.size(); ++group) {
        const std::size_t begin = groupStarts[group], end = groupStarts[group + 1];
        if (!sameRows(scales, begin, end, window))
            return {};
        SearchPiece piece;
        piece.kind = SearchPiece::Kind::Scales;
        piece.scale = begin;
        piece.scaleEnd = end;
        for (std::size_t i = begin; i < end; ++i)
            piece.work += positions(scales[i]);
        pieces.push_back(piece);
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const SearchPiece& a, const SearchPiece& b) { return a.work > b.work; });
    return pieces;
}

} // namespace kestrel::cvlegacy
