// A JSON document that remembers on which line each of its values starts, so
// a frame file's errors can name the line.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace kestrel::simhost {

struct LocatedJson {
  nlohmann::json document;
  std::map<std::string, int> lines;  // JSON pointer -> line, from 1

  // The line of the value at `pointer`, else of its nearest located parent.
  int lineOf(const nlohmann::json::json_pointer& pointer) const;
};

// Parses `text`; throws FrameFileError "FILE:LINE:COLUMN: malformed JSON: why"
// on a syntax error or a key given twice in one object.
LocatedJson parseLocatedJson(const std::string& text, const std::string& fileName);

}  // namespace kestrel::simhost
