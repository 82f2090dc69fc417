// What a cascade file's text must be before OpenCV's file-storage parser is
// given it. That parser trusts its input: it recurses once per level of
// nesting (50,000 levels overflow an 8 MB stack, 5,000 a 1 MB one), decodes
// base64 blocks whose header may declare 2^32-1 elements (it then spins for
// ever), and stops reading a line at a NUL byte. So the text is scanned
// first, without recursion, in the subset of XML, YAML and JSON that cascade
// files use; anything outside it is refused rather than guessed at.
#pragma once

#include <cstddef>
#include <vector>

namespace kestrel::cvlegacy {

// Debian's largest cascade (haarcascade_frontalface_alt_tree.xml) has
// 2.6 MB as XML and 3.7 MB as JSON; parsing costs about 0.1 s per MB. The
// work a cascade makes is bounded by its nodes (haar_structure.hpp), not by
// this.
constexpr std::size_t kMaxCascadeBytes = 8u << 20;

// Levels of nesting the parser may recurse through: a cascade of the old
// format needs 10, of the newer 7; each costs a few hundred bytes of stack.
constexpr int kMaxCascadeNesting = 32;

// True when the bytes may go to cv::FileStorage: at most kMaxCascadeBytes,
// no NUL or other control byte but tab, CR and LF, the format's signature
// first as OpenCV expects it (a UTF-8 byte order mark allowed), nested at
// most kMaxCascadeNesting deep, and no base64 block. Per format:
//   XML   "<?xml" first; elements, attributes in quotes (none "binary"),
//         comments and processing instructions; no DOCTYPE or CDATA; text
//         between tags, with strings in double quotes that end on their
//         line without a backslash, '<' or '>'.
//   YAML  "%YAML" first; block maps and sequences and flow sequences, the
//         style OpenCV writes, comment lines ('#' first on the line; not
//         after a value, where the parser may take it for part of a
//         string), strings in single or double quotes that end on their
//         line; no tabs, backslashes, tags, anchors, aliases, flow maps or
//         literal blocks, lines of at most 1024 bytes. The depth counted is an upper bound of the parser's:
//         every place a value may begin on a line opens a level there, which
//         lasts until a line indented less.
//   JSON  "{" first; strings without backslashes (and none "$base64$..."),
//         each beginning where a value or a key may; no comments (OpenCV
//         reads "//" and "/*" ones, JSON has none).
bool cascadeTextParsable(const std::vector<unsigned char>& text);

} // namespace kestrel::cvlegacy
