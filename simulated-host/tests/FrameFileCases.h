// Frame files with one fault each, and what the message about it says: the
// file, the line, the JSON path and what was expected.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace kestrel::simhost::testing {

// One row of the table: a broken file and the two pieces of its message that the tests look for.
// The members are plain pointers to string literals, which live as long as the program, so rows
// can be copied into the test parameters.
struct FrameFileFault {
  // Both the path of the file to load and, through faultName(), the name of the test come from
  // this, so it has to be unique in the table.
  const char* file;      // in frames/errors
  // Matched right after the full file path, so it pins the exact line and JSON path. Malformed
  // JSON has no path to tell, and its rows give the line alone, as in ":3:".
  const char* location;  // ":LINE: PATH: " after the file name
  // Looked for anywhere in the message, so a row can leave out parts that differ between machines,
  // such as the folder a plug-in was sought in.
  const char* message;   // part of what follows
};

// Test names and failure messages show the case, not its bytes.
inline void PrintTo(const FrameFileFault& value, std::ostream* out) { *out << value.file; }

// The file's name without ".json", as a test name.
inline std::string faultName(const ::testing::TestParamInfo<FrameFileFault>& info) {
  std::string name;
  // GoogleTest takes letters, digits and underscores in a parameter's test name and refuses
  // duplicates. The loop ends at the first dot and turns other characters into underscores:
  // "duplicate-key.json" becomes "duplicate_key".
  for (const char* c = info.param.file; *c && *c != '.'; ++c) name += std::isalnum(*c) ? *c : '_';
  return name;
}

inline std::string faultyFrame(const FrameFileFault& fault) {
  // KESTREL_TEST_FRAMES is a string literal set at compile time. Messages begin with this same
  // path, so the tests compare against the string built here.
  return std::string(KESTREL_TEST_FRAMES) + "/errors/" + fault.file;
}

// The one table behind two suites: one loads each file through loadFrameFile(), the other plays it
// with kestrel-host. A new row is thereby tested both ways, and its message must hold for both.
inline const std::vector<FrameFileFault>& frameFileFaults() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Rows whose message spans several lines also fix the layout of the lists of actions,
  // conditions and expressions that the host prints for an unknown number.
  static const std::vector<FrameFileFault> faults{
      {"malformed.json", ":3:", "malformed JSON: syntax error while parsing object"},
      {"duplicate-key.json", ":3:", "malformed JSON: the key \"objects\" is given twice in one object"},
      {"too-deep.json", ":1:", "malformed JSON: values nest deeper than 64 levels"},
      {"not-an-object.json", ":1: (top level): ", "expected an object, got a list"},
      {"unknown-key.json", ":4: objects[0].colour: ",
       "unknown key \"colour\"; expected one of name, plugin, x, y, width, height, inkEffect, effectParameter"},
      {"missing-key.json", ":3: objects[0]: ", "the key \"x\" is missing"},
      {"out-of-range.json", ":4: objects[0].width: ", "expected a whole number from 0 to 32767, got the number 70000"},
      {"bad-depth.json", ":3: window.depth: ", "expected a depth of 8, 24 or 32 bits, got 16"},
      {"bad-trigger.json", ":6: events[0].trigger: ",
       "expected \"start of frame\", \"always\" or {\"object\": name, \"condition\": number}, got the text "
       "\"sometimes\""},
      {"bad-loops.json", ":2: loops: ", "expected a whole number of loops or {\"video\": file}, got the text \"many\""},
      {"zero-loops.json", ":2: loops: ", "expected a whole number from 1 to 1000000000, got the number 0"},
      {"missing-video.json", ":5: loops.video: ",
       "cannot count the frames of \"" KESTREL_TEST_FRAMES
       "/errors/no-such-video.avi\": no such file, or no frame OpenCV can read in it"},
      {"not-a-video.json", ":2: loops.video: ", "/errors/not-a-video.json\": no such file, or no frame"},
      {"missing-plugin.json", ":4: objects[1].plugin: ", "kestrel-nope.mfx: no such plug-in file"},
      {"not-a-plugin.json", ":4: objects[0].plugin: ", "not a plug-in: it has no GetRunObjectInfos export"},
      {"duplicate-object.json", ":4: objects[1]: ", "a second object named 'A'; names must differ"},
      {"unknown-object.json", ":7: events[0].actions[0].object: ", "no object named 'Ghost'; the frame has 'A'"},
      {"unknown-trigger-object.json", ":6: events[0].trigger.object: ", "no object named 'B'; the frame has 'A'"},
      {"unregistered-action.json", ":8: events[0].actions[0].action: ",
       "registers no action 12; its actions are\n    0  \"Read %0, %1, %2, %3 and %4\"         menu: Reading > Read "
       "all\n"},
      {"unregistered-condition.json", ":6: events[0].trigger.condition: ",
       "registers no condition 5; its conditions are\n    0  \"Always\"             menu: Always\n"
       "    1  \"On loop\"            menu: On loop\n    2  \"Counter equals %0\"  menu: Counter > Counter equals\n"
       "  `kestrel-host editor kestrel-handwritten-test-plugin.mfx` shows each with its parameters"},
      {"unregistered-expression.json", ":8: events[0].actions[0].parameters[0].expression: ",
       "registers no expression 7; its expressions are\n    0  \"Counter(\"   menu: Counter\n"},
      {"unknown-action-name.json", ":7: events[0].actions[0].action: ",
       "has no action named \"Draw rectangle\" by display string or menu text; its actions are\n"},
      {"bad-action-name.json", ":7: events[0].actions[0].action: ",
       "expected the action's number, or its display string or menu text, got the number 2.5"},
      {"parameter-count.json", ":7: events[0].actions[0].parameters: ", "takes 1 parameter (number), got 2"},
      {"condition-parameter-count.json",
       ":6: events[0].trigger: ", "kestrel-handwritten-test-plugin.mfx) takes 1 parameter (number), got 0"},
      {"object-for-number.json", ":7: events[0].actions[0].parameters[0]: ",
       "takes a number; expected a number or {\"object\": name, \"expression\": number}, got the object 'A'"},
      {"expression-for-text.json",
       ":8: events[0].actions[0].parameters[3]: ", "takes a text; expected a text, got an expression call"},
      {"text-for-number.json", ":8: events[0].actions[0].parameters[0]: ",
       "takes a number; expected a number or {\"object\": name, \"expression\": number}, got the text \"ten\""},
      {"number-for-text.json",
       ":8: events[0].actions[0].parameters[3]: ", "takes a text; expected a text, got the number 5"},
      {"number-for-object.json",
       ":7: events[0].actions[0].parameters[4]: ", "takes an object; expected {\"object\": name}, got the number 2"},
      {"unknown-object-parameter.json", ":8: events[0].actions[0].parameters[4]: ", "no object named 'Ghost'"},
      {"nested-expression-parameter.json",
       ":9: events[0].actions[0].parameters[0].parameters[0]: ", "parameter 0 of expression 2 of 'A'"},
  };
  return faults;
}

}  // namespace kestrel::simhost::testing
