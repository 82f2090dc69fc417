// Names for the temporary files that replaceFile writes beside its target.
#pragma once

#include <string>

namespace kestrel::cvlegacy {

// Tries before giving up on finding a free name (another process may make
// files with the same kind of names in the same folder).
constexpr int kTemporaryNameAttempts = 64;

// ".<base>.<random letters>.tmp": hidden where dot files are, and plainly
// the leftover of <base> if a killed process leaves one.
std::string temporaryNameFor(const std::string& base);

} // namespace kestrel::cvlegacy
