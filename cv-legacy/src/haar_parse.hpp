// From a cascade file's bytes to a detector, every step guarded: the text
// checked before OpenCV's parser sees it (haar_text.hpp), parsed from memory,
// the chosen node's structure checked before cv::CascadeClassifier reads it
// (haar_structure.hpp); a cascade of the old format is converted to the newer
// one first (haar_old_format.hpp), a compressed file decompressed first of
// all (haar_gzip.hpp).
#pragma once

#include "haar_impl.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

// The detector of the top-level node `name` (null: the first), or null when
// the bytes (the text, or gzip data holding it: haar_gzip.hpp) hold no
// cascade that passes every check; one refused for a bound of Kestrel's
// rather than a fault gets `refusal`, the reason. May throw (out of memory,
// OpenCV's parser).
std::unique_ptr<CvHidHaarClassifierCascade> parseCascade(const std::vector<unsigned char>& bytes, const char* name,
                                                         std::string& refusal);

} // namespace kestrel::cvlegacy
