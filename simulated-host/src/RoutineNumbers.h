// The one wording of "this object's plug-in has no such routine", for the
// frame, its files and the routines' own calls.
#pragma once

#include <string>

#include "simhost/Plugin.h"

namespace kestrel::simhost {

// "'A' (kestrel-x.mfx) registers no action 12; it has numbers 0 to 8"
std::string noSuchRoutine(const std::string& objectName, const Plugin& plugin, AceKind kind, int number);

}  // namespace kestrel::simhost
