#include "ErrorLog.h"

#include <cstdio>
#include <ctime>

namespace kestrel::mainobject {
namespace {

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
  return localTime() + "\t" + std::to_string(error.code) + "\t" + field(error.function) + "\t" +
         field(error.message) + "\t" + field(error.file) + "\t" + std::to_string(error.line) + "\n";
}

bool appendToLog(const std::string& path, const ReportedError& error) {
  const std::string line = logLine(error);
  // Binary, so the line ends the same on every system.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace kestrel::mainobject
