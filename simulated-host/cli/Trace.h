// What `play --trace` prints: every condition, action and expression call as
// it runs, with its parameters as the routine read them and its result,
// nested as the calls nest, and the notes (errors the plug-ins report) at
// the point they came. A call's line needs what the routine read while it
// ran, so the lines of a call made by the host wait until it returns and
// then come out in the order the calls began.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "StandardErrorCapture.h"
#include "simhost/CallObserver.h"
#include "simhost/FrameFile.h"

namespace kestrel::simhost::cli {

class Trace : public CallObserver {
 public:
  // The names and parameter titles of every routine of the frame's plug-ins
  // are asked for now, before the frame runs, so no editor query reaches a
  // plug-in while one of its routines runs.
  Trace(LoadedFrame& loaded, std::FILE* to);

  // A heading: "start of frame", "loop 3".
  void heading(const std::string& text);
  // A line under the running call, or under the heading when none runs.
  void note(const std::string& text);
  // Writes what waits, e.g. before a fault is told.
  void flush();

  void called(const Object& object, AceKind kind, int number) override;
  void read(size_t position, const Value& given, int32_t delivered, bool asFloat) override;
  void returned(int32_t result) override;

 private:
  struct Routine {
    std::string display;
    std::vector<int16_t> types;
    std::vector<std::string> titles;
  };
  struct Open {
    const Object* object;
    AceKind kind;
    const Routine* routine;
    size_t line;                      // its place in lines_
    std::vector<std::string> values;  // by position, as read; empty when not read
  };

  void add(size_t depth, std::string text);
  // What the libraries wrote to standard error, as notes where it came.
  void noteStandardError();
  std::string text(const Open& call, int32_t result) const;

  std::FILE* to_;
  std::map<std::tuple<const Plugin*, AceKind, int>, Routine> routines_;
  std::vector<std::string> lines_;
  std::vector<Open> open_;
  StandardErrorCapture standardError_;
};

}  // namespace kestrel::simhost::cli
