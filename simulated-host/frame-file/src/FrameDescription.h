// A frame file as read, before anything is loaded: every part carries where
// it stands in the file, for the messages of the checks that follow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simhost/Frame.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {

struct Site {
  nlohmann::json::json_pointer pointer;
  int line = 0;
};

struct ParameterDescription;

// An action, a condition heading an event, or an expression call. The file
// names the routine by number or by name; the checks turn a name into its
// number.
struct CallDescription {
  std::string object;
  Site objectSite;
  int number = 0;
  std::string name;  // display string or menu text, when named so
  Site numberSite;
  std::vector<ParameterDescription> parameters;
  Site parametersSite;
  bool complete = true;  // false when a part of it is faulty: it is not checked
};

struct ParameterDescription {
  enum class Kind { Integer, Float, Text, Object, Expression };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  double number = 0;
  std::string text;      // Text: the text; Object: the object's name
  CallDescription call;  // Expression
  Site site;
};

struct ObjectDescription {
  bool complete = true;  // false when the file gives it in part: nothing is checked against it
  std::string name;
  std::string plugin;
  Site pluginSite;
  int x = 0;
  int y = 0;
  int width = 32;
  int height = 32;
  Ink ink;
  Site site;
};

struct EventDescription {
  Trigger::Kind trigger = Trigger::Kind::EveryLoop;
  CallDescription condition;  // Trigger::Kind::Condition
  std::vector<CallDescription> actions;
};

// How long the file asks to be played: `count` loops, or one loop per frame
// of `video`; neither when it does not say.
struct LoopsDescription {
  int count = 0;
  std::string video;
  Site site;
};

struct FrameDescription {
  int width = 640;
  int height = 480;
  int depth = 24;
  COLORREF background = 0;
  std::vector<ObjectDescription> objects;
  std::vector<EventDescription> events;
  LoopsDescription loops;
};

// What is wrong with a frame file, gathered so that every fault is told in
// one run, and what it may not mean as written.
class FrameFileReport {
 public:
  explicit FrameFileReport(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  // "FILE:LINE: PATH: message", PATH written as events[0].actions[1].
  void fault(const Site& site, const std::string& message);
  void warning(const Site& site, const std::string& message);
  // FrameFileError telling every fault, one after another in the order of
  // their lines, when there is any.
  void throwFaults() const;
  // In the order of their lines.
  std::vector<std::string> warnings() const;

 private:
  struct Entry {
    int line;
    std::string text;
  };
  static std::vector<std::string> ordered(std::vector<Entry> entries);
  Entry entry(const Site& site, const std::string& message) const;

  std::string file_;
  std::vector<Entry> faults_;
  std::vector<Entry> warnings_;
};

// Reads the document's shape into a description. Every value that is
// missing, of the wrong type, out of range or unknown goes to the report,
// and the part that holds it is left out; a text naming a substitution the
// host does not know gets a warning. Throws FrameFileError when the text is
// no JSON document.
FrameDescription readFrameDescription(const std::string& text, FrameFileReport& report);

struct PluginsOfObjects {
  std::vector<std::unique_ptr<Plugin>> plugins;  // one per file
  std::vector<Plugin*> ofObject;                 // by the description's object index; null when it did not load
};

// Loads every plug-in the complete objects name, each once; one that does
// not load goes to the report.
PluginsOfObjects loadFramePlugins(const FrameDescription& description, const std::string& pluginDirectory,
                                  FrameFileReport& report);

// Checks object names, routine numbers and names, and parameters against
// the plug-ins, and puts the number of each routine named by name into its
// call; what does not fit goes to the report.
void checkFrameDescription(FrameDescription& description, const PluginsOfObjects& plugins, FrameFileReport& report);

}  // namespace kestrel::simhost
