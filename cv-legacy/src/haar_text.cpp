#include "haar_text.hpp"

#include <cstring>
#include <string>

namespace kestrel::cvlegacy {
namespace {

using Text = std::vector<unsigned char>;

constexpr std::size_t kMaxYamlLine = 1024;

bool startsWith(const Text& text, std::size_t at, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return at <= text.size() && text.size() - at >= length && std::memcmp(text.data() + at, prefix, length) == 0;
}

// Where `what` begins at or after `from`, or text.size().
std::size_t find(const Text& text, std::size_t from, const char* what)
{
    for (std::size_t i = from; i < text.size(); ++i)
        if (startsWith(text, i, what))
            return i;
    return text.size();
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool startsName(unsigned char c) { return isLetter(c) || c == '_'; }
bool inName(unsigned char c) { return startsName(c) || isDigit(c) || c == '-' || c == '.' || c == ':'; }

std::size_t skipSpaces(const Text& text, std::size_t i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

bool hasControlBytes(const Text& text)
{
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    return false;
}

// A tag's attributes up to its '>' (an opening tag: one level deeper) or
// "/>" (an empty one); i moves past the tag. False when it is no tag.
bool xmlAttributes(const Text& text, std::size_t& i, int& depth)
{
    const std::size_t n = text.size();
    for (;;) {
        i = skipSpaces(text, i);
        if (i >= n)
            return false;
        if (text[i] == '>') {
            ++i;
            return ++depth <= kMaxCascadeNesting;
        }
        if (text[i] == '/') {
            i += 2;
            return i <= n && text[i - 1] == '>';
        }
        if (!startsName(text[i]))
            return false;
        while (i < n && inName(text[i]))
            ++i;
        i = skipSpaces(text, i);
        if (i >= n || text[i] != '=')
            return false;
        i = skipSpaces(text, i + 1);
        if (i >= n || (text[i] != '"' && text[i] != '\''))
            return false;
        const unsigned char quote = text[i];
        const std::size_t value = ++i;
        while (i < n && text[i] != quote) {
            if (text[i] == '<' || text[i] == '>' || text[i] == '\n')
                return false;
            ++i;
        }
        // type_id="binary" announces a base64 block.
        if (i >= n || std::string(text.begin() + value, text.begin() + i) == "binary")
            return false;
        ++i;
    }
}

// Where a string quoted with `quote` that begins at `open` ends (its
// closing quote), or npos: it must end on its line, hold no backslash (the
// parser's escapes, which could hide a quote), nor any of `alsoRefused`.
std::size_t quotedEnd(const Text& text, std::size_t open, std::size_t end, const char* alsoRefused)
{
    const unsigned char quote = text[open];
    for (std::size_t i = open + 1; i < end; ++i) {
        const unsigned char c = text[i];
        if (c == quote)
            return i;
        if (c == '\\' || c == '\n' || std::strchr(alsoRefused, c))
            return std::string::npos;
    }
    return std::string::npos;
}

bool xmlParsable(const Text& text, std::size_t i)
{
    const std::size_t n = text.size();
    int depth = 0;
    while (i < n) {
        const unsigned char c = text[i];
        if (c == '"') {
            // A string between tags, which the parser reads to its closing
            // quote: no tag may begin or end inside it.
            const std::size_t close = quotedEnd(text, i, n, "<>");
            if (close == std::string::npos)
                return false;
            i = close + 1;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // A comment ends at the first "-->" after its "<!--" ("<!-->" does
        // not end it), a processing instruction at the first "?>".
        const bool comment = startsWith(text, i, "<!--");
        if (comment || startsWith(text, i, "<?")) {
            const std::size_t end = find(text, i + (comment ? 4 : 2), comment ? "-->" : "?>");
            if (end >= n)
                return false;
            i = end + (comment ? 3 : 2);
            continue;
        }
        std::size_t j = i + 1;
        const bool closing = j < n && text[j] == '/';
        j += closing;
        if (j >= n || !startsName(text[j]))
            return false;
        while (j < n && inName(text[j]))
            ++j;
        if (closing) {
            j = skipSpaces(text, j);
            if (j >= n || text[j] != '>' || --depth < 0)
                return false;
            i = j + 1;
        } else {
            i = j;
            if (!xmlAttributes(text, i, depth))
                return false;
        }
    }
    return depth == 0;
}

// Characters whose meaning in YAML (escapes, anchors, flow maps) would have
// to be followed exactly to know where levels open and close.
// A '#' after a value is not always a comment to the parser: after a plain
// string it belongs to the string, which in a flow sequence ends at the next
// ',' or ']'. So a comment is only taken where it stands alone on its line.
bool forbiddenInYaml(unsigned char c)
{
    return c == '\t' || c == '\\' || c == '#' || c == '&' || c == '*' || c == '{' || c == '}';
}

// A type tag where a value begins ("!!opencv-haar-classifier"): a name, then
// a space or the line's end; i moves to that end. False when it is no such
// tag, or is "!!binary", which announces a base64 block.
bool skipYamlTag(const Text& text, std::size_t& i, std::size_t end)
{
    i += 1 + (i + 1 < end && text[i + 1] == '!');
    const std::size_t name = i;
    while (i < end && inName(text[i]))
        ++i;
    return i > name && (i == end || text[i] == ' ' || text[i] == '\r')
           && std::string(text.begin() + name, text.begin() + i) != "binary";
}

// A level opens at every place a value may begin: the first character of a
// line, the one after a ':', a tag, or a '-' that is no number's sign.
// Levels close at a line indented less than they begin, which is when
// the parser's block collections end; flow sequences count apart.
bool yamlParsable(const Text& text, std::size_t i)
{
    const std::size_t n = text.size();
    std::vector<std::size_t> levels; // columns where open levels begin, increasing
    int flow = 0;
    while (i < n) {
        std::size_t end = i;
        while (end < n && text[end] != '\n')
            ++end;
        if (end - i > kMaxYamlLine)
            return false;
        std::size_t j = i;
        while (j < end && text[j] == ' ')
            ++j;
        // A blank line closes nothing, nor does a comment line: the parser
        // skips both.
        if (j < end && text[j] == '#') {
            i = end + 1;
            continue;
        }
        const bool blank = j == end || (text[j] == '\r' && j + 1 == end);
        while (!blank && !levels.empty() && levels.back() > j - i)
            levels.pop_back();
        bool valueMayBegin = true;
        for (; j < end; ++j) {
            const unsigned char c = text[j];
            if (forbiddenInYaml(c))
                return false;
            if (c == ' ' || c == '\r')
                continue;
            if (c == '!') {
                // A tag names the type of the value that follows it.
                if (!valueMayBegin || !skipYamlTag(text, j, end))
                    return false;
                continue;
            }
            const bool valueBegins = valueMayBegin;
            if (valueMayBegin) {
                if (levels.empty() || levels.back() < j - i)
                    levels.push_back(j - i);
                const unsigned char next = j + 1 < end ? text[j + 1] : ' ';
                valueMayBegin = c == '-' && !isDigit(next) && next != '.';
            }
            if (c == '"' || c == '\'') {
                // A quoted string, read past whole: it opens nothing. A
                // doubled single quote (the escape of one) is refused.
                const std::size_t close = valueBegins ? quotedEnd(text, j, end, "") : std::string::npos;
                if (close == std::string::npos || (close + 1 < end && text[close + 1] == c))
                    return false;
                j = close;
                continue;
            }
            if (c == ':')
                valueMayBegin = true;
            else if (c == '[')
                ++flow;
            else if (c == ']' && --flow < 0)
                return false;
            if (levels.size() + static_cast<std::size_t>(flow) > static_cast<std::size_t>(kMaxCascadeNesting))
                return false;
        }
        i = end + 1;
    }
    return flow == 0;
}

bool jsonParsable(const Text& text, std::size_t i)
{
    const std::size_t n = text.size();
    int depth = 0;
    bool valueMayBegin = true;
    while (i < n) {
        const unsigned char c = text[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '"') {
            // "$base64$..." announces a base64 block.
            if (!valueMayBegin || startsWith(text, i + 1, "$base64$"))
                return false;
            std::size_t j = i + 1;
            while (j < n && text[j] != '"' && text[j] != '\\' && text[j] != '\n' && text[j] != '\r')
                ++j;
            if (j >= n || text[j] != '"')
                return false;
            i = j + 1;
            valueMayBegin = false;
            continue;
        }
        // The parser takes "//" and "/*" for comments, which JSON has not:
        // brackets inside them would count for us and not for it.
        if (c == '/')
            return false;
        if (c == '{' || c == '[') {
            if (!valueMayBegin || ++depth > kMaxCascadeNesting)
                return false;
            valueMayBegin = true;
        } else if (c == '}' || c == ']') {
            if (--depth < 0)
                return false;
            valueMayBegin = false;
        } else {
            valueMayBegin = c == ',' || c == ':';
        }
        ++i;
    }
    return depth == 0;
}

} // namespace

bool cascadeTextParsable(const std::vector<unsigned char>& text)
{
    if (text.empty() || text.size() > kMaxCascadeBytes || hasControlBytes(text))
        return false;
    const std::size_t start = startsWith(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    if (startsWith(text, start, "<?xml"))
        return xmlParsable(text, start);
    if (startsWith(text, start, "%YAML"))
        return yamlParsable(text, start);
    if (startsWith(text, start, "{"))
        return jsonParsable(text, start);
    return false;
}

} // namespace kestrel::cvlegacy
