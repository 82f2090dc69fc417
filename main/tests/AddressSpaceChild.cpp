// "Detect faces" in the simulated host, in a process whose address space is
// limited, once the frame is made and the photo loaded, to what it uses plus
// a budget, with OpenCV set to 16 threads; started by AddressSpaceTest,
// which reads its one line:
//   main-address-space-child BUDGET_MIB  ->  "rectangles N" after the call
#include <sys/resource.h>

#include <opencv2/core/utility.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kestrel-testing/MainObjects.h"

namespace {

using namespace kestrel::testing;

long virtualMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 7, "VmSize:") == 0) return std::stol(line.substr(7));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  cv::setNumThreads(16);
  kestrel::simhost::Frame frame(640, 480);
  kestrel::simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  kestrel::simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0);
  kestrel::simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  frame.runAction(image, image::kLoadImage, {std::string(kPhoto)});
  const rlim_t limit = rlim_t(virtualMemoryKiB()) * 1024 + (rlim_t(std::atoi(argv[1])) << 20);
  const rlimit bound{limit, limit};
  if (setrlimit(RLIMIT_AS, &bound) != 0) return 3;
  frame.runAction(main, mainobject::kDetectFaces, {image, faces, frontalFaceCascade()});
  std::printf("rectangles %d\n", int(snapshotRectangles(faces).count));
  std::fflush(stdout);
  // Tearing the frame down is no part of the case and may need memory.
  std::_Exit(0);
}
