// The Win32 stand-in's first pixel pipeline, kept as the reference the row
// transfers are compared with: every destination pixel is worked out on its
// own as the weighted average of the source pixels that feed it, in 64-bit
// arithmetic, whatever the formats and the stretch. Slow and plainly right.
#pragma once

#include "DibTransfer.h"

namespace kestrel::testing::reference {

void transfer(const standin::gdi::SourceDib& source, standin::gdi::DibSection& target, int64_t x, int64_t y,
              const standin::gdi::AxisMapping& columns, const standin::gdi::AxisMapping& rows,
              standin::gdi::Filter filter);

}  // namespace kestrel::testing::reference
