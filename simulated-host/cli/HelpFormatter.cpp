/*
 * Replaces the layout CLI11 gives its help with one of fixed width. The overrides for descriptions
 * and footers wrap text over the full line, while those for sub-commands and options put a name
 * and its text side by side. Both ways end in one wrapping routine, which is told the width left
 * and the indent for the lines that follow.
 */
#include "HelpFormatter.h"

#include <sstream>

namespace kestrel::simhost::cli {
namespace {

constexpr size_t kWidth = 80;
constexpr size_t kNameColumn = 22;

// Words of `text` in lines of at most `width` columns, each line after the
// first starting with `indent`; a newline in `text` starts a paragraph.
std::string wrapped(const std::string& text, size_t width, const std::string& indent) {
  std::string out;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool firstParagraph = true;
  while (std::getline(paragraphs, paragraph)) {
    if (!firstParagraph) out += "\n" + indent;
    firstParagraph = false;
    std::istringstream words(paragraph);
    std::string word;
    size_t column = 0;
    while (words >> word) {
      // The 1 is the space before the word. At width 10, "kestrel" followed by "up" makes 7 + 1 +
      // 2 = 10 and stays, while "host" would make 12 and starts a new line. A word wider than the
      // line is not split, as column 0 takes any word.
      if (column > 0 && column + 1 + word.size() > width) {
        out += "\n" + indent;
        column = 0;
      }
      if (column > 0) {
        out += ' ';
        ++column;
      }
      out += word;
      column += word.size();
    }
  }
  return out;
}

}  // namespace

HelpFormatter::HelpFormatter() {
  column_width(kNameColumn);
  label("SUBCOMMAND", "COMMAND");
  label("Positionals", "Arguments");
}

std::string HelpFormatter::twoColumns(const std::string& left, const std::string& text) const {
  const std::string name = "  " + left;
  const std::string indent(kNameColumn, ' ');
  // Leaves 80 - 22 = 58 columns for the text.
  const std::string description = wrapped(text, kWidth - kNameColumn, indent);
  // At least two spaces must part name and text, so a name may take 20 columns with its indent. "
  // --loops N" has 11 and gets 11 spaces; a longer name than 20 puts the text on the next line.
  if (name.size() + 1 < kNameColumn) return name + std::string(kNameColumn - name.size(), ' ') + description + "\n";
  return name + "\n" + indent + description + "\n";
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string& description = app->get_description();
  return description.empty() ? std::string() : wrapped(description, kWidth, "") + "\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string& footer = app->get_footer();
  return footer.empty() ? std::string() : wrapped(footer, kWidth, "") + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  return twoColumns(sub->get_display_name(true), sub->get_description());
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
  return twoColumns(make_option_name(option, isPositional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  // A type size of 0 marks a flag, which has no value to name.
  if (option->get_positional() || option->get_type_size() == 0) return "";
  return " " + option->get_type_name();
}

}  // namespace kestrel::simhost::cli
