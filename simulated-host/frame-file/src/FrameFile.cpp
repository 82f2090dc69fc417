/*
 * Turns a frame file on disk into a frame ready to play. The text is read whole and parsed into a
 * description, the plug-ins are loaded, and the checks compare the two and fill in routine
 * numbers. Each stage adds its faults to one shared report, which is thrown after the last of
 * them. Building starts only then, and it relies on that: names are looked up and plug-ins
 * dereferenced without further tests. Objects are created before events, because events refer to
 * objects in the frame.
 */
#include "simhost/FrameFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameDescription.h"
#include "Substitutions.h"
#include "simhost/Video.h"

namespace kestrel::simhost {
namespace {

namespace fs = std::filesystem;

std::string readWholeFile(const std::string& path) {
  std::error_code error;
  // The overload with an error code does not throw, so a missing file and a directory get messages
  // of their own.
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    // A relative path depends on where the program was started, so the message names that folder.
    const std::string where = fs::path(path).is_relative() ? " in " + fs::current_path(error).string() : "";
    throw FrameFileError(path + ": there is no such file" + where);
  }
  if (fs::is_directory(status)) throw FrameFileError(path + ": a directory, not a frame file");
  // Binary mode keeps the bytes as they stand in the file.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw FrameFileError(path + ": cannot read the frame file (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw FrameFileError(path + ": cannot read the frame file");
  return text.str();
}

class FrameBuilder {
 public:
  FrameBuilder(Frame& frame, Substitutions substitutions) : frame_(frame), substitutions_(std::move(substitutions)) {}

  std::vector<Value> values(const std::vector<ParameterDescription>& parameters) const {
    std::vector<Value> result;
    for (const ParameterDescription& parameter : parameters) result.push_back(value(parameter));
    return result;
  }

  Event event(const EventDescription& description) const {
    Event event;
    event.trigger.kind = description.trigger;
    if (description.trigger == Trigger::Kind::Condition) {
      event.trigger = Trigger::onCondition(object(description.condition.object), description.condition.number,
                                           values(description.condition.parameters));
    }
    for (const CallDescription& action : description.actions) {
      // Keeps a pointer to an object in the frame, so the object must have been created by now.
      event.actions.push_back(ActionCall{&object(action.object), action.number, values(action.parameters)});
    }
    return event;
  }

 private:
  // The checks have made sure every name is there.
  Object& object(const std::string& name) const { return *frame_.find(name); }

  Value value(const ParameterDescription& parameter) const {
    switch (parameter.kind) {
      case ParameterDescription::Kind::Integer:
        return Value(int32_t(parameter.integer));
      case ParameterDescription::Kind::Float:
        return Value(parameter.number);
      case ParameterDescription::Kind::Text:
        // Substitution happens here, after the checks, so messages show the text as the file has
        // it.
        return Value(substituted(parameter.text, substitutions_));
      case ParameterDescription::Kind::Object:
        return Value(object(parameter.text));
      case ParameterDescription::Kind::Expression:
        break;
    }
    // Reached for expression calls; nested ones are built through values(), which calls value()
    // again.
    return Value::call(object(parameter.call.object), parameter.call.number, values(parameter.call.parameters));
  }

  Frame& frame_;
  Substitutions substitutions_;
};

// The folder as an absolute path without "." and ".." steps.
std::string absoluteFolder(const std::string& folder) {
  // Appending "" ends the path with a separator, and parent_path() takes it off again, so "/a/b"
  // and "/a/b/" both give "/a/b". An empty folder, as from a bare file name, means the current
  // one.
  return (fs::absolute(folder.empty() ? fs::current_path() : fs::path(folder)).lexically_normal() / "")
      .parent_path()
      .string();
}

}  // namespace

std::unique_ptr<LoadedFrame> loadFrameFile(const std::string& path, const FrameFileSettings& settings) {
  FrameFileReport report(path);
  FrameDescription description = readFrameDescription(readWholeFile(path), report);
  PluginsOfObjects plugins = loadFramePlugins(description, settings.pluginDirectory, report);
  checkFrameDescription(description, plugins, report);
  const Substitutions substitutions{absoluteFolder(fs::path(path).parent_path().string()),
                                    absoluteFolder(settings.outputDirectory)};

  auto loaded = std::make_unique<LoadedFrame>();
  loaded->loops = description.loops.count;
  // A video replaces the count, which is 0 in that case.
  if (!description.loops.video.empty()) {
    const std::string video = substituted(description.loops.video, substitutions);
    const std::optional<VideoFacts> facts = readVideoFacts(video);
    if (facts) {
      loaded->loops = facts->frames;
      loaded->loopsVideo = video;
      loaded->videoFramesPerSecond = facts->framesPerSecond;
    } else {
      report.fault(description.loops.site,
                   "cannot count the frames of \"" + video + "\": no such file, or no frame OpenCV can read in it");
    }
  }
  // From here on every object is complete and has a loaded plug-in, and every call has its number.
  report.throwFaults();
  loaded->frameDirectory = substitutions.frameDirectory;
  loaded->outputDirectory = substitutions.outputDirectory;
  loaded->warnings = report.warnings();
  // Moving the owners leaves the plug-ins where they are, so the raw pointers in ofObject stay
  // valid.
  loaded->plugins = std::move(plugins.plugins);
  loaded->frame = std::make_unique<Frame>(description.width, description.height, description.depth);
  Frame& frame = *loaded->frame;
  frame.setBackground(description.background);
  for (size_t i = 0; i < description.objects.size(); ++i) {
    const ObjectDescription& object = description.objects[i];
    // ofObject runs parallel to description.objects, so one index serves both.
    Plugin& plugin = *plugins.ofObject[i];
    frame.createObject(plugin, object.name, object.x, object.y, plugin.createEdit(object.width, object.height),
                       object.ink);
  }
  const FrameBuilder builder(frame, substitutions);
  for (const EventDescription& event : description.events) frame.addEvent(builder.event(event));
  return loaded;
}

}  // namespace kestrel::simhost
