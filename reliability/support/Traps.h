// What waits for ever when a reader reaches it, for the sweep's texts to lead
// to: a server that takes connections and never answers, a standard input
// that never ends, and names swapped between a file and a named pipe while a
// routine opens them. Nothing of the plug-ins may get that far.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace kestrel::reliability {

// "127.0.0.1:port" of a listening socket of this process that is never
// accepted from, made on first use.
const std::string& silentServerAddress();

// Standard input from then on is a pipe whose writer stays silent.
void silenceStandardInput();

// Exchanges two names (renameat2, RENAME_EXCHANGE) again and again while it
// lives, so that each names the one or the other at any moment.
class PathSwapper {
 public:
  PathSwapper(const std::string& a, const std::string& b);
  ~PathSwapper();
  PathSwapper(const PathSwapper&) = delete;
  PathSwapper& operator=(const PathSwapper&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kestrel::reliability
