// The routine or export running now, and what it read, for the errors it
// reports. Apart from the error reporting, since every reader of a
// parameter keeps what it read here.
#include "kestrel/Errors.h"
#include "kestrel/Guard.h"

namespace kestrel {

// One call at a time runs on the host's thread; routines nest only through
// the events an action generates, which the RunningSite chain follows.
RunningSite* detail::innermostSite = nullptr;

void ParametersRead::text(const char* value) noexcept {
  if (count_ > kKept || count_ == 0) {
    return;
  }
  const int position = count_ - 1;
  try {
    const size_t start = textBytes_.size();
    textBytes_ += textOf(value);
    textBytes_ += '\0';
    words_[position] = int32_t(start);
    texts_ |= 1u << position;
  } catch (...) {
    // No memory to keep it: the text's address stands for it. The routine
    // itself reads on.
  }
}

std::string ParametersRead::text(int position) const { return textBytes_.c_str() + words_[position]; }

RunningSite::RunningSite(const CallSite& site) noexcept : site_(site), previous_(detail::innermostSite) {
  detail::innermostSite = this;
}

RunningSite::~RunningSite() { detail::innermostSite = previous_; }

}  // namespace kestrel
