// Detectors parsed before, kept for a later cvLoad of the same bytes. A
// caller that loads its cascade for every detection (the main plug-in does,
// so that a changed file is seen at the next call) would otherwise parse the
// 930 KB frontal-face cascade every time (about 25 ms) and set up a new
// detector's buffers in its first pass (about 8 ms more), against about
// 35 ms for the pass itself at 640 x 480. cvLoad still reads the file on
// every call and takes a kept detector only when the bytes just read equal,
// byte for byte, those it was parsed from; anything else is parsed anew.
//
// A detector is handed out whole: cvLoad takes it out of the cache and
// cvReleaseHaarClassifierCascade gives it back, so two live cascades never
// share one, and calls on different cascades stay as independent as before.
//
// Memory: each kept detector holds its file's bytes (930 KB for the
// frontal-face cascade), the parsed cascade (about 0.3 MB for that one) and
// the buffers of its largest pass, about 20 bytes a pixel: 6.5 MB for a
// 640 x 480 picture, 18 MB for 1280 x 720, 160 MB for 3000 x 3000; with
// several workers, also a classifier a worker for the pieces of a search
// (haar_scale_split.hpp), within a budget of 24 MiB for their cascades:
// in all about 17 MB more after a 640 x 480 search with the frontal-face
// cascade on 15 workers, 13 MB with the largest of Debian's. So a
// detector that searched a picture of more than kKeptPassPixels is freed when
// it is given back, and the next cvLoad parses the file again (25 ms for that
// cascade, against the seconds such a search takes): at most kEntries times
// 40 MB stay, and all of it goes when the library is unloaded.
#pragma once

#include "haar_impl.hpp"

#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

class CascadeCache
{
public:
    // Two main objects with a cascade each, and two more files, stay parsed.
    static constexpr std::size_t kEntries = 4;
    // A camera's HD frame.
    static constexpr std::size_t kKeptPassPixels = 1280 * 720;

    // The detector parsed from exactly these bytes for this path and node
    // name, taken out of the cache; null when there is none.
    std::unique_ptr<CvHidHaarClassifierCascade> take(const std::string& path, const std::optional<std::string>& node,
                                                     const std::vector<unsigned char>& bytes);
    // Keeps a detector given back, in place of one kept for its path and node
    // name; the one given back longest ago goes beyond kEntries. One that
    // searched more than kKeptPassPixels is freed instead, with any kept for
    // its path and node name.
    void keep(std::unique_ptr<CvHidHaarClassifierCascade> detector);
    // Drops what is kept for a path whose file cannot be read.
    void forget(const std::string& path);

    // A buffer to read a file into, with the capacity of earlier reads, and
    // its return once read.
    std::vector<unsigned char> buffer();
    void recycle(std::vector<unsigned char>&& buffer);

private:
    std::mutex mutex_;
    std::list<std::unique_ptr<CvHidHaarClassifierCascade>> kept_; // given back most recently first
    std::vector<unsigned char> spare_;
};

// The library's cache; null once it has been destroyed (the library is
// being unloaded), when cascades are freed instead of kept.
CascadeCache* cascadeCache();

} // namespace kestrel::cvlegacy
