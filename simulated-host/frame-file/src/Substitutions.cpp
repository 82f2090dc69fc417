/*
 * Replaces the two known markers in a text and lists the other "${" sequences in it. Both
 * functions step from one "${" to the next and use the same prefix test, so each "${" is either
 * replaced or reported.
 */
#include "Substitutions.h"

#include <cstring>

namespace kestrel::simhost {
namespace {

constexpr const char kFrameDirectory[] = "${frameDir}";
constexpr const char kOutputDirectory[] = "${outDir}";

bool startsAt(const std::string& text, size_t at, const char* key) {
  return text.compare(at, std::strlen(key), key) == 0;
}

}  // namespace

const char kKnownSubstitutions[] = "${frameDir} and ${outDir}";

// One pass, so a folder whose name holds "${...}" is not substituted again.
std::string substituted(const std::string& text, const Substitutions& substitutions) {
  std::string result;
  size_t from = 0;
  for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", from)) {
    result += text.substr(from, at - from);
    if (startsAt(text, at, kFrameDirectory)) {
      result += substitutions.frameDirectory;
      from = at + std::strlen(kFrameDirectory);
    } else if (startsAt(text, at, kOutputDirectory)) {
      result += substitutions.outputDirectory;
      from = at + std::strlen(kOutputDirectory);
    } else {
      // Only these two characters are copied before the search resumes, so the marker inside
      // ${x${outDir} is still found and replaced.
      result += "${";
      from = at + 2;
    }
  }
  return result + text.substr(from);
}

std::vector<std::string> unknownSubstitutions(const std::string& text) {
  std::vector<std::string> unknown;
  for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at + 2)) {
    if (startsAt(text, at, kFrameDirectory) || startsAt(text, at, kOutputDirectory)) continue;
    const size_t end = text.find('}', at);
    // Without a closing brace the rest of the text is reported: a${b gives ${b.
    unknown.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
  }
  return unknown;
}

}  // namespace kestrel::simhost
