/*
 * Adds up the time spent in plug-in calls, one entry per plug-in, export, kind and number. enter
 * pushes an open call and leave pops the latest, so the two must pair up and nest strictly.
 */
#include "simhost/CallTimes.h"

#include <algorithm>

#include "simhost/HostError.h"

namespace kestrel::simhost {

CallTimes::CallTimes() {
  // A constructor that throws runs no destructor, so the recorder already active stays registered.
  if (recording_ != nullptr) throw HostError("plug-in calls are being timed already");
  recording_ = this;
}

CallTimes::~CallTimes() { recording_ = nullptr; }

void CallTimes::enter(const std::string* plugin, const char* exportName, AceKind kind, int number) {
  const Key key{plugin, exportName, int(kind), number};
  auto found = index_.find(key);
  if (found == index_.end()) {
    Entry entry;
    entry.plugin = plugin != nullptr ? *plugin : std::string();
    entry.exportName = exportName != nullptr ? exportName : "";
    entry.kind = kind;
    entry.number = number;
    entries_.push_back(std::move(entry));
    // The index keeps a position, not a pointer, because entries_ may move its elements as it
    // grows.
    found = index_.emplace(key, entries_.size() - 1).first;
  }
  // The clock is read last, so the bookkeeping above is not the plug-in's.
  open_.push_back(Open{Clock::time_point(), 0.0, found->second});
  open_.back().start = Clock::now();
}

void CallTimes::leave() {
  const Clock::time_point end = Clock::now();
  const Open call = open_.back();
  open_.pop_back();
  const double seconds = std::chrono::duration<double>(end - call.start).count();
  Entry& entry = entries_[call.entry];
  ++entry.calls;
  entry.seconds += seconds;
  // A 5 ms call that contains a 2 ms call adds 5 to seconds but 3 to ownSeconds; the inner leave
  // has put the 2 into nestedSeconds.
  entry.ownSeconds += seconds - call.nestedSeconds;
  if (!open_.empty()) open_.back().nestedSeconds += seconds;
}

std::vector<CallTimes::Entry> CallTimes::entries() const {
  std::vector<Entry> sorted = entries_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.ownSeconds > b.ownSeconds; });
  return sorted;
}

double CallTimes::ownSecondsOfAll() const {
  double total = 0;
  for (const Entry& entry : entries_) total += entry.ownSeconds;
  return total;
}

}  // namespace kestrel::simhost
