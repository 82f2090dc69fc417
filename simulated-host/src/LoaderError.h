// Why the last LoadLibraryA of this thread failed, in the loader's words.
#pragma once

#include <string>

namespace kestrel::simhost {

std::string lastLoaderError();

}  // namespace kestrel::simhost
