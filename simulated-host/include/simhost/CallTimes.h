// How long the calls into the plug-ins take: every export called through
// PluginExports and every routine a frame calls, timed while a CallTimes
// records. Calls nest (a loop action generates events whose routines read
// expressions), so each call's own time leaves out the plug-in calls made
// while it ran; the own times of all entries add up to the time spent inside
// plug-in calls, each moment counted once. The host services a routine calls
// back into (its parameters, event generation) run inside it and count as its
// own time, except for the plug-in calls they make.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "simhost/Ace.h"

namespace kestrel::simhost {

class CallTimes {
 public:
  struct Entry {
    std::string plugin;              // the plug-in's file name as it was loaded
    std::string exportName;          // the export called; empty for a routine
    AceKind kind = AceKind::Action;  // the routine's kind and number
    int number = -1;
    unsigned long calls = 0;
    double seconds = 0;     // from call to return
    double ownSeconds = 0;  // less the plug-in calls made meanwhile
  };

  // Records until destroyed; one records at a time (HostError otherwise).
  CallTimes();
  ~CallTimes();
  CallTimes(const CallTimes&) = delete;
  CallTimes& operator=(const CallTimes&) = delete;

  // Costliest own time first.
  std::vector<Entry> entries() const;
  double ownSecondsOfAll() const;

  // What the host wraps around each call it makes into a plug-in; costs a
  // test of one pointer when nothing records.
  class Call {
   public:
    Call(const std::string* plugin, const char* exportName) : times_(recording_) {
      if (times_ != nullptr) times_->enter(plugin, exportName, AceKind::Action, -1);
    }
    Call(const std::string* plugin, AceKind kind, int number) : times_(recording_) {
      if (times_ != nullptr) times_->enter(plugin, nullptr, kind, number);
    }
    ~Call() {
      if (times_ != nullptr) times_->leave();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    CallTimes* times_;
  };

 private:
  using Clock = std::chrono::steady_clock;
  // Plug-ins are told apart by the address of their file name, which lives
  // as long as the Plugin; names are copied when a key is first seen.
  using Key = std::tuple<const std::string*, const char*, int, int>;
  struct Open {
    Clock::time_point start;
    double nestedSeconds;
    size_t entry;
  };

  void enter(const std::string* plugin, const char* exportName, AceKind kind, int number);
  void leave();

  static inline CallTimes* recording_ = nullptr;
  std::map<Key, size_t> index_;
  std::vector<Entry> entries_;
  std::vector<Open> open_;
};

}  // namespace kestrel::simhost
