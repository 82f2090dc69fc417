#include "BoxAnswers.h"

#include <sstream>

#include "Commands.h"

#ifndef _WIN32
#include <winapi/standin.h>
#endif

namespace kestrel::simhost::cli {
namespace {

constexpr int kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5;  // IDABORT, IDRETRY, IDIGNORE
// The low four bits of a box's type choose its set of buttons; the higher bits, such as the icon,
// must not disturb the comparison.
constexpr unsigned kButtonsMask = 0xF, kAbortRetryIgnore = 2;

const char* answerName(int button) {
  switch (button) {
    case kIdAbort:
      return "Abort";
    case kIdRetry:
      return "Retry";
    default:
      return "Ignore";
  }
}

}  // namespace

BoxAnswer boxAnswerNamed(const std::string& name) {
  if (name == "abort") return BoxAnswer::Abort;
  if (name == "retry") return BoxAnswer::Retry;
  if (name == "ignore") return BoxAnswer::Ignore;
  throw UsageError("--answer-box: expected abort, retry or ignore, got '" + name + "'");
}

BoxAnswers::BoxAnswers(BoxAnswer answer, std::function<void(const std::string&)> tell)
    : answer_(answer), tell_(std::move(tell)) {
#ifndef _WIN32
  StandinAnswerMessageBoxesWith(&BoxAnswers::answerBox, this);
#endif
}

BoxAnswers::~BoxAnswers() {
#ifndef _WIN32
  StandinAnswerMessageBoxesWith(nullptr, nullptr);
#endif
}

// Retry is given once for each failure: the same box again right after a
// Retry gets Ignore, so a failure that lasts does not hold the frame for
// ever.
int BoxAnswers::answerBox(const char* text, const char* caption, unsigned type, void* self) {
  BoxAnswers& answers = *static_cast<BoxAnswers*>(self);
  ++answers.shown_;
  int button = 0;  // the box's default
  if ((type & kButtonsMask) == kAbortRetryIgnore) {
    button = answers.answer_ == BoxAnswer::Abort   ? kIdAbort
             : answers.answer_ == BoxAnswer::Retry ? kIdRetry
                                                   : kIdIgnore;
    // With Retry asked for, the same text three times running gets Retry, Ignore, Retry, because
    // the Ignore clears what was remembered. A different text in between gets its own Retry.
    if (button == kIdRetry && answers.retried_ == text) button = kIdIgnore;
    answers.retried_ = button == kIdRetry ? text : "";
  }
  std::string lines = std::string("message box \"") + caption + "\", answered " +
                      (button != 0 ? answerName(button) : "with its default button") + ":";
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines += "\n  " + line;
  }
  answers.tell_(lines);
  return button;
}

}  // namespace kestrel::simhost::cli
