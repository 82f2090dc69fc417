/*
 * Reads a hand-written Markdown file into a map from kind and number to text, then holds that map
 * against what the plug-in registers. Reading is one pass over the lines, in which a heading opens
 * an entry and the lines after it are added to that entry. The check runs both ways, from the
 * plug-in to the texts and back, and relies on the lookup giving an empty string for a missing
 * entry. The first fault found ends either step with a HostError that starts with the path.
 */
#include "AceNotes.h"

#include <fstream>
#include <sstream>

#include "simhost/HostError.h"

namespace kestrel::simhost::cli {
namespace {

// Leaves `kind` as it was when no name matches.
bool kindNamed(const std::string& name, AceKind& kind) {
  for (AceKind candidate : kAllAceKinds) {
    if (name == aceKindName(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

// "## action 12": a kind's name and a number below a million, nothing else.
bool parseHeading(const std::string& line, AceKind& kind, int& number) {
  // The caller has made sure that the line starts with "## ", so three characters can be skipped.
  std::istringstream words(line.substr(3));
  std::string name, digits, rest;
  // Reading a third word must fail: "## action 12 old" is refused.
  if (!(words >> name >> digits) || (words >> rest) || !kindNamed(name, kind)) return false;
  // Six digits at most keep std::stoi within int. A sign is no digit, so "-1" is refused, while
  // "007" counts as 7.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  number = std::stoi(digits);
  return true;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

const std::string& AceNotes::of(AceKind kind, int number) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  const auto found = aces.find({kind, number});
  return found != aces.end() ? found->second : none;
}

AceNotes readAceNotes(const std::string& path, bool forAuthors) {
  std::ifstream file(path);
  if (!file) throw HostError(path + ": cannot read the descriptions");
  AceNotes notes;
  // Points at the text of the latest heading, null before the first. A std::map does not move its
  // elements on insertion, so the pointer stays good as entries are added.
  std::string* current = nullptr;
  int lineNumber = 0;
  bool forDevelopers = false;
  for (std::string line; std::getline(file, line);) {
    ++lineNumber;
    // The marker lines themselves go into neither edition.
    if (trimmed(line) == "<!-- developers -->" || trimmed(line) == "<!-- /developers -->") {
      forDevelopers = trimmed(line) == "<!-- developers -->";
      continue;
    }
    // Comes before the heading test, so in the authors' edition a heading between the markers
    // opens no entry. The line was counted above, which keeps the numbers in later messages right.
    if (forDevelopers && forAuthors) continue;
    if (line.rfind("## ", 0) == 0) {
      AceKind kind = AceKind::Action;
      int number = 0;
      if (!parseHeading(line, kind, number)) {
        throw HostError(path + ":" + std::to_string(lineNumber) + ": expected \"## condition N\", \"## action N\" or " +
                        "\"## expression N\", got \"" + line + "\"");
      }
      // emplace leaves an existing entry alone and says so in `second`, which is how a repeated
      // heading is noticed.
      const auto inserted = notes.aces.emplace(std::pair{kind, number}, std::string());
      if (!inserted.second) {
        throw HostError(path + ":" + std::to_string(lineNumber) + ": " + aceKindName(kind) + " " +
                        std::to_string(number) + " is described already");
      }
      current = &inserted.first->second;
    } else if (current == nullptr) {
      // The notes keep their line breaks, since they are Markdown; the lines under a heading are
      // trimmed and joined with single spaces.
      notes.overview += line + "\n";
    } else if (!trimmed(line).empty()) {
      *current += (current->empty() ? "" : " ") + trimmed(line);
    }
  }
  notes.overview = trimmed(notes.overview);
  return notes;
}

void checkAceNotes(const AceNotes& notes, const PluginDescription& plugin, const std::string& path) {
  for (const KindDescription& kind : plugin.kinds) {
    for (const AceDescription& ace : kind.aces) {
      // A heading with no text under it fails here just like a missing one.
      if (notes.of(kind.kind, ace.number).empty()) {
        throw HostError(path + ": no description of " + aceKindName(kind.kind) + " " + std::to_string(ace.number) +
                        " (\"" + ace.display + "\")");
      }
    }
  }
  // The way back goes by count: with 3 actions registered, "action 2" passes and "action 3" is
  // refused.
  for (const auto& [key, text] : notes.aces) {
    bool registered = false;
    for (const KindDescription& kind : plugin.kinds) {
      registered = registered || (kind.kind == key.first && key.second >= 0 && size_t(key.second) < kind.aces.size());
    }
    if (!registered) {
      throw HostError(path + ": " + aceKindName(key.first) + " " + std::to_string(key.second) +
                      " is described, but the plug-in registers no such one");
    }
  }
}

}  // namespace kestrel::simhost::cli
