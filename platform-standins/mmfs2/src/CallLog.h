// The log of surface services, for tests that check which services a plug-in
// calls and in which order.
#pragma once

namespace mmfs2 {

// Appends one line, formatted as printf does.
void logCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mmfs2
