// Splits preprocessed .rc text into tokens. The preprocessor's line markers
// are followed, so every token knows the file and line it came from (the
// template or the file that included it).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "RcError.h"

namespace rc {

struct Token {
  enum class Kind { Identifier, Number, String, Punctuation, End };
  Kind kind = Kind::End;
  std::string text;       // identifier or punctuation as written; string bytes
  std::u16string wide;    // the string in UTF-16 (narrow strings through code page 1252)
  bool isWide = false;    // L"..."
  uint32_t number = 0;
  bool isLong = false;    // number with an L suffix
  SourceLocation where;

  bool is(const char* punctuation) const { return kind == Kind::Punctuation && text == punctuation; }
  // Keywords of .rc files are case-insensitive.
  bool isKeyword(const char* keyword) const;
  std::string describe() const;
};

class Lexer {
 public:
  Lexer(std::string text, std::string fileName);

  const Token& peek() const { return current_; }
  Token next();
  // Every file the preprocessor's line markers named.
  const std::set<std::string>& files() const { return files_; }

 private:
  Token scan();
  void skipBlanksAndDirectives();
  void directive();
  Token number();
  Token string(bool wide);
  char32_t escape(bool wide);
  SourceLocation here() const { return {file_, line_}; }

  std::string text_;
  size_t pos_ = 0;
  std::string file_;
  int line_ = 1;
  bool atLineStart_ = true;
  std::set<std::string> files_;
  Token current_;
};

}  // namespace rc
