/*
 * Cuts the text into tokens on demand, holding one token of lookahead. The constructor scans the
 * first token, peek() shows it, and next() hands it out and scans the one after. Each scan skips
 * blanks and directives, then picks a reader by the first character; they all advance the same
 * position, while line markers reset the file and line that later tokens and errors carry. Bad
 * input ends in an RcError, which even the constructor can throw.
 */
#include "Lexer.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "standin-text/Cp1252.h"

namespace rc {

bool Token::isKeyword(const char* keyword) const {
  // The kind test keeps a quoted "BEGIN" from passing as the keyword, since strings fill `text`
  // too.
  return kind == Kind::Identifier && strcasecmp(text.c_str(), keyword) == 0;
}

std::string Token::describe() const {
  switch (kind) {
    case Kind::Identifier:
    case Kind::Punctuation:
      return "'" + text + "'";
    case Kind::Number:
      return "the number " + std::to_string(number);
    case Kind::String:
      return "a string";
    case Kind::End:
      break;
  }
  return "the end of the file";
}

Lexer::Lexer(std::string text, std::string fileName) : text_(std::move(text)), file_(std::move(fileName)) {
  current_ = scan();
}

Token Lexer::next() {
  Token token = current_;
  // The scan may cross line markers, so the file and line now belong to the lookahead; callers get
  // a token's position from its `where`.
  current_ = scan();
  return token;
}

void Lexer::skipBlanksAndDirectives() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
      atLineStart_ = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '#' && atLineStart_) {
      directive();
    } else {
      return;
    }
  }
}

// What the preprocessor leaves: line markers ("# 12 "file" flags" or
// "#line 12 "file"") and pragmas, of which only the code page matters.
void Lexer::directive() {
  size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(pos_ + 1, end - pos_ - 1);
  // Stops on the newline rather than past it, so that skipBlanksAndDirectives() counts the line
  // and sets atLineStart_ again.
  pos_ = end;
  size_t start = line.find_first_not_of(" \t");
  std::string body = start == std::string::npos ? std::string() : line.substr(start);
  if (body.compare(0, 6, "pragma") == 0) {
    std::string pragma = body.substr(6);
    if (pragma.find("code_page") != std::string::npos && pragma.find("1252") == std::string::npos &&
        pragma.find("DEFAULT") == std::string::npos)
      throw RcError(here(), "only code page 1252 is supported");
    return;
  }
  // Both marker forms now begin with the number, as strtol skips the blank left after "line".
  if (body.compare(0, 4, "line") == 0) body = body.substr(4);
  char* after = nullptr;
  long number = std::strtol(body.c_str(), &after, 10);
  if (after == body.c_str()) throw RcError(here(), "unexpected preprocessor directive '#" + line + "'");
  size_t open = body.find('"');
  size_t close = open == std::string::npos ? open : body.find('"', open + 1);
  if (close != std::string::npos) {
    file_ = body.substr(open + 1, close - open - 1);
    // Names such as <built-in> are not files on disk, so they stay out of the set, though errors
    // still report them.
    if (file_.empty() || file_[0] != '<') files_.insert(file_);
  }
  // The newline that ends the marker moves to `number`.
  line_ = static_cast<int>(number) - 1;
}

Token Lexer::scan() {
  skipBlanksAndDirectives();
  atLineStart_ = false;
  Token token;
  token.where = here();
  // A fresh token has kind End, so calling next() at the end keeps returning End.
  if (pos_ >= text_.size()) return token;
  char c = text_[pos_];
  // Must come before the identifier branch, which would read L"abc" as the identifier L and a
  // narrow string.
  if ((c == 'L' || c == 'l') && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
    pos_ += 1;
    return string(true);
  }
  if (c == '"') return string(false);
  if (std::isdigit(static_cast<unsigned char>(c))) return number();
  if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    token.kind = Token::Kind::Identifier;
    token.text = text_.substr(start, pos_ - start);
    return token;
  }
  // Signs are tokens of their own: -1 comes out as '-' and the number 1.
  static const std::string kPunctuation = ",{}()|&+-~*/";
  if (kPunctuation.find(c) == std::string::npos)
    throw RcError(here(), std::string("unexpected character '") + c + "'");
  ++pos_;
  token.kind = Token::Kind::Punctuation;
  token.text = std::string(1, c);
  return token;
}

