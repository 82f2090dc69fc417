// Why a file an action was to read could not be used, in words for the
// error's message. Asked only after the read failed.
#pragma once

#include <string>

namespace kestrel {

// "the file does not exist" (with the working folder for a relative name),
// "it is a folder", ..., else `otherwise`, for a file that is there but was
// not what the action reads.
std::string fileProblem(const char* path, const char* otherwise);

}  // namespace kestrel
