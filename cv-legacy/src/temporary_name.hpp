// Names for the temporary files that replaceFile writes beside its target.
#pragma once

#include <string>

namespace kestrel::cvlegacy {

// Tries before giving up on finding a free name (another process may make
// files with the same kind of names in the same folder).
constexpr int kTemporaryNameAttempts = 64;

// ".kst<6 random letters>.tmp", 14 characters: hidden where dot files are,
// plainly Kestrel's leftover if a killed process leaves one, and short, so
// that a target whose path is near the system's limit still has room for it
// beside it (a name that grew with the target's would pass the limit first).
std::string temporaryName();

} // namespace kestrel::cvlegacy
