/*
 * Decides whether a call changed only what its routine may change. judgeFile goes first, before
 * the call, and records what the library makes of the file or how the save's target and folder
 * look. After the call, ruleFaults goes through the objects by index, pairing each with its
 * snapshots before and after; the call's subject is held to the rule of the action that ran, the
 * others to keeping what they held. Detection is the one case where another object, its rectangle
 * collection, may grow.
 */
#include "SweepRules.h"

#include <cv-legacy/cv-legacy.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "InputFiles.h"
#include "SweepCall.h"
#include "kestrel-testing/PluginTests.h"

namespace kestrel::reliability {
namespace {

namespace t = kestrel::testing;

// The plug-in is compared by address as well as the number, since the number alone does not tell
// one plug-in's action from another's.
bool isAction(const SweepCall& call, const std::unique_ptr<simhost::Plugin>& plugin, int number) {
  return &call.subject->plugin() == plugin.get() && call.kind == AceKind::Action && call.number == number;
}

// The pointer leads into the call's own parameters and is valid only as long as they are. Null
// when no parameter is a text.
const std::string* firstText(const SweepCall& call) {
  for (const Choice& choice : call.parameters) {
    if (const auto* text = std::get_if<std::string>(&choice.value.variant())) return text;
  }
  return nullptr;
}

// A missing position and a parameter of another type both give null, so callers need not check the
// parameter count first.
simhost::Object* objectParameter(const SweepCall& call, size_t position) {
  if (position >= call.parameters.size()) return nullptr;
  const auto* reference = std::get_if<simhost::ObjectReference>(&call.parameters[position].value.variant());
  return reference ? reference->object : nullptr;
}

// A parameter that is no integer counts as 0, but the position must exist: at() throws past the
// end.
int32_t integerParameter(const SweepCall& call, size_t position) {
  const auto* integer = std::get_if<int32_t>(&call.parameters.at(position).value.variant());
  return integer ? *integer : 0;
}

bool isEmpty(const ObjectSnapshot& list) {
  return list.head == nullptr && list.tail == nullptr && list.count == 0 && list.nodes.empty();
}

// One node more at the tail, holding the added values, the others kept.
bool appendedOne(const SweepCall& call, const ObjectSnapshot& before, const ObjectSnapshot& after) {
  if (!keepsListPrefix(before, after) || after.nodes.size() != before.nodes.size() + 1) return false;
  // Values the call does not give stay 0: adding the point 5, 7 must leave 5, 7, 0, 0 in the last
  // node. Parameters past the fourth are not compared.
  std::array<int32_t, 4> added{};
  for (size_t i = 0; i < call.parameters.size() && i < added.size(); ++i) added[i] = integerParameter(call, i);
  return after.values.back() == added;
}

std::string kept(const simhost::Object& object, const char* what) { return "'" + object.name() + "': " + what; }

namespace fs = std::filesystem;

// Tells a folder that is missing or is no folder (no value) from an empty one (an empty set). An
// error while listing ends the loop with the names read so far.
std::optional<std::set<std::string>> entriesOf(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::nullopt;
  std::set<std::string> names;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    names.insert(entry->path().filename().string());
  }
  return names;
}

// Regular files only: reading a pipe would stop the sweep itself.
std::optional<std::string> bytesOf(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What a save may do: leave its target as it was, or make it a whole
// picture file; touch nothing else in the folder, and leave nothing there
// (no temporary file) but the target.
void saveFaults(const simhost::Object& subject, const std::string& path, const FileVerdict& file,
                std::vector<std::string>& faults) {
  const fs::path target(path);
  const std::optional<std::set<std::string>> entries =
      entriesOf(target.parent_path().empty() ? "." : target.parent_path());
  // Listings are compared only when the folder could be listed both before and after; the target's
  // own name may be new.
  if (file.folderEntries && entries) {
    for (const std::string& name : *entries) {
      if (!file.folderEntries->count(name) && name != target.filename().string()) {
        faults.push_back("'" + subject.name() + "': saving left " + name + " beside " + target.filename().string());
      }
    }
    for (const std::string& name : *file.folderEntries) {
      if (!entries->count(name)) faults.push_back("'" + subject.name() + "': saving removed " + name);
    }
  }
  std::error_code error;
  // symlink_status looks at the name itself, so a link whose destination is missing still counts
  // as present.
  const bool present = fs::exists(fs::symlink_status(target, error));
  if (file.targetPresent && !present) faults.push_back(kept(subject, "saving removed the file it saved over"));
  if (!file.targetPresent || !present) return;
  const std::optional<std::string> now = bytesOf(target);
  // Something was there before but had no bytes to read, such as a pipe; it must not have become a
  // regular file.
  if (!file.targetBytes) {
    if (now) faults.push_back(kept(subject, "saving replaced something that is no file (a pipe, a folder) by a file"));
    return;
  }
  // Unchanged bytes pass before any decoding, so a failed save over a text file is no fault
  // although that file was never a picture.
  if (now && *now == *file.targetBytes) return;
  IplImage* picture = now ? cvLoadImage(path.c_str(), CV_LOAD_IMAGE_UNCHANGED) : nullptr;
  if (picture == nullptr) faults.push_back(kept(subject, "saving over a picture left no whole picture there"));
  // cvReleaseImage accepts a pointer to a null image, so the failed read needs no branch of its
  // own.
  cvReleaseImage(&picture);
}

void subjectFaults(const SweepCall& call, const ObjectSnapshot& before, const ObjectSnapshot& after,
                   const FileVerdict& file, std::vector<std::string>& faults) {
  const simhost::Object& subject = *call.subject;
  t::Plugins& p = t::plugins();
  // The type before the call selects the rule, and within it the action; an action without a rule
  // of its own falls to the last branch, where there is one, and must leave the holdings alone.
  switch (before.type) {
    case ObjectType::Image:
      if (isAction(call, p.image, t::image::kSaveImage)) {
        if (const std::string* path = firstText(call)) saveFaults(subject, *path, file, faults);
        // Saving only reads the picture, so it must stay the same whether or not the file could be
        // written.
        if (!samePicture(before, after)) faults.push_back(kept(subject, "changed or lost its picture"));
      } else if (isAction(call, p.image, t::image::kLoadImage)) {
        // The file may have been a picture or a pipe at the moment it was opened, so neither
        // outcome can be called wrong.
        if (file.changing) break;
        // Both sides must agree: a readable file must leave a picture, and an unreadable one must
        // leave none, even if the object held one before. The format is compared only once both
        // say there is a picture.
        if ((after.picture != nullptr) != file.picture) {
          faults.push_back(kept(subject, file.picture ? "holds no picture though the file is one"
                                                      : "holds a picture though the file is none"));
        } else if (after.picture != nullptr && !(after.format == file.format)) {
          faults.push_back(kept(subject, "holds a picture of another format than the file's"));
        }
      } else if (isAction(call, p.image, t::image::kGetFrame)) {
        // Getting a frame may replace the picture or leave it, so only going from a picture to
        // none is a fault.
        if (before.picture != nullptr && after.picture == nullptr) faults.push_back(kept(subject, "lost its picture"));
      } else if (!samePicture(before, after)) {
        faults.push_back(kept(subject, "changed or lost its picture"));
      }
      break;
    case ObjectType::Camera:
      // Opening a file is the only camera action checked here; whatever else the subject camera
      // does to its capture passes.
      if (isAction(call, p.camera, t::camera::kOpenFile) && !file.changing &&
          (after.capture != nullptr) != file.video) {
        faults.push_back(kept(subject, file.video ? "opened nothing though the file is a video"
                                                  : "holds a capture though the file is no video"));
      }
      break;
    case ObjectType::Points:
    case ObjectType::Rectangles: {
      // Points and rectangles share the collection action numbers, so the plug-in has to be picked
      // by type before isAction can match.
      const std::unique_ptr<simhost::Plugin>& plugin = before.type == ObjectType::Points ? p.points : p.rectangles;
      if (isAction(call, plugin, t::collection::kClear)) {
        if (!isEmpty(after)) faults.push_back(kept(subject, "is not empty after Clear"));
      } else if (isAction(call, plugin, t::collection::kAdd)) {
        if (!appendedOne(call, before, after)) faults.push_back(kept(subject, "did not append exactly the one added"));
      } else if (!sameList(before, after)) {
        faults.push_back(kept(subject, "changed its list"));
      }
      break;
    }
    case ObjectType::Main:
    case ObjectType::Foreign:
      break;
  }
}

// Face detection may extend its rectangle collection, only when it can run.
bool detectionMayExtend(const SweepCall& call, const simhost::Object& object,
                        const std::vector<simhost::Object*>& objects, const std::vector<ObjectSnapshot>& before,
                        const FileVerdict& file) {
  // Parameter 1 is the collection that receives the faces and parameter 0 the image searched; any
  // other collection gets no such allowance.
  if (!isAction(call, t::plugins().main, t::mainobject::kDetectFaces) || objectParameter(call, 1) != &object) {
    return false;
  }
  const simhost::Object* image = objectParameter(call, 0);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] == image) {
      // The image must have held a picture before the call, and the cascade must be readable. A
      // file being swapped gets the benefit of the doubt, since it may have been readable when
      // opened.
      return before[i].type == ObjectType::Image && before[i].picture != nullptr && (file.cascade || file.changing);
    }
  }
  return false;
}

