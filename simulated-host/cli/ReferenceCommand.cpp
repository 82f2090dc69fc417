// kestrel-host reference: one Markdown page of what the editor shows of each
// plug-in given, with each object's editor picture beside it. The page
// depends only on the plug-ins (no paths, no dates), so a fresh one can be
// compared with the one kept in the repository.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "AceNotes.h"
#include "Commands.h"
#include "PluginDescription.h"
#include "PluginFiles.h"
#include "simhost/HostError.h"

namespace kestrel::simhost::cli {
namespace {

namespace fs = std::filesystem;

// The developers' edition. It ends with an empty line because reference() writes the list of
// contents straight after it.
constexpr const char* kIntroduction =
    "# Editor reference\n"
    "\n"
    "What the MMF 2 editor shows of each Kestrel object: its picture and texts, and for its conditions,\n"
    "actions and expressions the menu an author opens on the object and every one of them by number.\n"
    "Frame files (`examples/`, played by `kestrel-host play`) call them by these numbers.\n"
    "\n"
    "This page is generated from the built plug-ins by `scripts/reference.sh` (`kestrel-host reference`);\n"
    "the test `ReferenceTest.ThePageMatchesThePlugins` fails when it no longer matches them. The same view\n"
    "of one plug-in, as text: `kestrel-host editor PLUGIN.mfx`. What each object and each of its\n"
    "conditions, actions and expressions does is written by hand in each plug-in's\n"
    "`resources/description.md`, which the page must cover whole.\n"
    "\n"
    "How to read the tables: in *as the event editor shows it*, `<Title>` stands for a parameter, named by\n"
    "its title; a condition's `%o` and an expression's first argument are the object, shown by its name.\n"
    "*Menu* is where the item that chooses it sits in the menu. The *info entry* is what the plug-in's\n"
    "`Get*Infos` export hands the editor, in three groups: menu id, string id, code, flags and parameter\n"
    "count; the parameter types (1 object, 22 number, 24 colour, 45 text); the parameters' title ids.\n"
    "\n";

// The authors' edition: what the bundle ships, without what only those who
// build on the plug-ins need (how the page is made, the info entries, the
// records' sizes, passages of the descriptions marked for developers).
constexpr const char* kAuthorsIntroduction =
    "# Kestrel for MMF 2: reference\n"
    "\n"
    "What each Kestrel object offers in MMF 2: its picture in the frame editor, what it does, and its\n"
    "conditions, actions and expressions as the event editor shows them, with the menu item that\n"
    "chooses each one. Conditions, actions and expressions are numbered from 0 in the order the\n"
    "object lists them.\n"
    "\n"
    "How to read the tables: in *as the event editor shows it*, `<Title>` stands for a parameter, named by\n"
    "its title; a condition's `%o` and an expression's first argument are the object, shown by its name.\n"
    "*Menu* is where the item that chooses it sits in the object's menu.\n"
    "\n";

// Text for a table cell or a list item: nothing in it starts Markdown or HTML.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        // An entity, so that a title such as <Title> is shown as text and not taken for an HTML
        // tag.
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '|':
      case '*':
      case '_':
      case '`':
      case '[':
      case ']':
      case '\\':
        // Markdown drops the backslash again when it shows the text: a_b is written a\_b and reads
        // a_b.
        out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

// In a code span, only a backtick and a table's bar need care.
std::string code(const std::string& text) {
  std::string out;
  // Markdown tables are split at their bars before code spans are looked at, so a|b has to be
  // written a\|b even here.
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return "`" + out + "`";
}

// Hand-written Markdown in a table cell: only a bar would end the cell.
std::string cell(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A bar that already has its backslash is left alone: a|b becomes a\|b, while a\|b stays as it
    // is.
    if (text[i] == '|' && (i == 0 || text[i - 1] != '\\')) out += '\\';
    out += text[i];
  }
  return out;
}

// The anchor a heading gets on common Markdown hosts.
std::string anchor(const std::string& heading) {
  // Only ASCII letters, digits, hyphens, underscores and spaces leave a trace; the rest is
  // dropped. "Draw Text 2.0" gives "draw-text-20".
  std::string slug;
  for (char c : heading) {
    if (c >= 'A' && c <= 'Z') {
      slug += char(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      slug += c;
    } else if (c == ' ') {
      slug += '-';
    }
  }
  return slug;
}

// The word must start with a lower-case ASCII letter, since the first character is shifted without
// a test: 'c' - 'a' + 'A' is 'C'. An empty word comes back empty.
std::string capitalised(std::string word) {
  if (!word.empty()) word[0] = char(word[0] - 'a' + 'A');
  return word;
}

// Draws the menu as a fenced block, where texts need no escaping, in two passes: the first
// measures the widest line, the second pads each item so that what it chooses stands in one column
// at every depth.
void writeMenu(std::ostream& out, const KindDescription& kind) {
  size_t width = 0;
  // The indent of two per level counts too: a text of 4 characters at depth 1 and one of 5 at
  // depth 0 give 6.
  for (const MenuLine& line : kind.menu) width = std::max(width, 2 * size_t(line.depth) + line.text.size());
  out << "```\n";
  for (const MenuLine& line : kind.menu) {
    const std::string indent(size_t(2 * line.depth), ' ');
    if (line.separator) {
      out << indent << "----\n";
    } else if (line.submenu) {
      out << indent << line.text << " >" << stateText(line.state) << "\n";
    } else {
      // Each item is filled up to column width + 2. With a width of 6, a text of 4 at depth 1 gets
      // 6 + 2 - 2 - 4 = 2 spaces. The unsigned sum cannot fall below 2, because width was taken
      // over these same lines.
      out << indent << line.text << std::string(width + 2 - 2 * size_t(line.depth) - line.text.size(), ' ')
          << (line.code < 0 ? std::string("(chooses nothing)")
                            : std::string(aceKindName(kind.kind)) + " " + std::to_string(line.code))
          << stateText(line.state) << "\n";
    }
  }
  out << "```\n\n";
}

// Writes the heading, the menu and the table of one kind. notes may be null, which leaves out the
// column that tells what each one does.
void writeKind(std::ostream& out, const KindDescription& kind, const AceNotes* notes, bool forAuthors) {
  out << "### " << capitalised(kindPlural(kind.kind)) << "\n\n";
  if (kind.aces.empty()) {
    out << (kind.menu.empty() ? "None.\n\n" : "None registered; the menu has items that choose nothing.\n\n");
  }
  if (!kind.menu.empty()) writeMenu(out, kind);
  // A kind with menu items but no routines has had its menu drawn by now; only the table is left
  // out.
  if (kind.aces.empty()) return;
  // The header, the rule below it and the rows further down each test notes and forAuthors for
  // themselves. A column added or moved in one place has to change in all three, or the table
  // falls apart.
  out << "| # | as the event editor shows it |" << (notes ? " what it does |" : "") << " parameters | menu |"
      << (forAuthors ? "" : " info entry |") << "\n"
      << "|---|---|" << (notes ? "---|" : "") << "---|---|" << (forAuthors ? "" : "---|") << "\n";
  for (const AceDescription& ace : kind.aces) {
    std::string parameters;
    std::string menu;
    std::string info = "(none)";
    // Without an info entry the row is still written, with "none" for its parameters and "(none)"
    // for the entry.
    if (ace.entry) {
      // Titles and types are matched by index, so types must be at least as long as titles.
      for (size_t i = 0; i < ace.titles.size(); ++i) {
        parameters += (i ? "<br>" : "") + std::to_string(i) + " " + escaped(ace.titles[i]) + " (" +
                      parameterTypeName(ace.entry->types[i]) + ")";
      }
      info = code(infoEntryWords(*ace.entry));
    }
    // Several menu items may choose the same routine. Their paths share one cell, parted by <br>
    // because a table row has to stay on one line.
    for (const std::string& path : ace.menuPaths) menu += (menu.empty() ? "" : "<br>") + escaped(path);
    out << "| " << ace.number << " | " << code(ace.shown) << " | ";
    // The description is Markdown already: escaped() would show its marks literally, so only the
    // bars are guarded.
    if (notes) out << cell(notes->of(kind.kind, ace.number)) << " | ";
    out << (parameters.empty() ? "none" : parameters) << " | " << (menu.empty() ? "not in the menu" : menu) << " |"
        << (forAuthors ? "" : " " + info + " |") << "\n";
  }
  out << "\n";
}

// Writes one plug-in's section. Its heading is the name that reference() turns into the link in
// the contents, so the two must stay the same text.
void writePlugin(std::ostream& out, const PluginDescription& plugin, const std::string& picture, const AceNotes* notes,
                 bool forAuthors) {
  const ObjectTexts& texts = plugin.texts;
  // The file is given by its name alone, because its folder would make the page differ between
  // machines.
  out << "## " << escaped(texts.name) << "\n\n"
      << "![" << escaped(texts.name) << " as the frame editor shows a new object](" << picture << ")\n\n"
      << escaped(texts.description) << "\n\n"
      << "- file: `" << fs::path(plugin.file).filename().string() << "`\n";
  if (!forAuthors) {
    out << "- identifier: " << escaped(identifierText(plugin.identifier)) << ", version " << plugin.version << "\n"
        << "- run-time record: " << plugin.recordSize << " bytes\n";
  }
  out << "- author: " << escaped(texts.author) << "\n"
      << "- copyright: " << escaped(texts.copyright) << "\n"
      << "- web address: " << escaped(texts.webAddress) << "\n\n";
  // Goes out unescaped, so that the Markdown in it takes effect.
  if (notes && !notes->overview.empty()) out << notes->overview << "\n\n";
  for (const KindDescription& kind : plugin.kinds) writeKind(out, kind, notes, forAuthors);
}

// Filled by CLI11 while it parses the command line, and read when the command runs.
struct ReferenceOptions {
  std::string directory;
  // Their order is the order of the sections on the page.
  std::vector<std::string> plugins;
  std::vector<std::string> descriptions;  // one per plug-in, in the same order, or none
  std::string pluginFolder;
  bool forAuthors = false;
};

// Collects the page in memory and opens its file only after the last plug-in is done, so a fault
// in one of them leaves an earlier page untouched. Pictures are written along the way, and those
// saved before the fault stay.
int reference(const ReferenceOptions& options) {
  std::error_code error;
  // A folder that is there already is no error.
  fs::create_directories(options.directory, error);
  if (error) throw HostError(options.directory + ": cannot create the output directory (" + error.message() + ")");

  // Both are filled in one pass over the plug-ins, though the whole list of contents stands before
  // the first section.
  std::ostringstream contents;
  std::ostringstream sections;
  // Descriptions are paired with plug-ins by position, so the counts are compared before anything
  // is loaded: 3 plug-ins with 2 descriptions stop here, 3 with none go on without notes.
  if (!options.descriptions.empty() && options.descriptions.size() != options.plugins.size()) {
    throw HostError("give one description for each plug-in, in the same order (" +
                    std::to_string(options.plugins.size()) + " plug-ins, " +
                    std::to_string(options.descriptions.size()) + " descriptions)");
  }
  for (size_t index = 0; index < options.plugins.size(); ++index) {
    const std::unique_ptr<Plugin> plugin = Plugin::load(pluginFile(options.plugins[index], options.pluginFolder));
    // Declared after plugin, so it is destroyed before the plug-in that made it. The texts and the
    // picture both come from this one object.
    kestrel::EditObject edit = plugin->createEdit();
    const PluginDescription description = describePlugin(*plugin, edit);
    const std::string stem = fs::path(plugin->fileName()).stem().string();
    std::optional<AceNotes> notes;
    if (!options.descriptions.empty()) {
      const std::string& notesFile = options.descriptions[index];
      notes = readAceNotes(notesFile, options.forAuthors);
      // Comes before the section is written, because writeKind() asks the notes for each routine
      // the plug-in lists.
      checkAceNotes(*notes, description, notesFile);
    }
    // The link is the bare name, as the picture lies beside the page: Faces.mfx gives Faces.png.
    const std::string picture = stem + ".png";
    savePng(editorPicture(*plugin, edit), (fs::path(options.directory) / picture).string());
    contents << "- [" << escaped(description.texts.name) << "](#" << anchor(description.texts.name) << ") (`"
             << fs::path(plugin->fileName()).filename().string() << "`)\n";
    writePlugin(sections, description, picture, notes ? &*notes : nullptr, options.forAuthors);
  }

  // The editions have different names, so both fit in one folder.
  const std::string page =
      (fs::path(options.directory) / (options.forAuthors ? "authors-reference.md" : "reference.md")).string();
  // Binary keeps Windows from turning \n into \r\n, which would make equal pages differ byte for
  // byte.
  std::ofstream file(page, std::ios::binary);
  file << (options.forAuthors ? kAuthorsIntroduction : kIntroduction) << contents.str() << "\n" << sections.str();
  // Closed before the test, since buffered text may fail only when it is written out. The test
  // also catches a file that could not be opened.
  file.close();
  if (!file) throw HostError(page + ": cannot write the page");
  std::cout << "kestrel-host: wrote " << page << " and " << options.plugins.size()
            << (options.plugins.size() == 1 ? " editor picture" : " editor pictures") << " beside it\n";
  return kExitDone;
}

}  // namespace

// Only declares the command. The work waits in the returned function, which main() calls after the
// parse.
Command addReferenceCommand(CLI::App& program) {
  // CLI11 keeps references to these fields and fills them after this function has returned. The
  // lambda's copy of the pointer keeps them alive until then.
  auto options = std::make_shared<ReferenceOptions>();
  CLI::App& command =
      *program.add_subcommand("reference", "Writes what 'editor' shows of the plug-ins as one Markdown page.");
  command.footer(
      "The page is DIR/reference.md (DIR/authors-reference.md for authors), with each object's editor picture "
      "beside it as DIR/PLUGIN.png. It holds "
      "nothing of the machine (no paths, no dates), so a page made again from the same plug-ins is the same.");
  command.add_option("DIR", options->directory, "the folder the page and the pictures go to")->required();
  command
      .add_option("PLUGIN", options->plugins,
                  "the plug-ins, in the order of the page: file names in the "
                  "plug-in folder, or paths")
      ->required();
  command
      .add_option("--description", options->descriptions,
                  "puts what each object and each of its conditions, actions and expressions does into the "
                  "page, from FILE; once for each plug-in, in their order, and each ACE must be described")
      ->type_name("FILE");
  command.add_flag("--for-authors", options->forAuthors,
                   "writes the edition for authors: no info entries, record sizes or passages of the "
                   "descriptions marked for developers");
  addPluginsOption(command, options->pluginFolder);
  return [options] { return reference(*options); };
}

}  // namespace kestrel::simhost::cli
