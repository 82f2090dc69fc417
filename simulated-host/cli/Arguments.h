// The command line of kestrel-host: a command, its positional arguments and
// its "--name value" options.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::host::cli {

// A command line the program does not understand; main prints the usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Arguments {
 public:
  // Everything after the command; every option takes a value and must be one
  // of `options`.
  Arguments(const std::vector<std::string>& words, const std::set<std::string>& options);

  const std::vector<std::string>& positional() const { return positional_; }
  // Exactly one positional argument, named `what` in the message otherwise.
  const std::string& single(const char* what) const;
  bool has(const std::string& option) const { return options_.count(option) != 0; }
  std::string text(const std::string& option, const std::string& fallback) const;
  // A whole number of at least `minimum`.
  int number(const std::string& option, int fallback, int minimum) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> options_;
};

}  // namespace kestrel::host::cli
