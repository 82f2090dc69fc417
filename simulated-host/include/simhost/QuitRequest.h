// A plug-in asks the host to end the application as any Windows program is
// asked: PostQuitMessage on the host's thread. The host reads it between two
// loops of its frame, as its message loop would.
#pragma once

#include <optional>

namespace kestrel::simhost {

// The exit code of a quit request posted on this thread since the last
// call, or none; the request is taken.
std::optional<int> takeQuitRequest();

}  // namespace kestrel::simhost
