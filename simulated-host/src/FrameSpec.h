// A frame file as read, before anything is loaded: every part carries where
// it stands in the file, for the messages of the checks that follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel-host/Frame.h"

namespace kestrel::host {

struct Site {
  nlohmann::json::json_pointer pointer;
  int line = 0;
};

struct ParameterSpec;

// An action, a condition heading an event, or an expression call.
struct CallSpec {
  std::string object;
  Site objectSite;
  int number = 0;
  Site numberSite;
  std::vector<ParameterSpec> parameters;
  Site parametersSite;
};

struct ParameterSpec {
  enum class Kind { Integer, Float, Text, Object, Expression };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  double number = 0;
  std::string text;  // Text: the text; Object: the object's name
  CallSpec call;     // Expression
  Site site;
};

struct ObjectSpec {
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

struct EventSpec {
  Trigger::Kind trigger = Trigger::Kind::EveryLoop;
  CallSpec condition;  // Trigger::Kind::Condition
  std::vector<CallSpec> actions;
};

// How long the file asks to be played: `count` loops, or one loop per frame
// of `video`; neither when it does not say.
struct LoopsSpec {
  int count = 0;
  std::string video;
  Site site;
};

struct FrameSpec {
  std::string file;
  int width = 640;
  int height = 480;
  int depth = 24;
  COLORREF background = 0;
  std::vector<ObjectSpec> objects;
  std::vector<EventSpec> events;
  LoopsSpec loops;
};

// "FILE:LINE: PATH: message", PATH written as events[0].actions[1].
[[noreturn]] void failAt(const std::string& file, const Site& site, const std::string& message);

// Reads the document's shape into a spec; throws FrameFileError at the first
// value that is missing, of the wrong type, out of range or unknown.
FrameSpec readFrameSpec(const std::string& file, const std::string& text);

struct PluginsOfObjects {
  std::vector<std::unique_ptr<Plugin>> plugins;  // one per file
  std::vector<Plugin*> ofObject;                 // by the spec's object index
};

// Loads every plug-in the objects name, each once.
PluginsOfObjects loadFramePlugins(const FrameSpec& spec, const std::string& pluginDirectory);

// Checks object names, routine numbers and parameters against the plug-ins.
void checkFrameSpec(const FrameSpec& spec, const PluginsOfObjects& plugins);

}  // namespace kestrel::host
