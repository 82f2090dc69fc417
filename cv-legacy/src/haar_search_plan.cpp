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
// Nor more than this: the buffers of every classifier grow to the tallest
// band (haar_scale_split.cpp).
constexpr int kMaxBandTops = 32;
// Pieces of at most a quarter of a worker's share even out the workers'
// loads; a face makes its rows several times dearer than the others.
constexpr double kPiecesPerWorker = 4.0;

int topsOf(const SearchScale& scale) { return (scale.rowEnd + scale.step - 1) / scale.step; }

double positions(const SearchScale& scale)
{
    return std::ceil(double(scale.windows.width) / scale.step) * topsOf(scale);
}

void addBands(std::vector<SearchPiece>& pieces, const std::vector<SearchScale>& scales, std::size_t index,
              double pieceWork)
{
    const SearchScale& scale = scales[index];
    const int tops = topsOf(scale);
    if (tops == 0)
        return;
    const double work = positions(scale);
    const int bands = std::max(
        {1, std::min(int(std::ceil(work / pieceWork)), tops / kMinBandTops), (tops + kMaxBandTops - 1) / kMaxBandTops});
    const int perBand = (tops + bands - 1) / bands;
    for (int first = 0; first < tops; first += perBand) {
        const int last = std::min(first + perBand, tops) - 1;
        pieces.push_back({index, first * scale.step, last * scale.step, work * (last - first + 1) / tops});
    }
}

} // namespace

std::vector<SearchPiece> planSearch(const std::vector<SearchScale>& scales, int workers)
{
    if (workers <= 1 || scales.empty() || scales.size() > kMaxScales)
        return {};
    double total = 0;
    for (const SearchScale& scale : scales)
        total += positions(scale);
    const double pieceWork = total / (workers * kPiecesPerWorker);

    std::vector<SearchPiece> pieces;
    for (std::size_t i = 0; i < scales.size(); ++i)
        addBands(pieces, scales, i, pieceWork);
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const SearchPiece& a, const SearchPiece& b) { return a.work > b.work; });
    return pieces;
}

} // namespace kestrel::cvlegacy
