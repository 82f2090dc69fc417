/*
 * Judges video names and file starts from text and bytes alone, without opening anything.
 * imagePatternOf splits a name around its single conversion, and frameName joins the parts again
 * around a frame number. isSelfContainedVideo compares signatures at fixed offsets through two
 * helpers that check the length first, so a short or empty head matches nothing.
 */
#include "video_names.hpp"

#include <cstring>

namespace kestrel::cvlegacy {

std::string ImagePattern::frameName(unsigned index) const
{
    const std::string number = std::to_string(index);
    // A number longer than the width is kept whole: with zeros and width 3, index 7 gives "007"
    // and 1234 gives "1234".
    const size_t padding = number.size() < size_t(width) ? size_t(width) - number.size() : 0;
    return prefix + std::string(padding, zeros ? '0' : ' ') + number + suffix;
}

std::optional<ImagePattern> imagePatternOf(const std::string& name)
{
    const size_t percent = name.find('%');
    if (percent == std::string::npos)
        return std::nullopt;
    ImagePattern pattern;
    size_t at = percent + 1;
    if (at < name.size() && name[at] == '0') {
        pattern.zeros = true;
        ++at;
    }
    // Takes one digit only: in "%12d" the 2 then stands where d or u must, and the name is
    // refused.
    if (at < name.size() && name[at] >= '1' && name[at] <= '9')
        pattern.width = name[at++] - '0';
    if (at >= name.size() || (name[at] != 'd' && name[at] != 'u'))
        return std::nullopt;
    pattern.prefix = name.substr(0, percent);
    pattern.suffix = name.substr(at + 1);
    if (pattern.suffix.find('%') != std::string::npos)
        return std::nullopt;
    return pattern;
}

namespace {

bool startsWith(const std::vector<unsigned char>& head, size_t at, const char* bytes, size_t count)
{
    return head.size() >= at + count && std::memcmp(head.data() + at, bytes, count) == 0;
}

// Wants the sync byte 0x47 in three packets running; first 4 and step 192 test offsets 4, 196 and
// 388.
bool transportPackets(const std::vector<unsigned char>& head, size_t first, size_t step)
{
    for (size_t i = 0; i < 3; ++i)
        if (head.size() <= first + i * step || head[first + i * step] != 0x47)
            return false;
    return true;
}

} // namespace

bool isSelfContainedVideo(const std::vector<unsigned char>& head)
{
    static const char* const kQuickTimeAtoms[] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
    if (startsWith(head, 0, "RIFF", 4) && startsWith(head, 8, "AVI ", 4))
        return true;
    for (const char* atom : kQuickTimeAtoms)
        if (startsWith(head, 4, atom, 4))
            return true;
    return startsWith(head, 0, "\x1A\x45\xDF\xA3", 4) // Matroska, WebM
           || startsWith(head, 0, "OggS", 4) || startsWith(head, 0, "FLV\x01", 4)
           || startsWith(head, 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8)       // ASF, WMV
           || startsWith(head, 0, "\x00\x00\x01\xBA", 4)                       // MPEG program stream
           || transportPackets(head, 0, 188) || transportPackets(head, 4, 192) // MPEG-TS, M2TS
           || startsWith(head, 0, "GIF87a", 6) || startsWith(head, 0, "GIF89a", 6);
}

} // namespace kestrel::cvlegacy
