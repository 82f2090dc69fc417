// The files and paths an author may name, by design or by mistake: pictures,
// videos and cascades that are whole, cut short, corrupt, empty or of another
// kind, a folder, missing paths, texts of no use as paths, and targets to save
// to. Made once into a folder and copied for every run that may write there.
#pragma once

#include <string>
#include <vector>

namespace kestrel::reliability {

struct NamedText {
  std::string label;  // short, for case descriptions
  std::string text;
};

class InputFiles {
 public:
  // Writes every file into `folder`, which exists and is empty. Uses the real
  // library (image and video writers), so a caller that forks afterwards
  // should make them in a process of its own.
  static void make(const std::string& folder);
  // The named pipes, which no copy of the folder takes along.
  static void makePipe(const std::string& folder);

  // Names that are swapped with a named pipe while a routine runs with them
  // (PathSwapper): each name and the pipe it is swapped with.
  struct SwappedPath {
    std::string name, pipe;
  };
  static std::vector<SwappedPath> swappedPaths(const std::string& folder);

  // Good pictures in every format the library writes, to save over; under
  // a file size limit or on a full disk the save must leave them as they
  // are. `folder` holds them and nothing else.
  static std::string saveOverFolder(const std::string& folder);
  static std::vector<std::string> saveOverTargets(const std::string& folder);

  // Every text a text parameter is swept with, paths into `folder` included.
  static std::vector<NamedText> texts(const std::string& folder);

  // The few that take the plug-ins past their first checks: the whole photo,
  // a grey picture, the video and the cascade.
  static std::vector<NamedText> usefulTexts(const std::string& folder);

  static std::string video(const std::string& folder);
  static std::string greyPicture(const std::string& folder);
  static std::string deepPicture(const std::string& folder);
  static std::string photo(const std::string& folder);

  // The file that no one may read; see makeUnreadable().
  static std::string unreadable(const std::string& folder);
};

// Denies reading `path` to this process, also when it runs as root (CI does):
// the file loses its permission bits and the process gives up the
// capabilities that let root read any file. Returns why that could not be
// arranged, or an empty text when the file is now unreadable.
std::string makeUnreadable(const std::string& path);

}  // namespace kestrel::reliability
