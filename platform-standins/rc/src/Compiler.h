// The resource compiler: preprocessed .rc text in, resources in the Windows
// binary formats out. Understands the subset the plug-ins use:
//   STRINGTABLE BEGIN id "text" ... END
//   id BITMAP "file.bmp"
//   id RCDATA "file" | BEGIN "text", L"text", words, dwordsL ... END
//   id MENU BEGIN MENUITEM / POPUP / MENUITEM SEPARATOR ... END
//   1 VERSIONINFO fixed statements BEGIN BLOCK / VALUE ... END
// with { } for BEGIN END, integer expressions for ids and numbers, and the
// memory options of old .rc files accepted and ignored.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "FileFinder.h"
#include "Resource.h"

namespace rc {

struct Compilation {
  std::vector<Resource> resources;
  std::set<std::string> sourceFiles;  // named by the preprocessor's line markers
};

// Throws RcError for anything it does not understand.
Compilation compile(const std::string& preprocessedText, const std::string& fileName, FileFinder& files);

}  // namespace rc