// What object i may have changed by the call's rules.
std::vector<std::string> objectFaults(const SweepCall& call, size_t i, const std::vector<simhost::Object*>& objects,
                                      const std::vector<ObjectSnapshot>& before,
                                      const std::vector<ObjectSnapshot>& after, const FileVerdict& file) {
  std::vector<std::string> faults;
  const simhost::Object& object = *objects[i];
  // The subject answers to its action's rule alone; the checks below are for objects the call was
  // not made on.
  if (&object == call.subject) {
    subjectFaults(call, before[i], after[i], file, faults);
    return faults;
  }
  switch (before[i].type) {
    case ObjectType::Image:
      if (!samePicture(before[i], after[i])) faults.push_back(kept(object, "changed or lost its picture"));
      break;
    case ObjectType::Camera:
      if (before[i].capture != after[i].capture) faults.push_back(kept(object, "changed its capture"));
      break;
    case ObjectType::Rectangles:
      if (detectionMayExtend(call, object, objects, before, file)) {
        // Faces may be added at the tail, even none, but the rectangles held before must still
        // lead the list.
        if (!keepsListPrefix(before[i], after[i])) faults.push_back(kept(object, "lost rectangles it held"));
        break;
      }
      // Without that allowance a rectangle collection is held to the same rule as points: its list
      // stays the same.
      [[fallthrough]];
    case ObjectType::Points:
      if (!sameList(before[i], after[i])) faults.push_back(kept(object, "changed its list"));
      break;
    case ObjectType::Main:
    case ObjectType::Foreign:
      break;
  }
  return faults;
}

}  // namespace

