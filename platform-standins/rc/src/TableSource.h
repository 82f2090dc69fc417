// Writes compiled resources as the C++ source of a module's resource table
// (see winapi/resource_table.h).
#pragma once

#include <string>
#include <vector>

#include "Resource.h"

namespace rc {

std::string tableSource(const std::vector<Resource>& resources, const std::string& rcFile);

}  // namespace rc
