// Debian builds OpenCV, whose codecs write the host's PNG files, for Linux
// only; the Windows host reads pixels back but writes no pictures.
#include "kestrel-host/HostError.h"
#include "kestrel-host/Image.h"

namespace kestrel::host {

void savePng(const Image&, const std::string& path) {
  throw HostError(path + ": this Windows build of the host writes no PNG files (it has no OpenCV)");
}

}  // namespace kestrel::host
