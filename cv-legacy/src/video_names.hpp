// Which names a video may be, for cvCreateFileCapture. A caller's text is
// never handed to a reader that would take it for something else: OpenCV's
// FFmpeg back-end reads "pipe:0", "file:", "concat:" and network addresses as
// such, and formats an image-sequence pattern of any width (a pattern 10^9
// digits wide takes half a minute).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

// An image-sequence name: one conversion of the form OpenCV's image-sequence
// reader takes, %d or %u with an optional 0 and at most one digit of width
// ("frame%03d.png"), and no other '%'.
struct ImagePattern
{
    std::string prefix, suffix;
    int width = 0;      // 0 to 9
    bool zeros = false; // padded with zeros, else with spaces

    std::string frameName(unsigned index) const;
};
std::optional<ImagePattern> imagePatternOf(const std::string& name);

// What isSelfContainedVideo needs of the start of a file.
constexpr size_t kVideoHeadBytes = 400;

// True for a file in a container whose reader takes everything from the
// file itself: AVI, QuickTime and MP4, Matroska and WebM, Ogg, FLV, ASF,
// MPEG program and transport streams, GIF. A playlist or a concatenation
// script (which names other files, devices or network addresses for the
// reader to open) or anything else is refused.
bool isSelfContainedVideo(const std::vector<unsigned char>& head);

} // namespace kestrel::cvlegacy
