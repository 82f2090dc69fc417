// kestrel-host editor: a plug-in as the editor shows it to an author.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "Arguments.h"
#include "Commands.h"
#include "kestrel-host/Editor.h"
#include "kestrel-host/Plugin.h"

namespace kestrel::host::cli {
namespace {

std::string fourCCText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", code);
  return "'" + text + "' (" + hex + ")";
}

std::string capitalised(std::string word) {
  if (!word.empty()) word[0] = char(word[0] - 'a' + 'A');
  return word;
}

std::string stateText(uint32_t state) {
  std::string text;
  if (state & MF_GRAYED) text += " greyed";
  if (state & MF_DISABLED) text += " disabled";
  if (state & MF_CHECKED) text += " checked";
  return text;
}

void printMenu(std::ostream& out, Plugin& plugin, AceKind kind, const std::vector<MenuEntry>& entries, int depth) {
  const std::string indent(size_t(2 + 2 * depth), ' ');
  for (const MenuEntry& entry : entries) {
    if (entry.separator) {
      out << indent << "----\n";
    } else if (!entry.children.empty() || (entry.state & MF_POPUP)) {
      out << indent << entry.text << " >" << stateText(entry.state) << "\n";
      printMenu(out, plugin, kind, entry.children, depth + 1);
    } else {
      const int32_t code = plugin.codeFromMenu(kind, int32_t(entry.id));
      out << indent << entry.text << "  [id " << entry.id << " -> "
          << (code < 0 ? std::string("nothing") : std::string(aceKindName(kind)) + " " + std::to_string(code)) << "]"
          << stateText(entry.state) << "\n";
    }
  }
}

// The display string with %0, %1, ... replaced by <parameter title>.
std::string withTitles(const std::string& display, const std::vector<std::string>& titles) {
  std::string text;
  for (size_t i = 0; i < display.size(); ++i) {
    const bool placeholder = display[i] == '%' && i + 1 < display.size() && display[i + 1] >= '0' &&
                             display[i + 1] <= '9' && size_t(display[i + 1] - '0') < titles.size();
    if (placeholder) {
      text += "<" + titles[size_t(display[++i] - '0')] + ">";
    } else {
      text += display[i];
    }
  }
  return text;
}

void printAces(std::ostream& out, Plugin& plugin, AceKind kind) {
  const int count = plugin.routineCount(kind);
  out << capitalised(aceKindName(kind)) << "s (" << count << ")\n";
  for (int number = 0; number < count; ++number) {
    const std::optional<AceEntry> entry = plugin.aceEntry(kind, number);
    if (!entry) {
      out << "  " << number << "  (no info entry)\n";
      continue;
    }
    std::vector<std::string> titles;
    for (size_t k = 0; k < entry->types.size(); ++k) titles.push_back(plugin.parameterTitle(kind, number, int(k)));
    out << "  " << number << "  " << withTitles(plugin.displayString(kind, number), titles) << "\n";
    if (kind == AceKind::Expression) out << "     title: " << plugin.expressionTitle(number) << "\n";
    if (!titles.empty()) {
      out << "     parameters:";
      for (size_t k = 0; k < titles.size(); ++k) {
        out << (k ? ", " : " ") << parameterTypeName(entry->types[k]) << " \"" << titles[k] << "\"";
      }
      out << "\n";
    }
    out << "     info entry:";
    for (int16_t word : entry->words) out << " " << word;
    out << "\n";
  }
}

}  // namespace

int editor(const std::vector<std::string>& words) {
  const Arguments arguments(words, {"--png"});
  const std::unique_ptr<Plugin> plugin = Plugin::load(arguments.single("plug-in file"));
  kestrel::EditObject edit = plugin->createEdit();
  const ObjectTexts texts = plugin->objectTexts(edit);

  std::ostringstream out;
  out << plugin->fileName() << "\n"
      << "  name:        " << texts.name << "\n"
      << "  author:      " << texts.author << "\n"
      << "  copyright:   " << texts.copyright << "\n"
      << "  description: " << texts.description << "\n"
      << "  web address: " << texts.webAddress << "\n"
      << "  identifier:  " << fourCCText(plugin->infos().identifier) << ", version " << plugin->infos().version
      << ", record " << plugin->recordSize(edit) << " bytes\n";
  for (AceKind kind : kAllAceKinds) {
    out << "\n" << capitalised(aceKindName(kind)) << " menu\n";
    printMenu(out, *plugin, kind, plugin->menu(kind), 0);
    out << "\n";
    printAces(out, *plugin, kind);
  }
  std::cout << out.str();

  if (arguments.has("--png")) {
    const std::string png = arguments.text("--png", "");
    Editor editor(*plugin, edit.width > 0 ? edit.width : 1, edit.height > 0 ? edit.height : 1);
    const RECT rect = editor.objectRect(edit, 0, 0);
    savePng(editor.display(edit, rect), png);
    std::cout << "editor picture: " << png << "\n";
  }
  return 0;
}

}  // namespace kestrel::host::cli
