/*
 * Words the error messages for a picture that could not be loaded or saved. For a save, the path
 * is examined after the failure, one likely cause at a time, and the first that fits is reported.
 */
#include "FileFailures.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <filesystem>

#include "kestrel/Errors.h"
#include "kestrel/errors/FileProblems.h"

namespace kestrel::image {
namespace {

namespace fs = std::filesystem;

std::string quoted(const char* path) { return std::string("\"") + textOf(path) + "\""; }

bool mayWrite(const char* path) {
#ifdef _WIN32
  return _access(path, 2) == 0;
#else
  return access(path, W_OK) == 0;
#endif
}

// Kestrel chooses the format by the extension and tells no more when it
// writes nothing.
std::string whySaveFailed(const char* path) {
  if (path == nullptr || *path == '\0') {
    return "no file name was given";
  }
  // Built only after the null check above, since a path cannot be made from a null pointer.
  const fs::path file(path);
  if (!file.has_extension()) {
    return "the name has no extension, by which Kestrel chooses the format";
  }
  // Passing an error code keeps these queries from throwing; one that fails answers false and the
  // next check runs.
  std::error_code error;
  // A bare "a.png" has no parent path, so the current folder is checked instead.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) {
    return "there is no folder " + quoted(folder.string().c_str());
  }
  if (fs::is_directory(file, error)) {
    return "it names a folder";
  }
  // symlink_status looks at the link itself while exists follows it, so both together single out a
  // dangling link.
  if (fs::is_symlink(fs::symlink_status(file, error)) && !fs::exists(file, error)) {
    return "it is a link to a file that does not exist, which Kestrel does not make";
  }
  if (fs::is_regular_file(file, error) && !mayWrite(path)) {
    return "the file there may not be written (it is read-only or another user's)";
  }
  return "Kestrel writes no format for the extension \"" + file.extension().string() +
         "\", or the folder cannot be written";
}

}  // namespace

std::string pictureNotLoaded(const char* path) {
  return "cannot load a picture from " + quoted(path) + ": " +
         fileProblem(path, "it cannot be read, or is not a whole picture in a format Kestrel reads");
}

std::string pictureNotSaved(const char* path) {
  return "cannot save the picture to " + quoted(path) + ": " + whySaveFailed(path);
}

}  // namespace kestrel::image