Token Lexer::number() {
  Token token;
  token.where = here();
  token.kind = Token::Kind::Number;
  size_t start = pos_;
  int base = 10;
  if (text_[pos_] == '0' && pos_ + 1 < text_.size() && (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
    base = 16;
    pos_ += 2;
  }
  size_t digits = pos_;
  // A decimal number stops at a hex letter: 12AB stops after 12, and the check below the suffixes
  // rejects it.
  while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])) &&
         (base == 16 || std::isdigit(static_cast<unsigned char>(text_[pos_]))))
    ++pos_;
  if (pos_ == digits) throw RcError(here(), "expected hexadecimal digits after '0x'");
  token.text = text_.substr(start, pos_ - start);
  // The explicit base keeps a leading zero decimal: 010 is 10, not 8.
  token.number = static_cast<uint32_t>(std::strtoul(text_.c_str() + digits, nullptr, base));
  while (pos_ < text_.size() && std::strchr("LlUu", text_[pos_])) {
    if (text_[pos_] == 'L' || text_[pos_] == 'l') token.isLong = true;
    ++pos_;
  }
  if (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
    throw RcError(here(), "malformed number '" + token.text + text_[pos_] + "'");
  return token;
}

// Narrow strings keep their bytes (code page 1252); "" inside a string is a
// quote, and the C escapes are understood as the resource compilers do.
Token Lexer::string(bool wide) {
  Token token;
  token.where = here();
  token.kind = Token::Kind::String;
  token.isWide = wide;
  ++pos_;
  for (;;) {
    // Reported where the string opened. As a raw newline is refused, line_ needs no counting in
    // here.
    if (pos_ >= text_.size() || text_[pos_] == '\n') throw RcError(token.where, "unterminated string");
    char c = text_[pos_];
    if (c == '"') {
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        pos_ += 2;
        token.text.push_back('"');
        token.wide.push_back(u'"');
        continue;
      }
      ++pos_;
      return token;
    }
    if (c == '\\') {
      ++pos_;
      char32_t value = escape(wide);
      token.text.push_back(static_cast<char>(value));
      // Narrow escapes are code page bytes, so "\x80" becomes U+20AC; wide ones are already UTF-16
      // units, so L"\x20AC" gives the same.
      token.wide.push_back(wide ? static_cast<char16_t>(value) : standin::cp1252ToUtf16(static_cast<unsigned char>(value)));
      continue;
    }
    ++pos_;
    token.text.push_back(c);
    token.wide.push_back(standin::cp1252ToUtf16(static_cast<unsigned char>(c)));
  }
}

char32_t Lexer::escape(bool wide) {
  if (pos_ >= text_.size()) throw RcError(here(), "unterminated string");
  char c = text_[pos_++];
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case '\\': return '\\';
    case '"': return '"';
    case '\'': return '\'';
    case '?': return '?';
    case 'x': {
      // The limit decides where the escape ends: "\x41BC" is 0x41 followed by the text BC, while
      // L"\x41BC" is one unit.
      size_t limit = wide ? 4 : 2, start = pos_;
      while (pos_ < text_.size() && pos_ - start < limit && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
        ++pos_;
      if (pos_ == start) throw RcError(here(), "expected hexadecimal digits after '\\x'");
      return static_cast<char32_t>(std::strtoul(text_.substr(start, pos_ - start).c_str(), nullptr, 16));
    }
    default:
      if (c >= '0' && c <= '7') {
        char32_t value = static_cast<char32_t>(c - '0');
        for (int i = 0; i < 2 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++i)
          value = value * 8 + static_cast<char32_t>(text_[pos_++] - '0');
        // Three octal digits can exceed a byte: \777 is 511, which a narrow string cuts to 255 and
        // a wide one keeps.
        return value & (wide ? 0xFFFF : 0xFF);
      }
      throw RcError(here(), std::string("unknown escape '\\") + c + "'");
  }
}

}  // namespace rc
