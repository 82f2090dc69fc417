/*
 * Collects what a plug-in tells the editor into one PluginDescription, and turns parts of such a
 * description into text. describePlugin does the collecting: it walks the three kinds, builds each
 * routine's entry, then adds the menu paths and the flattened menu. The order matters, since the
 * shown text needs the titles and the object's name, and the menu paths need the finished list of
 * routines. The text functions at the end work only on the values passed to them and don't call
 * the plug-in.
 */
#include "PluginDescription.h"

#include <cstdio>

#include "simhost/AceNames.h"
#include "simhost/Editor.h"

namespace kestrel::simhost::cli {
namespace {

// The menu depth first, each item with the ACE it chooses.
void flatten(Plugin& plugin, AceKind kind, const std::vector<MenuEntry>& entries, int depth, KindDescription& into) {
  for (const MenuEntry& entry : entries) {
    MenuLine line;
    line.depth = depth;
    line.text = entry.text;
    line.separator = entry.separator;
    // An item flagged MF_POPUP counts as a submenu even when it has no children.
    line.submenu = !entry.children.empty() || (entry.state & MF_POPUP);
    line.id = entry.id;
    line.state = entry.state;
    // Separators and submenus choose nothing, so the plug-in isn't asked and the code stays -1.
    if (!line.separator && !line.submenu) line.code = plugin.codeFromMenu(kind, int32_t(entry.id));
    into.menu.push_back(line);
    if (line.submenu) flatten(plugin, kind, entry.children, depth + 1, into);
  }
}

// %0, %1, ... become <title>; a condition's %o is the object, which the
// editor names by its object name.
std::string withTitles(const std::string& display, const std::vector<std::string>& titles,
                       const std::string& objectName) {
  std::string text;
  for (size_t i = 0; i < display.size(); ++i) {
    const char next = i + 1 < display.size() ? display[i + 1] : '\0';
    // Only one digit is read, so "%12" is title 1 followed by a "2". A number with no title, or a
    // lone "%" at the end, is copied unchanged. With the titles Colour and X, "Draw %0 at %1"
    // becomes "Draw <Colour> at <X>".
    if (display[i] == '%' && next >= '0' && next <= '9' && size_t(next - '0') < titles.size()) {
      text += "<" + titles[size_t(next - '0')] + ">";
      ++i;
    } else if (display[i] == '%' && next == 'o') {
      text += objectName;
      ++i;
    } else {
      text += display[i];
    }
  }
  return text;
}

// The expression editor writes an expression as its string, the object's
// name in quotes, its parameters, and the closing parenthesis.
std::string expressionAsWritten(const AceDescription& ace, const std::string& objectName) {
  // The display string has to bring the opening parenthesis itself: "GetX(" with the object Obj
  // and the title Index gives GetX( "Obj", <Index> ).
  std::string text = ace.display + " \"" + objectName + "\"";
  for (const std::string& title : ace.titles) text += ", <" + title + ">";
  return text + " )";
}

}  // namespace

PluginDescription describePlugin(Plugin& plugin, const kestrel::EditObject& edit) {
  PluginDescription description;
  description.file = plugin.fileName();
  description.texts = plugin.objectTexts(edit);
  description.identifier = plugin.infos().identifier;
  description.version = plugin.infos().version;
  description.recordSize = plugin.recordSize(edit);
  for (size_t k = 0; k < 3; ++k) {
    const AceKind kind = kAllAceKinds[k];
    KindDescription& into = description.kinds[k];
    into.kind = kind;
    // Numbers run from 0 without gaps, so a routine's number is also its index in `aces`; the menu
    // paths below rely on that.
    for (int number = 0; number < plugin.routineCount(kind); ++number) {
      AceDescription ace;
      ace.number = number;
      ace.entry = plugin.aceEntry(kind, number);
      ace.display = plugin.displayString(kind, number);
      // Without an entry the parameter count is unknown, so `titles` stays empty and %0, %1 remain
      // visible in the shown text.
      if (ace.entry) {
        for (size_t i = 0; i < ace.entry->types.size(); ++i) {
          ace.titles.push_back(plugin.parameterTitle(kind, number, int(i)));
        }
      }
      if (kind == AceKind::Expression) ace.expressionTitle = plugin.expressionTitle(number);
      ace.shown = kind == AceKind::Expression ? expressionAsWritten(ace, description.texts.name)
                                              : withTitles(ace.display, ace.titles, description.texts.name);
      into.aces.push_back(std::move(ace));
    }
    for (const AceName& name : aceNames(plugin, kind)) {
      // A routine that several menu items choose gets one path for each of them.
      for (const MenuPlace& place : name.places) into.aces[size_t(name.number)].menuPaths.push_back(place.path);
    }
    flatten(plugin, kind, plugin.menu(kind), 0, into);
  }
  return description;
}

Image editorPicture(Plugin& plugin, kestrel::EditObject& edit) {
  // A width or height of zero or less is raised to 1, so the editor gets an area of at least one
  // pixel.
  Editor editor(plugin, edit.width > 0 ? edit.width : 1, edit.height > 0 ? edit.height : 1);
  const RECT rect = editor.objectRect(edit, 0, 0);
  return editor.display(edit, rect);
}

// Reads the highest byte first. A byte outside printable ASCII shows as "?", and the hex form
// keeps the exact value: 0x41420043 gives 'AB?C' (0x41420043).
std::string identifierText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", code);
  return "'" + text + "' (" + hex + ")";
}

std::string kindPlural(AceKind kind) { return std::string(aceKindName(kind)) + "s"; }

std::string infoEntryText(const AceEntry& entry) {
  std::string text = "menu " + std::to_string(entry.menuId) + ", string " + std::to_string(entry.stringId) + ", code " +
                     std::to_string(entry.code) + ", flags " + std::to_string(entry.flags) + ", " +
                     std::to_string(entry.types.size()) + (entry.types.size() == 1 ? " parameter" : " parameters");
  if (entry.types.empty()) return text;
  text += ": types";
  for (int16_t type : entry.types) text += " " + std::to_string(type);
  text += ", titles";
  for (int16_t title : entry.titleIds) text += " " + std::to_string(title);
  return text;
}

// Without parameters only the first group is written, as in "25000 25000 0 0 0".
std::string infoEntryWords(const AceEntry& entry) {
  std::string text = std::to_string(entry.menuId) + " " + std::to_string(entry.stringId) + " " +
                     std::to_string(entry.code) + " " + std::to_string(entry.flags) + " " +
                     std::to_string(entry.types.size());
  if (entry.types.empty()) return text;
  text += " ·";
  for (int16_t type : entry.types) text += " " + std::to_string(type);
  text += " ·";
  for (int16_t title : entry.titleIds) text += " " + std::to_string(title);
  return text;
}

// describePlugin adds one title per type and none without an entry, so `entry` is set whenever the
// loop runs and both lists match by index.
std::string parameterText(const AceDescription& ace) {
  std::string text;
  for (size_t i = 0; i < ace.titles.size(); ++i) {
    text += (i ? ", \"" : "\"") + ace.titles[i] + "\" " + parameterTypeName(ace.entry->types[i]);
  }
  return text;
}

// Each word brings its own leading space, so the result can be appended directly to a menu line;
// flags add up, as in " greyed checked".
std::string stateText(uint32_t state) {
  std::string text;
  if (state & MF_GRAYED) text += " greyed";
  if (state & MF_DISABLED) text += " disabled";
  if (state & MF_CHECKED) text += " checked";
  return text;
}

}  // namespace kestrel::simhost::cli
