// docs/reference.md, its edition for authors and their pictures as
// scripts/reference.sh makes them from the plug-ins just built: the pages
// text by text, the pictures by pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives no lines, just as an empty one does, so a page missing on one
// side shows up in firstDifference as "(end of page)".
std::vector<std::string> lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> result;
  for (std::string line; std::getline(file, line);) result.push_back(line);
  return result;
}

// Bare file names rather than paths, so that the sets of two directories can be compared; the
// order in which the iterator yields entries does not matter.
std::set<std::string> pictures(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
  }
  return names;
}

// The first line that differs, for a message a person can act on.
std::string firstDifference(const std::vector<std::string>& fresh, const std::vector<std::string>& kept,
                            const std::string& page) {
  for (size_t i = 0; i < std::max(fresh.size(), kept.size()); ++i) {
    const std::string now = i < fresh.size() ? fresh[i] : "(end of page)";
    const std::string before = i < kept.size() ? kept[i] : "(end of page)";
    if (now != before) {
      return "line " + std::to_string(i + 1) + "\n  the plug-ins give: " + now + "\n  docs/" + page + ":  " + before;
    }
  }
  return "";
}

TEST(ReferenceTest, ThePagesMatchThePlugins) {
  ScratchFolder scratch;
  const std::string fresh = scratch.path("fresh");
  const std::string docs = std::string(KESTREL_SOURCE_DIR) + "/docs";
  const ProgramRun made =
      runProgram(scratch, "KESTREL_BUILD_DIR=" + shellQuoted(KESTREL_BUILD_DIR) + " bash " +
                              shellQuoted(std::string(KESTREL_SOURCE_DIR) + "/scripts/reference.sh") + " " +
                              shellQuoted(fresh));
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string advice = "\nrun scripts/reference.sh and commit docs/ if the change is meant";

  for (const std::string page : {"reference.md", "authors-reference.md"}) {
    EXPECT_EQ(firstDifference(lines(fresh + "/" + page), lines(docs + "/" + page), page), "") << advice;
  }
  const std::set<std::string> freshPictures = pictures(fresh);
  EXPECT_EQ(freshPictures, pictures(docs)) << advice;
  for (const std::string& picture : freshPictures) {
    if (fs::exists(docs + "/" + picture)) {
      EXPECT_EQ(pictureDifference(fresh + "/" + picture, docs + "/" + picture), "") << advice;
    }
  }
}

// The numbers that start a file's lines after `before` and end with `after`,
// as the first cell of a table: "| 3 | ...".
std::set<int> numbersIn(const std::string& path, const std::string& before, const std::string& after) {
  std::set<int> numbers;
  for (const std::string& line : lines(path)) {
    const size_t start = line.rfind(before, 0) == 0 ? before.size() : std::string::npos;
    if (start == std::string::npos) continue;
    size_t end = start;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end > start && line.compare(end, after.size(), after) == 0) numbers.insert(std::stoi(line.substr(start)));
  }
  return numbers;
}

// The error table authors read lists exactly the codes the plug-ins report.
TEST(ReferenceTest, TheErrorTableListsEveryErrorCode) {
  const std::string source = KESTREL_SOURCE_DIR;
  std::set<int> codes;
  for (const std::string& line : lines(source + "/framework/include/kestrel/Errors.h")) {
    const size_t equals = line.find(" = ");
    if (line.rfind("  kError", 0) == 0 && equals != std::string::npos) codes.insert(std::stoi(line.substr(equals + 3)));
  }
  const std::set<int> listed = numbersIn(source + "/main/resources/description.md", "| ", " |");
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(listed, codes) << "the error table of main/resources/description.md against ErrorCode";
}

// What the bundle gives authors says nothing of how the plug-ins are built
// and tested.
TEST(ReferenceTest, TheAuthorsEditionSpeaksToAuthors) {
  std::ifstream file(std::string(KESTREL_SOURCE_DIR) + "/docs/authors-reference.md");
  std::stringstream page;
  page << file.rdbuf();
  ASSERT_FALSE(page.str().empty());
  for (const char* word : {"kestrel-host", "frame file", "Frame file", "scripts/", "Test.", "info entry", "cv-legacy",
                           "run-time record", "<!--"}) {
    EXPECT_EQ(page.str().find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace kestrel::testing
