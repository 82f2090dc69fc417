// A plug-in as the editor presents it to an author, gathered once from its
// exports: identity, and for conditions, actions and expressions the menu
// tree and each ACE's display string, parameters and info entry. The editor
// command prints it as text, the reference command as Markdown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simhost/Ace.h"
#include "simhost/Image.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost::cli {

// One line of a menu, depth first.
struct MenuLine {
  int depth = 0;
  std::string text;
  bool separator = false;
  bool submenu = false;
  uint32_t id = 0;
  int32_t code = -1;   // the ACE the item chooses; -1 for none
  uint32_t state = 0;  // MF_* flags
};

struct AceDescription {
  int number = 0;
  std::optional<AceEntry> entry;       // nullopt when the plug-in gives none
  std::string display;                 // the display string as the plug-in gives it
  std::vector<std::string> titles;     // of the parameters, in order
  std::string expressionTitle;         // expressions only
  std::string shown;                   // as the event editor shows it: titles in, object named
  std::vector<std::string> menuPaths;  // "Drawing > Draw rectangle" for each menu item that chooses it
};

struct KindDescription {
  AceKind kind = AceKind::Action;
  std::vector<MenuLine> menu;
  std::vector<AceDescription> aces;  // every registered number, in order
};

struct PluginDescription {
  std::string file;  // as loaded
  ObjectTexts texts;
  uint32_t identifier = 0;
  int32_t version = 0;
  int32_t recordSize = 0;
  std::array<KindDescription, 3> kinds;  // conditions, actions, expressions
};

PluginDescription describePlugin(Plugin& plugin, const kestrel::EditObject& edit);

// The editor's picture of a freshly placed object.
Image editorPicture(Plugin& plugin, kestrel::EditObject& edit);

// "'KSTI' (0x4B535449)"
std::string identifierText(uint32_t identifier);
// "conditions", "actions", "expressions"
std::string kindPlural(AceKind kind);
// "menu 25000, string 25000, code 0, flags 0, 2 parameters: types 22 24, titles 25001 25002"
std::string infoEntryText(const AceEntry& entry);
// The entry's words in three groups: "25000 25000 0 0 2 · 22 24 · 25001 25002"
std::string infoEntryWords(const AceEntry& entry);
// "\"X pos\" number, \"Stroke color\" colour"
std::string parameterText(const AceDescription& ace);
// " greyed", " disabled", " checked", or nothing.
std::string stateText(uint32_t state);

}  // namespace kestrel::simhost::cli
