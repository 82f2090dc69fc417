// Message boxes are headless: each call is recorded for the simulated host and
// the tests, and answered with the button a test queued, else the box's
// default button.
#include <deque>
#include <mutex>
#include <string>

#include "EntryPoint.h"
#include "winapi/standin.h"

namespace {

struct MessageBoxRecord {
  std::mutex lock;
  int count = 0;
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  std::deque<int> answers;
  StandinMessageBoxAnswerer answerer = nullptr;
  void* answererData = nullptr;
};

MessageBoxRecord& record() {
  static MessageBoxRecord instance;
  return instance;
}

// The button the default-button bits choose among the box's buttons, left
// to right; the first when they name one the box does not have.
int defaultButton(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},                  // MB_OK
      {IDOK, IDCANCEL, 0},           // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
      {IDYES, IDNO, 0},              // MB_YESNO
      {IDRETRY, IDCANCEL, 0},        // MB_RETRYCANCEL
  };
  const UINT buttons = type & MB_TYPEMASK;
  if (buttons >= sizeof kButtons / sizeof kButtons[0]) return IDOK;
  const UINT position = (type & MB_DEFMASK) >> 8;
  const int chosen = position < 3 ? kButtons[buttons][position] : 0;
  return chosen != 0 ? chosen : kButtons[buttons][0];
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return standin::entry<int>(0, [&]() -> int {
    MessageBoxRecord& r = record();
    std::unique_lock<std::mutex> lock(r.lock);
    ++r.count;
    r.owner = owner;
    r.text = text ? text : "";
    // Windows titles a box without caption "Error".
    r.caption = caption ? caption : "Error";
    r.type = type;
    if (!r.answers.empty()) {
      const int answer = r.answers.front();
      r.answers.pop_front();
      return answer;
    }
    if (r.answerer == nullptr) return defaultButton(type);
    // Called unlocked, as a real box waits for its user: the answerer may
    // look at the record.
    const StandinMessageBoxAnswerer answerer = r.answerer;
    void* const data = r.answererData;
    const std::string shownText = r.text, shownCaption = r.caption;
    lock.unlock();
    const int answer = answerer(shownText.c_str(), shownCaption.c_str(), type, data);
    return answer != 0 ? answer : defaultButton(type);
  });
}

int StandinMessageBoxCount() { return record().count; }
HWND StandinLastMessageBoxOwner() { return record().owner; }
const char* StandinLastMessageBoxText() { return record().text.c_str(); }
const char* StandinLastMessageBoxCaption() { return record().caption.c_str(); }
UINT StandinLastMessageBoxType() { return record().type; }

void StandinQueueMessageBoxAnswer(int answer) {
  standin::entry([&] {
    MessageBoxRecord& r = record();
    std::lock_guard<std::mutex> lock(r.lock);
    r.answers.push_back(answer);
  });
}

void StandinAnswerMessageBoxesWith(StandinMessageBoxAnswerer answer, void* data) {
  standin::entry([&] {
    MessageBoxRecord& r = record();
    std::lock_guard<std::mutex> lock(r.lock);
    r.answerer = answer;
    r.answererData = data;
  });
}

void StandinClearMessageBoxes() {
  standin::entry([&] {
    MessageBoxRecord& r = record();
    std::lock_guard<std::mutex> lock(r.lock);
    r.count = 0;
    r.owner = nullptr;
    r.text.clear();
    r.caption.clear();
    r.type = 0;
    r.answers.clear();
  });
}
