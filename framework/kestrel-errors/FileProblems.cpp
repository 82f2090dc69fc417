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
