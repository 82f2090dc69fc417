// One detection search cut into pieces that run side by side and examine,
// together, exactly the window positions one detectMultiScale call examines
// (haar_schedule.hpp), so that they accept exactly its windows.
//
// Each scale is cut into bands of rows, searched in the scale's layer (the
// picture resized as the call resizes it) by a call that searches a picture
// of the band at one scale only: the band itself at factor 1 for a scale
// searched every second position, and the band enlarged to twice its size by
// repeating each pixel at factor 2 for a scale searched at every position
// (resizing it back gives the band exactly, and from a factor of 2 on a call
// steps by one). Such a call examines the band's rows as the whole call
// does, from the first position of each row, so the positions a row skips
// after one that failed the first stage are the same too. A band searched
// every second row ends one row below its last window, so that the stripe
// rounding never drops that window's row; and only the rows the whole call
// searches are given out.
#pragma once

#include "haar_schedule.hpp"

#include <cstddef>
#include <vector>

namespace kestrel::cvlegacy {

// The window tops firstTop, firstTop + step, ..., lastTop of one scale, in
// its layer.
struct SearchPiece
{
    std::size_t scale = 0; // its index in the scales
    int firstTop = 0, lastTop = 0;
    double work = 0; // positions examined, for ordering
};

// The pieces for `workers` side by side, the most work first; none when the
// search is best made in one call (one worker, no scale, or a schedule too
// long to lay out).
std::vector<SearchPiece> planSearch(const std::vector<SearchScale>& scales, int workers);

} // namespace kestrel::cvlegacy
