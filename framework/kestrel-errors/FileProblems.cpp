#include "kestrel/errors/FileProblems.h"

#include <filesystem>

namespace kestrel {

std::string fileProblem(const char* path, const char* otherwise) {
  namespace fs = std::filesystem;
  if (path == nullptr || *path == '\0') {
    return "no file name was given";
  }
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    // A relative name is looked up in the working folder, which is seldom
    // the one an author thinks of.
    std::error_code noFolder;
    const fs::path folder = fs::current_path(noFolder);
    if (fs::path(path).is_relative() && !noFolder) {
      return "the file does not exist in the working folder, " + folder.string() +
             ", where a relative name is looked up";
    }
    return "the file does not exist";
  }
  if (error) {
    return "the file cannot be reached (" + error.message() + ")";
  }
  if (status.type() == fs::file_type::directory) {
    return "it is a folder";
  }
  if (status.type() != fs::file_type::regular) {
    return "it is not a regular file";
  }
  return otherwise;
}

}  // namespace kestrel
