// The messages of a load or a save that failed: what failed and, as far as
// the file system tells, why.
#pragma once

#include <string>

namespace kestrel::image {

std::string pictureNotLoaded(const char* path);
std::string pictureNotSaved(const char* path);

}  // namespace kestrel::image
