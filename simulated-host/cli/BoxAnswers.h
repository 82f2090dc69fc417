// The message boxes the plug-ins show while a frame plays (the main object's
// error box): the player answers each as `play --answer-box` says and tells
// the trace the box's text and the answer taken. On Windows the box is the
// system's own, which its user answers.
#pragma once

#include <functional>
#include <string>

namespace kestrel::simhost::cli {

enum class BoxAnswer { Abort, Retry, Ignore };

// "abort", "retry" or "ignore"; throws UsageError otherwise.
BoxAnswer boxAnswerNamed(const std::string& name);

class BoxAnswers {
 public:
  // `tell` gets each box as lines: its caption and the answer, then its text.
  BoxAnswers(BoxAnswer answer, std::function<void(const std::string&)> tell);
  ~BoxAnswers();
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;

  int shown() const { return shown_; }

 private:
  static int answerBox(const char* text, const char* caption, unsigned type, void* self);

  BoxAnswer answer_;
  std::function<void(const std::string&)> tell_;
  int shown_ = 0;
  std::string retried_;  // the text of the box answered Retry last, if the last was
};

}  // namespace kestrel::simhost::cli
