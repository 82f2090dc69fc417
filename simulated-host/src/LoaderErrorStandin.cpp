/*
 * Passes on StandinLastLoaderError's text unchanged, for builds that use winapi/standin.h.
 */
#include "LoaderError.h"

#include "winapi/standin.h"

namespace kestrel::host {

std::string lastLoaderError() { return StandinLastLoaderError(); }

}  // namespace kestrel::host
