#include "CollectionList.h"

namespace kestrel {
namespace {

// Loops nest only through the host's event generation on its one thread.
ActiveLoop* innermost = nullptr;

}  // namespace

void beginLoop(ActiveLoop& loop, const void* list) {
  loop.list = list;
  loop.cleared = false;
  loop.outer = innermost;
  innermost = &loop;
}

void endLoop(ActiveLoop& loop) { innermost = loop.outer; }

void markLoopsCleared(const void* list) {
  for (ActiveLoop* loop = innermost; loop != nullptr; loop = loop->outer) {
    if (loop->list == list) {
      loop->cleared = true;
    }
  }
}

}  // namespace kestrel
