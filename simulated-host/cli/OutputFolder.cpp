/*
 * Prepares a directory for a run's output and builds the paths of files in it. The constructor
 * does the clearing, so once an object exists the directory is there and the earlier pictures are
 * gone. Failures of the file system come back as error codes and are thrown on as HostError with
 * the path concerned.
 */
#include "OutputFolder.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "simhost/HostError.h"

namespace kestrel::simhost::cli {
namespace {

namespace fs = std::filesystem;

// "frame-" and at least four digits, ".png": what picture() names.
bool isPicture(const std::string& name) {
  const std::string prefix = "frame-";
  const std::string suffix = ".png";
  // Must come first: it keeps the subtractions below from wrapping and ensures that prefix and
  // suffix do not overlap. The shortest match, "frame-0007.png", has 14 characters.
  if (name.size() < prefix.size() + 4 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

OutputFolder::OutputFolder(std::string path) : path_(std::move(path)) {
  std::error_code error;
  fs::create_directories(path_, error);
  if (error) throw HostError(path_ + ": cannot create the output directory (" + error.message() + ")");
  // Gathered first and removed afterwards, since a directory iterator need not cope with entries
  // that vanish under it.
  std::vector<fs::path> earlier;
  for (fs::directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error)) {
    // A code of its own, so an entry whose type cannot be read is passed over and does not end the
    // walk.
    std::error_code kind;
    if (entry->is_regular_file(kind) && isPicture(entry->path().filename().string())) earlier.push_back(entry->path());
  }
  if (error) throw HostError(path_ + ": cannot read the output directory (" + error.message() + ")");
  for (const fs::path& picture : earlier) {
    // remove gives false without an error for a file that is already gone, and that is no failure.
    if (!fs::remove(picture, error) && error) {
      throw HostError(picture.string() + ": cannot remove this picture of an earlier run (" + error.message() + ")");
    }
    ++removed_;
  }
}

std::string OutputFolder::picture(int loop) const {
  char name[32];
  // Four digits is the least, not the most: loop 7 gives 0007 and loop 12345 all five digits,
  // which isPicture accepts as well.
  std::snprintf(name, sizeof name, "frame-%04d.png", loop);
  return file(name);
}

std::string OutputFolder::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

bool OutputFolder::removeEarlier(const std::string& name) const {
  std::error_code error;
  const bool removed = fs::remove(file(name), error);
  if (error) throw HostError(file(name) + ": cannot remove this file of an earlier run (" + error.message() + ")");
  return removed;
}

}  // namespace kestrel::simhost::cli
