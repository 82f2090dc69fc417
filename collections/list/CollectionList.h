// What the two collection plug-ins do with their own list: clear it and loop
// over it, firing their one condition per node.
#pragma once

#include <cstdint>

#include "kestrel/collections/NodeList.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel {

// A loop of this module that is running over `list`, known to clears from
// its construction until it goes, however the loop is left. Running loops
// nest innermost first; a clear ends every running loop over the cleared
// list, since their nodes are gone.
class ActiveLoop {
 public:
  explicit ActiveLoop(const void* list);
  ~ActiveLoop();
  ActiveLoop(const ActiveLoop&) = delete;
  ActiveLoop& operator=(const ActiveLoop&) = delete;

  bool cleared() const { return cleared_; }

 private:
  friend void markLoopsCleared(const void* list);
  const void* list_;
  bool cleared_ = false;
  ActiveLoop* outer_;
};
void markLoopsCleared(const void* list);

template <typename Node>
void clearList(ListPayload<Node>& list) {
  markLoopsCleared(&list);
  freeChain(list.head);
  list = ListPayload<Node>{nullptr, nullptr, nullptr, 0};
}

// Fires `condition` of `object` once per node. The host handles the events
// before generateEvent returns; they may append (the loop then visits the new
// nodes, since `next` is read after the call), run a nested loop (which leaves
// current null; this loop goes on after the node it was visiting), or clear
// the list (this loop then ends without touching a freed node).
template <typename Node>
void loopList(RunObject& object, ListPayload<Node>& list, int32_t condition) {
  ActiveLoop loop(&list);
  for (Node* node = list.head; node != nullptr && !loop.cleared();) {
    list.current = node;
    object.runHeader->generateEvent(&object, condition, 0);
    if (!loop.cleared()) {
      node = node->next;
    }
  }
  list.current = nullptr;
}

template <typename Node, typename Field>
int32_t currentField(const ListPayload<Node>& list, Field Node::*field) {
  // Outside a loop there is no current node: 0, never a read through null.
  return list.current != nullptr ? list.current->*field : 0;
}

}  // namespace kestrel
