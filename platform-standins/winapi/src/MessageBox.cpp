// Message boxes are headless: each call is recorded for the simulated host and
// the tests, and answered as if the user pressed OK.
#include <mutex>
#include <string>

#include "winapi/standin.h"

namespace {

struct MessageBoxRecord {
  std::mutex lock;
  int count = 0;
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
};

MessageBoxRecord& record() {
  static MessageBoxRecord instance;
  return instance;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxRecord& r = record();
  std::lock_guard<std::mutex> lock(r.lock);
  ++r.count;
  r.owner = owner;
  r.text = text ? text : "";
  // Windows titles a box without caption "Error".
  r.caption = caption ? caption : "Error";
  r.type = type;
  return IDOK;
}

int StandinMessageBoxCount() { return record().count; }
HWND StandinLastMessageBoxOwner() { return record().owner; }
const char* StandinLastMessageBoxText() { return record().text.c_str(); }
const char* StandinLastMessageBoxCaption() { return record().caption.c_str(); }
UINT StandinLastMessageBoxType() { return record().type; }

void StandinClearMessageBoxes() {
  MessageBoxRecord& r = record();
  std::lock_guard<std::mutex> lock(r.lock);
  r.count = 0;
  r.owner = nullptr;
  r.text.clear();
  r.caption.clear();
  r.type = 0;
}
