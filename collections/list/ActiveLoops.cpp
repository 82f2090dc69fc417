#include "CollectionList.h"

namespace kestrel {
namespace {

// Loops nest only through the host's event generation on its one thread.
ActiveLoop* innermost = nullptr;

}  // namespace

ActiveLoop::ActiveLoop(const void* list) : list_(list), outer_(innermost) { innermost = this; }

ActiveLoop::~ActiveLoop() { innermost = outer_; }

void markLoopsCleared(const void* list) {
  for (ActiveLoop* loop = innermost; loop != nullptr; loop = loop->outer_) {
    if (loop->list_ == list) {
      loop->cleared_ = true;
    }
  }
}

}  // namespace kestrel
