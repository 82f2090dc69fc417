// The help texts of kestrel-host as a terminal shows them: descriptions
// wrapped at 80 columns, each option's text beside its name, and the names
// without CLI11's type and range notes (the texts tell what a value is).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kestrel::simhost::cli {

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();

  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;

 private:
  // `left` in the first column, `text` wrapped in the second.
  std::string twoColumns(const std::string& left, const std::string& text) const;
};

}  // namespace kestrel::simhost::cli
