// One detection search cut into pieces that run side by side and examine,
// together, exactly the window positions one detectMultiScale call examines
// (haar_schedule.hpp), so that they accept exactly its windows.
//
// A scale searched at every second position (a factor below 2) is cut into
// bands of rows. A band is searched in the scale's layer, resized by the
// piece's caller as the call resizes it, with the cascade's own window as
// the only size: that examines the band's rows as the call does, from the
// first position of each row, so the positions a row skips after one that
// failed the first stage are the same too. The band ends one row below its
// last window, so that the stripe rounding never drops that window's row,
// and only the rows the whole call searches are given out.
//
// A scale searched at every position cannot be searched that way (a call on
// a layer steps by two), nor cut (its rows come from resizing the whole
// picture): it is searched whole, in a call given its window as minimum and
// maximum size. Scales whose windows round to the same size cannot be told
// apart by sizes and share one call; should such a call start at a scale
// searched every second row, the plan holds only if that call keeps the
// same bottom rows as the whole call.
#pragma once

#include "haar_schedule.hpp"

#include <cstddef>
#include <vector>

namespace kestrel::cvlegacy {

struct SearchPiece
{
    enum class Kind {
        Rows,   // the window tops firstTop, firstTop + 2, ..., lastTop of one scale
        Scales, // a call given the window of its scales as minimum and maximum
    } kind = Kind::Rows;
    std::size_t scale = 0, scaleEnd = 0; // the scales searched, by index
    int firstTop = 0, lastTop = 0;       // Rows
    double work = 0;                     // positions examined, for ordering
};

// The pieces for `workers` side by side, the most work first; none when the
// search is best made in one call (one worker, no scale, a schedule too long
// to lay out, or one the pieces could not examine exactly).
std::vector<SearchPiece> planSearch(const std::vector<SearchScale>& scales, cv::Size window, int workers);

} // namespace kestrel::cvlegacy
