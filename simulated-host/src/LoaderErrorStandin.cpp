/*
 * Hands on the text of StandinLastLoaderError, unchanged, as the loader's reason.
 */
#include "LoaderError.h"

#include "winapi/standin.h"

namespace kestrel::simhost {

std::string lastLoaderError() { return StandinLastLoaderError(); }

}  // namespace kestrel::simhost