// Must run before the call. Only the fields that belong to the call's action are filled in; the
// others keep their defaults, which is also the whole answer when the call has no text.
FileVerdict judgeFile(const SweepCall& call, const std::string& files) {
  FileVerdict verdict;
  const std::string* path = firstText(call);
  if (path == nullptr) return verdict;
  for (const InputFiles::SwappedPath& swapped : InputFiles::swappedPaths(files)) {
    if (*path == swapped.name) verdict.changing = true;
  }
  // Returns before anything is opened: the name may be a pipe at some moments, and reading one can
  // wait without end.
  if (verdict.changing) return verdict;
  t::Plugins& p = t::plugins();
  if (isAction(call, p.image, t::image::kSaveImage)) {
    const fs::path target(*path);
    // A bare name such as out.png has an empty parent path, which stands for the current folder
    // and is listed as a dot.
    verdict.folderEntries = entriesOf(target.parent_path().empty() ? "." : target.parent_path());
    std::error_code error;
    verdict.targetPresent = fs::exists(fs::symlink_status(target, error));
    verdict.targetBytes = bytesOf(target);
  } else if (isAction(call, p.image, t::image::kLoadImage)) {
    // With these flags the library keeps the file's own depth and does not force colour, so the
    // format recorded is the one the loaded picture is compared with.
    constexpr int kAnyDepthAnyColour = CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR;
    if (IplImage* picture = cvLoadImage(path->c_str(), kAnyDepthAnyColour)) {
      verdict.picture = true;
      verdict.format = {picture->width, picture->height, picture->depth, picture->nChannels};
      cvReleaseImage(&picture);
    }
  } else if (isAction(call, p.camera, t::camera::kOpenFile)) {
    CvCapture* capture = cvCreateFileCapture(path->c_str());
    verdict.video = capture != nullptr;
    cvReleaseCapture(&capture);
  } else if (isAction(call, p.main, t::mainobject::kDetectFaces)) {
    // cvLoad returns an untyped pointer to whatever the file holds; here only whether it gave
    // anything is kept, and the cascade is released at once.
    auto* cascade = static_cast<CvHaarClassifierCascade*>(cvLoad(path->c_str(), nullptr, nullptr, nullptr));
    verdict.cascade = cascade != nullptr;
    cvReleaseHaarClassifierCascade(&cascade);
  }
  return verdict;
}

std::vector<std::string> ruleFaults(const SweepCall& call, const std::vector<simhost::Object*>& objects,
                                    const std::vector<ObjectSnapshot>& before, const std::vector<ObjectSnapshot>& after,
                                    const FileVerdict& file) {
  std::vector<std::string> all;
  for (size_t i = 0; i < objects.size(); ++i) {
    // With memory running out, a load may fail though judgeFile could read the file: an image
    // empty before and after would otherwise be reported as holding no picture. An object whose
    // holdings did change is still held to the full rules.
    if (call.heapFailsAfter >= 0 && sameHoldings(before[i], after[i])) continue;
    for (std::string& fault : objectFaults(call, i, objects, before, after, file)) all.push_back(std::move(fault));
  }
  return all;
}

}  // namespace kestrel::reliability
