// The private part of a cascade from cvLoad (CvHaarClassifierCascade::
// hid_cascade): the detector, and what it was parsed from, which decides
// whether a later cvLoad may take it again (haar_cache.hpp).
#pragma once

#include "internal.hpp"

#include <opencv2/objdetect.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct CvHidHaarClassifierCascade
{
    static constexpr unsigned kMagic = 0x4b435643u; // "KCVC"
    unsigned magic = kMagic;
    cv::CascadeClassifier classifier;
    int stages = 0;
    std::string name; // the top-level node's, for cvLoad's real_name
    std::mutex mutex; // detectMultiScale is not reentrant on one classifier
    // The classifiers of the pieces of a search cut up to run on every core
    // (haar_scale_split.hpp), one a worker: `classifier` and more read from
    // the same bytes when first needed, each with the shape its buffers
    // were grown to.
    struct Searcher
    {
        cv::CascadeClassifier classifier;
        cv::Size buffers; // the largest band its buffers have room for
        cv::Mat enlarged; // room for that band at twice its size
    };
    std::vector<Searcher> searchers;

    // The path and node name cvLoad was given (none: the first node), and the
    // file's bytes as read then.
    std::string path;
    std::optional<std::string> node;
    std::vector<unsigned char> bytes;
    std::size_t textBytes = 0; // of the cascade's text, once decompressed

    // Pixels of the largest picture searched: the classifier keeps the
    // buffers of that pass (about 20 bytes a pixel) for the next.
    std::size_t largestPass = 0;
};
