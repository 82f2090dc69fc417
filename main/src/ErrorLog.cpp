#include "ErrorLog.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <ctime>

namespace kestrel::mainobject {
namespace {

// Appends to a regular file only, checked on what was opened: opening a
// named pipe for writing waits for a reader that may never come, and the
// log's path is whatever an author (or a frame file) typed. A line goes in
// whole or not at all: it is written with one call, and when that call
// writes only part of it (a full disk, a file size limit), the part is cut
// off again, so that the next line does not run on from it.
#ifdef _WIN32
// Cuts the last `bytes` off the file: its appending handle may not change
// the file's length, so another one is opened for it.
void cutBack(const std::string& path, HANDLE appending, DWORD bytes) {
  LARGE_INTEGER end;
  if (!GetFileSizeEx(appending, &end) || end.QuadPart < LONGLONG(bytes)) {
    return;
  }
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  LARGE_INTEGER cut;
  cut.QuadPart = end.QuadPart - bytes;
  if (SetFilePointerEx(file, cut, nullptr, FILE_BEGIN)) {
    SetEndOfFile(file);
  }
  CloseHandle(file);
}

bool appendToFile(const std::string& path, const std::string& bytes) {
  // The ANSI call reads the name as fopen does.
  const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD written = 0;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  if (ok) {
    ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    if (!ok && written > 0) {
      cutBack(path, file, written);
    }
  }
  ok = CloseHandle(file) && ok;
  return ok;
}
#else
bool appendToFile(const std::string& path, const std::string& bytes) {
  // O_NONBLOCK: a pipe without a reader is refused at once.
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (file < 0) {
    return false;
  }
  struct stat status;
  bool ok = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  if (ok) {
    ssize_t n = -1;
    do {
      n = write(file, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    ok = n == ssize_t(bytes.size());
    if (!ok && n > 0) {
      // Appending left the offset at the end of the part written.
      const off_t end = lseek(file, 0, SEEK_CUR);
      if (end >= n) {
        [[maybe_unused]] const int cut = ftruncate(file, end - n);
      }
    }
  }
  ok = close(file) == 0 && ok;
  return ok;
}
#endif

std::string field(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return out;
}

std::string localTime() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  // Called on the host's thread only, so localtime's one buffer is ours.
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

}  // namespace

std::string logLine(const ReportedError& error) {
  return localTime() + "\t" + std::to_string(error.code) + "\t" + field(error.function) + "\t" + field(error.message) +
         "\t" + field(error.file) + "\t" + std::to_string(error.line) + "\n";
}

bool appendToLog(const std::string& path, const ReportedError& error) {
  // Written as bytes, so the line ends the same on every system.
  return appendToFile(path, logLine(error));
}

}  // namespace kestrel::mainobject
