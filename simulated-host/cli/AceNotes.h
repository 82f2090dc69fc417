// What a plug-in's conditions, actions and expressions do, in the words the
// reference page gives them: one Markdown file per plug-in, written by hand
// beside its resources (resources/description.md). The file's form:
//
//   Notes on the object, before the first heading: Markdown, written
//   after the object's identity on the page.
//
//   ## action 0
//   One or two sentences of what action 0 does.
//
// Headings are "## condition N", "## action N" or "## expression N"; the lines
// under one make one table cell. Lines between "<!-- developers -->" and
// "<!-- /developers -->" speak to those who build on the plug-ins (the
// simulated host, the dependency layer): the authors' edition of the page
// leaves them out.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "PluginDescription.h"

namespace kestrel::simhost::cli {

struct AceNotes {
  std::string overview;
  std::map<std::pair<AceKind, int>, std::string> aces;

  // The text of one ACE, or "" when there is none.
  const std::string& of(AceKind kind, int number) const;
};

// Throws HostError, "FILE:LINE: ...", for a heading of no known form or a
// number given twice.
AceNotes readAceNotes(const std::string& path, bool forAuthors = false);

// Throws HostError naming the file when a registered ACE has no text or a
// text names no registered ACE: the page must say what every one does.
void checkAceNotes(const AceNotes& notes, const PluginDescription& plugin, const std::string& path);

}  // namespace kestrel::simhost::cli
