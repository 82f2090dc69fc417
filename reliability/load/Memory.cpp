/*
 * Scans the kernel's status text line by line for two resident-memory figures; one that is not
 * found, or a file that cannot be opened, leaves 0.
 */
#include "Memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kestrel::reliability {

ResidentMemory residentMemory() {
  ResidentMemory memory;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string key;
    long kib = 0;
    fields >> key >> kib;
    if (key == "VmRSS:") memory.currentKiB = kib;
    if (key == "VmHWM:") memory.peakKiB = kib;
  }
  return memory;
}

}  // namespace kestrel::reliability
