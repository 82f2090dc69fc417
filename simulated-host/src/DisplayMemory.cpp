// Every display has the image object's blitter make a picture-sized copy and
// free it again (921 KB for 640x480): the plug-in's design, kept. glibc maps
// a block that large afresh each time (on i386 its mmap threshold adapts up
// to 512 KB only) and unmaps it on free, so each display paid about 225 page
// faults, 0.6-1.2 ms. The host owns the process, so it sets the thresholds:
// blocks up to 32 MB come from the heap, and up to 64 MB of free heap top is
// kept for the next one, which then reuses the same pages.
#include "simhost/DisplayMemory.h"

#include <cstdlib>  // defines __GLIBC__ with glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrel::simhost {

void keepDisplayBlocksInTheHeap() {
#if defined(__GLIBC__)
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace kestrel::simhost
