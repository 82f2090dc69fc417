/*
 * Sorts the words into positional arguments and options once, in the constructor; the getters only
 * look them up. Whatever does not fit is thrown as UsageError.
 */
#include "Arguments.h"

namespace kestrel::host::cli {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& options) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Only two dashes make an option, so "-x" is positional.
    if (word.rfind("--", 0) != 0) {
      positional_.push_back(word);
      continue;
    }
    if (options.count(word) == 0) throw UsageError("unknown option " + word);
    if (i + 1 == words.size()) throw UsageError(word + " needs a value");
    // The next word is taken as the value even if it starts with "--". emplace keeps an earlier
    // entry and reports false, which reveals the repetition.
    if (!options_.emplace(word, words[++i]).second) throw UsageError(word + " is given twice");
  }
}

const std::string& Arguments::single(const char* what) const {
  if (positional_.size() != 1) {
    throw UsageError(std::string("expected one ") + what + ", got " + std::to_string(positional_.size()) +
                     " arguments");
  }
  return positional_.front();
}

std::string Arguments::text(const std::string& option, const std::string& fallback) const {
  const auto found = options_.find(option);
  return found == options_.end() ? fallback : found->second;
}

// The fallback is returned without being held against the minimum.
int Arguments::number(const std::string& option, int fallback, int minimum) const {
  const auto found = options_.find(option);
  if (found == options_.end()) return fallback;
  const std::string& value = found->second;
  size_t used = 0;
  long number = 0;
  try {
    number = std::stol(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stol stops at the first character that does not fit: "12x" uses 2 of 3 and is refused. The
  // upper limit keeps the cast to int in range.
  if (used == 0 || used != value.size() || number < minimum || number > 1000000000L) {
    throw UsageError(option + " expects a whole number of at least " + std::to_string(minimum) + ", got '" + value +
                     "'");
  }
  return int(number);
}

}  // namespace kestrel::host::cli
