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

struct ParameterDescription;

// An action, a condition heading an event, or an expression call.
struct CallDescription {
  std::string object;
  Site objectSite;
  int number = 0;
  Site numberSite;
  std::vector<ParameterDescription> parameters;
  Site parametersSite;
};

struct ParameterDescription {
  enum class Kind { Integer, Float, Text, Object, Expression };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  double number = 0;
  std::string text;  // Text: the text; Object: the object's name
  CallDescription call;     // Expression
  Site site;
};

struct ObjectDescription {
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
  std::string file;
  int width = 640;
  int height = 480;
  int depth = 24;
  COLORREF background = 0;
  std::vector<ObjectDescription> objects;
  std::vector<EventDescription> events;
  LoopsDescription loops;
};

// "FILE:LINE: PATH: message", PATH written as events[0].actions[1].
[[noreturn]] void failAt(const std::string& file, const Site& site, const std::string& message);

// Reads the document's shape into a description; throws FrameFileError at the first
// value that is missing, of the wrong type, out of range or unknown.
FrameDescription readFrameDescription(const std::string& file, const std::string& text);

struct PluginsOfObjects {
  std::vector<std::unique_ptr<Plugin>> plugins;  // one per file
  std::vector<Plugin*> ofObject;                 // by the description's object index
};

// Loads every plug-in the objects name, each once.
PluginsOfObjects loadFramePlugins(const FrameDescription& description, const std::string& pluginDirectory);

// Checks object names, routine numbers and parameters against the plug-ins.
void checkFrameDescription(const FrameDescription& description, const PluginsOfObjects& plugins);

}  // namespace kestrel::host
