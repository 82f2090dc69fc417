// kestrel-host editor: a plug-in as the editor shows it to an author.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "Commands.h"
#include "PluginDescription.h"
#include "PluginFiles.h"

namespace kestrel::simhost::cli {
namespace {

// The first letter must be lower-case ASCII: the shift would turn any other character into an
// unrelated one.
std::string capitalised(std::string word) {
  if (!word.empty()) word[0] = char(word[0] - 'a' + 'A');
  return word;
}

// The menu as a right click on the object opens it, each item with the ACE
// it chooses in a column of its own.
void printMenu(std::ostream& out, const KindDescription& kind) {
  // The widest line, its nesting included, sets where the second column starts. Separators and
  // submenus are measured too, though they print nothing there.
  size_t width = 0;
  for (const MenuLine& line : kind.menu) width = std::max(width, 2 * size_t(line.depth) + line.text.size());
  for (const MenuLine& line : kind.menu) {
    const std::string indent(size_t(4 + 2 * line.depth), ' ');
    if (line.separator) {
      out << indent << "----\n";
    } else if (line.submenu) {
      out << indent << line.text << " >" << stateText(line.state) << "\n";
    } else {
      const std::string chosen = line.code < 0 ? std::string("chooses nothing")
                                               : std::string(aceKindName(kind.kind)) + " " + std::to_string(line.code);
      // Pads to the shared column. With width 10, a text of 4 letters at depth 1 gets 10 + 2 - 2 -
      // 4 = 6 spaces, and after its indent of 6 the column starts at 16, as for every other depth.
      // The unsigned subtraction cannot wrap, since width is at least 2 * depth plus the text's
      // length.
      out << indent << line.text << std::string(width + 2 - 2 * size_t(line.depth) - line.text.size(), ' ') << chosen
          << "  (menu id " << line.id << ")" << stateText(line.state) << "\n";
    }
  }
}

void printKind(std::ostream& out, const KindDescription& kind) {
  out << "\n" << capitalised(kindPlural(kind.kind)) << ": ";
  // No entries and no menu gives "none" and ends here. A menu without entries gives "none
  // registered", and the menu is still printed.
  if (kind.aces.empty()) out << (kind.menu.empty() ? "none\n" : "none registered\n");
  if (kind.aces.empty() && kind.menu.empty()) return;
  if (!kind.aces.empty()) out << kind.aces.size() << "\n";
  if (!kind.menu.empty()) {
    out << "  menu:\n";
    printMenu(out, kind);
  }
  for (const AceDescription& ace : kind.aces) {
    const std::string number = std::to_string(ace.number);
    // Lines the details up under the text: for number 12 that is 2 + 2 + 2 = 6 columns.
    const std::string indent(2 + number.size() + 2, ' ');
    out << "  " << number << "  " << ace.shown << "\n";
    // Without an info entry the rest is skipped, so `*ace.entry` below is read only when there is
    // one.
    if (!ace.entry) {
      out << indent << "no info entry\n";
      continue;
    }
    if (!ace.titles.empty()) out << indent << "parameters: " << parameterText(ace) << "\n";
    if (!ace.expressionTitle.empty()) out << indent << "title:      " << ace.expressionTitle << "\n";
    std::string menu;
    // One entry may be in the menu at several places; the paths are joined with "; ".
    for (const std::string& path : ace.menuPaths) menu += (menu.empty() ? "" : "; ") + path;
    out << indent << "menu:       " << (menu.empty() ? "not in the menu" : menu) << "\n";
    out << indent << "info entry: " << infoEntryText(*ace.entry) << "\n";
  }
}

struct EditorOptions {
  std::string plugin;
  std::string png;
  std::string plugins;
};

// The edit object is declared after the plug-in it came from, so it is destroyed first, while the
// plug-in is still loaded.
int editor(const EditorOptions& options) {
  const std::unique_ptr<Plugin> plugin = Plugin::load(pluginFile(options.plugin, options.plugins));
  kestrel::EditObject edit = plugin->createEdit();
  const PluginDescription description = describePlugin(*plugin, edit);

  // Collected before it is printed, so an exception while the page is put together leaves no half
  // page on standard output.
  std::ostringstream out;
  const ObjectTexts& texts = description.texts;
  out << description.file << ": " << texts.name << "\n"
      << "  " << texts.description << "\n"
      << "  author:      " << texts.author << "\n"
      << "  copyright:   " << texts.copyright << "\n"
      << "  web address: " << texts.webAddress << "\n"
      << "  identifier:  " << identifierText(description.identifier) << ", version " << description.version
      << ", run-time record " << description.recordSize << " bytes\n";
  for (const KindDescription& kind : description.kinds) printKind(out, kind);
  std::cout << out.str();

  if (!options.png.empty()) {
    // Comes after the text, so a picture that cannot be made or saved does not cost the author the
    // description.
    savePng(editorPicture(*plugin, edit), options.png);
    std::cout << "\neditor picture: " << options.png << "\n";
  }
  return kExitDone;
}

}  // namespace

Command addEditorCommand(CLI::App& program) {
  // CLI11 keeps references to these fields and fills them when the line is parsed, after this
  // function has returned. Only the returned command owns them, so the caller has to hold on to it
  // until parsing is over.
  auto options = std::make_shared<EditorOptions>();
  CLI::App& command = *program.add_subcommand("editor", "Shows a plug-in as the editor presents it to an author.");
  command.footer(
      "First the object's texts and identity, then for its conditions, actions and expressions the menu a right "
      "click on the object opens, each item with what it chooses, and every one of them by number: as the event "
      "editor shows it, its parameters, where the menu has it and its info entry.");
  command.add_option("PLUGIN", options->plugin, "the plug-in: a file name in the plug-in folder, or a path")
      ->required();
  command.add_option("--png", options->png, "writes the editor picture of a new object to FILE")->type_name("FILE");
  addPluginsOption(command, options->plugins);
  return [options] { return editor(*options); };
}

}  // namespace kestrel::simhost::cli
