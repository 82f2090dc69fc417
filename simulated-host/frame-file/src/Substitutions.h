// The substitutions in a frame file's texts: ${frameDir}, the folder of the
// frame file, and ${outDir}, the folder the player writes to. Anything else
// reaches the plug-ins as written.
#pragma once

#include <string>
#include <vector>

namespace kestrel::simhost {

struct Substitutions {
  std::string frameDirectory;
  std::string outputDirectory;
};

// "${frameDir} and ${outDir}", for messages.
extern const char kKnownSubstitutions[];

std::string substituted(const std::string& text, const Substitutions& substitutions);

// Each "${...}" in `text` that is no substitution, as written.
std::vector<std::string> unknownSubstitutions(const std::string& text);

}  // namespace kestrel::simhost
