// This process's resident memory, as the kernel counts it (/proc/self/status).
#pragma once

namespace kestrel::reliability {

struct ResidentMemory {
  long currentKiB = 0;  // VmRSS
  long peakKiB = 0;     // VmHWM, the most resident since the process began
};

ResidentMemory residentMemory();

}  // namespace kestrel::reliability
