// One detection search cut into pieces that can run side by side and give,
// together, exactly the windows one detectMultiScale call accepts.
//
// detectMultiScale walks the scales 1, f, f^2, ... of the cascade's window
// (each window size rounded, each scale searched on the picture resized from
// the original) and keeps a scale whose window lies between the minimum and
// maximum size. A call given one scale's window, or the windows of a run of
// neighbouring scales, as its minimum and maximum searches exactly those
// scales, on the same resized pictures, at the same positions; so a run of
// scales is one piece. Scales whose windows round to the same size cannot be
// told apart by sizes and stay in one piece.
//
// The first scale (factor 1) searches the picture itself, which is also the
// most work: it is cut further into bands of rows. A band is searched as a
// picture of its own whose window tops start on an even row, so that its
// positions (every second pixel at factor 1) fall on the whole picture's, and
// holds the rows below its last top that its windows cover; the windows of
// each band's own tops are kept. Later scales are searched on a resized
// picture, whose pixels near a band's edge would differ, so they are never
// cut into bands.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace kestrel::cvlegacy {

struct SearchPiece
{
    cv::Rect rows;                 // the part of the picture searched, whole rows
    cv::Size minWindow, maxWindow; // what the call is given
    int firstTop = 0, endTop = 0;  // window tops kept, in the picture's rows
    double work = 0;               // windows examined, for ordering
};

// The pieces of a search, the most work first, or none when it is best made
// in one call (one worker, one scale, or a schedule too long to lay out).
// `maxSize` 0 by 0 means the picture's size, as for detectMultiScale.
std::vector<SearchPiece> planSearch(cv::Size picture, cv::Size window, double scaleFactor, cv::Size minSize,
                                    cv::Size maxSize, int workers);

} // namespace kestrel::cvlegacy
