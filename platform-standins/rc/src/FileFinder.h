// Finds the files an .rc names (bitmaps, raw data) where Windows' rc and
// windres look: the directory of the .rc file being compiled, then the
// include directories, in order. Remembers what it read, for the depfile.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "RcError.h"

namespace rc {

class FileFinder {
 public:
  explicit FileFinder(std::vector<std::string> directories) : directories_(std::move(directories)) {}

  // The bytes of `name`; an error at `where` when it is nowhere to be found.
  std::string read(const std::string& name, const SourceLocation& where);
  const std::set<std::string>& filesRead() const { return filesRead_; }

 private:
  std::vector<std::string> directories_;
  std::set<std::string> filesRead_;
};

}  // namespace rc
