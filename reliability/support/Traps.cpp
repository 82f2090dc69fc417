/*
 * Sets up things that block a reader or change under it, using a listening socket, a pipe and a
 * renaming thread.
 */
#include "Traps.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace kestrel::reliability {

const std::string& silentServerAddress() {
  static const std::string address = [] {
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port lets the system choose a free one, which getsockname() then reads back for
    // the address.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        listen(listening, 16) != 0 || getsockname(listening, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
      throw std::runtime_error("cannot listen on the loopback interface");
    }
    return "127.0.0.1:" + std::to_string(ntohs(at.sin_port));  // the socket lives as long as the process
  }();
  return address;
}

void silenceStandardInput() {
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[0], 0) < 0) throw std::runtime_error("cannot give standard input a silent pipe");
  close(ends[0]);  // the write end stays open and unwritten: a read waits for ever
}

// The exchange is atomic, so neither name is ever missing in between. The thread reads stop_,
// which is declared before it and so is already initialised.
PathSwapper::PathSwapper(const std::string& a, const std::string& b)
    : thread_([this, a, b] {
        while (!stop_) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
      }) {}

PathSwapper::~PathSwapper() {
  // Must precede the join, or the loop would never end. Which way round the names are left depends
  // on how many swaps took place.
  stop_ = true;
  thread_.join();
}

}  // namespace kestrel::reliability
