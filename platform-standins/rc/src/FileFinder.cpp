/*
 * Turns a file name written in an .rc into that file's bytes. The first candidate that opens wins
 * and its path, as tried, joins the set that filesRead() hands out; when none opens, an RcError
 * ends the search.
 */
#include "FileFinder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rc {

std::string FileFinder::read(const std::string& written, const SourceLocation& where) {
  // .rc files written for Windows may separate directories with backslashes.
  std::string name = written;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::vector<std::string> candidates;
  // A rooted name is its own single candidate, so the search directories play no part.
  if (!name.empty() && name[0] == '/') {
    candidates.push_back(name);
  } else {
    for (const std::string& directory : directories_) candidates.push_back(directory + "/" + name);
  }
  for (const std::string& path : candidates) {
    std::ifstream file(path, std::ios::binary);
    if (!file) continue;
    std::ostringstream contents;
    contents << file.rdbuf();
    filesRead_.insert(path);
    return contents.str();
  }
  std::string looked;
  for (const std::string& directory : directories_) looked += (looked.empty() ? "" : ", ") + directory;
  throw RcError(where, "cannot find the file \"" + written + "\" (looked in " + looked + ")");
}

}  // namespace rc
