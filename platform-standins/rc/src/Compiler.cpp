/*
 * Parses preprocessed resource script text and turns it into a list of resources with their binary
 * data. A recursive-descent parser pulls tokens from the lexer one at a time; each statement
 * yields a type, a name and a byte block, which add() stores after checking for duplicates.
 * Strings are the exception: they gather in a map across all STRINGTABLEs and become resources
 * only at the end of the text. Any error throws RcError with a source location, so there is no
 * partial result.
 */
#include "Compiler.h"

#include <winapi/windows.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "ByteWriter.h"
#include "Formats.h"
#include "Lexer.h"

namespace rc {
namespace {

struct Number {
  uint32_t value = 0;
  bool isLong = false;  // any part written with an L suffix: a DWORD in data
};

// The RT_ constants are small integers cast to string pointers, so the cast back gives the id:
// RT_BITMAP becomes {2, {}}.
ResourceKey typeKey(LPCSTR type) { return {static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(type)), {}}; }

// Types the Windows compilers know but this one does not write.
bool isUnsupportedType(const Token& token) {
  for (const char* type : {"ACCELERATORS", "CURSOR", "DIALOG", "DIALOGEX", "DLGINIT", "FONT", "HTML", "ICON",
                           "MENUEX", "MESSAGETABLE", "TOOLBAR"})
    if (token.isKeyword(type)) return true;
  return false;
}

bool isMemoryOption(const Token& token) {
  for (const char* option : {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE",
                             "SHARED", "NONSHARED"})
    if (token.isKeyword(option)) return true;
  return false;
}

// Decides by looking at the next token only. The accept methods consume it when it matches and
// otherwise leave it in place, while the expect methods throw. A parser is good for one run, since
// parseAll moves its result out.
class Parser {
 public:
  Parser(Lexer& lexer, FileFinder& files) : lexer_(lexer), files_(files) {}

  std::vector<Resource> parseAll() {
    while (lexer_.peek().kind != Token::Kind::End) statement();
    // Strings wait until here because several tables may add to them. All bundles carry the
    // location of the first table, there being no single place for each.
    for (auto& [bundle, data] : stringBundles(strings_)) add({typeKey(RT_STRING), {bundle, {}}, data, stringsWhere_});
    return std::move(resources_);
  }

 private:
  // Reports the next unread token, so it must be called before the offending token is consumed.
  [[noreturn]] void fail(const std::string& expected) {
    const Token& found = lexer_.peek();
    throw RcError(found.where, "expected " + expected + ", found " + found.describe());
  }

  bool acceptPunctuation(const char* punctuation) {
    if (!lexer_.peek().is(punctuation)) return false;
    lexer_.next();
    return true;
  }

  bool acceptKeyword(const char* keyword) {
    if (!lexer_.peek().isKeyword(keyword)) return false;
    lexer_.next();
    return true;
  }

  void expectPunctuation(const char* punctuation, const std::string& context) {
    if (!acceptPunctuation(punctuation)) fail(std::string("'") + punctuation + "' " + context);
  }

  void expectBegin(const std::string& context) {
    if (!acceptKeyword("BEGIN") && !acceptPunctuation("{")) fail("BEGIN or '{' " + context);
  }

  bool acceptEnd() { return acceptKeyword("END") || acceptPunctuation("}"); }

  // ---- expressions: C precedence, unsigned 32-bit arithmetic ------------

  Number primary() {
    if (acceptPunctuation("(")) {
      Number value = orExpression();
      expectPunctuation(")", "to close the expression");
      return value;
    }
    // Each expression ends up here for its operands, so a missing operand is reported as "a
    // number".
    if (lexer_.peek().kind != Token::Kind::Number) fail("a number");
    Token token = lexer_.next();
    return {token.number, token.isLong};
  }

  // Signs nest from the right and arithmetic wraps at 32 bits: -5 becomes 0xFFFFFFFB, and ~-1
  // becomes 0.
  Number unary() {
    if (acceptPunctuation("-")) {
      Number value = unary();
      return {0u - value.value, value.isLong};
    }
    if (acceptPunctuation("~")) {
      Number value = unary();
      return {~value.value, value.isLong};
    }
    return primary();
  }

  // The loop groups from the left, so 12 / 3 * 2 is 8. A result is long as soon as one operand is.
  Number multiplicative() {
    Number value = unary();
    for (;;) {
      // Taken before the operator is consumed, so a division by zero is reported at the "/".
      SourceLocation where = lexer_.peek().where;
      if (acceptPunctuation("*")) {
        Number right = unary();
        value = {value.value * right.value, value.isLong || right.isLong};
      } else if (acceptPunctuation("/")) {
        Number right = unary();
        if (right.value == 0) throw RcError(where, "division by zero");
        value = {value.value / right.value, value.isLong || right.isLong};
      } else {
        return value;
      }
    }
  }

  // Also groups from the left: 10 - 3 - 2 is 5. Each operand is a whole product, which is what
  // makes * and / bind tighter.
  Number additive() {
    Number value = multiplicative();
    for (;;) {
      if (acceptPunctuation("+")) {
        Number right = multiplicative();
        value = {value.value + right.value, value.isLong || right.isLong};
      } else if (acceptPunctuation("-")) {
        Number right = multiplicative();
        value = {value.value - right.value, value.isLong || right.isLong};
      } else {
        return value;
      }
    }
  }

  // Binds looser than + and -, so 4 + 2 & 3 is 6 & 3, which is 2.
  Number andExpression() {
    Number value = additive();
    while (acceptPunctuation("&")) {
      Number right = additive();
      value = {value.value & right.value, value.isLong || right.isLong};
    }
    return value;
  }

  // The loosest level and the entry point for all expressions: 1 | 6 & 3 is 1 | 2, which is 3.
  Number orExpression() {
    Number value = andExpression();
    while (acceptPunctuation("|")) {
      Number right = andExpression();
      value = {value.value | right.value, value.isLong || right.isLong};
    }
    return value;
  }

  uint16_t word(const std::string& what) {
    SourceLocation where = lexer_.peek().where;
    Number value = orExpression();
    // Besides 0 to 0xFFFF this lets through -32768 to -1, which as unsigned values start at
    // 0xFFFF8000. So -1 gives 0xFFFF, while 0x10000 and -32769 are refused.
    if (value.value > 0xFFFF && value.value < 0xFFFF8000u) throw RcError(where, what + " must fit in 16 bits");
    return static_cast<uint16_t>(value.value);
  }

  // Must list every token that unary() and primary() can start with; a new prefix operator has to
  // be added here as well.
  bool startsExpression() const {
    const Token& token = lexer_.peek();
    return token.kind == Token::Kind::Number || token.is("(") || token.is("-") || token.is("~");
  }

  // One string, or adjacent strings joined as C joins them.
  Token strings(const std::string& what) {
    if (lexer_.peek().kind != Token::Kind::String) fail(what);
    Token joined = lexer_.next();
    while (lexer_.peek().kind == Token::Kind::String) {
      Token more = lexer_.next();
      // Both forms of the text are joined, so the caller can choose either. One wide part makes
      // the whole string wide.
      joined.text += more.text;
      joined.wide += more.wide;
      joined.isWide = joined.isWide || more.isWide;
    }
    return joined;
  }

  // ---- statements -------------------------------------------------------

  void statement() {
    // These two statements have no name in front, so they are tried before a name is read. A
    // resource therefore cannot be called STRINGTABLE or LANGUAGE.
    if (acceptKeyword("STRINGTABLE")) return stringTable();
    if (acceptKeyword("LANGUAGE")) return language();
    SourceLocation where = lexer_.peek().where;
    ResourceKey name = resourceName();
    const Token& type = lexer_.peek();
    if (type.kind != Token::Kind::Identifier && type.kind != Token::Kind::Number)
      fail("a resource type after the name " + name.describe());
    // Without this check such a type would pass as a user-defined one below and its body would be
    // read as raw data.
    if (isUnsupportedType(type))
      throw RcError(type.where, "the resource type " + type.text + " is not supported (BITMAP, MENU, RCDATA, "
                                "STRINGTABLE, VERSIONINFO and user-defined types are)");
    if (acceptKeyword("BITMAP")) return add({typeKey(RT_BITMAP), name, bitmap(), where});
    if (acceptKeyword("MENU")) return add({typeKey(RT_MENU), name, menu(), where});
    if (acceptKeyword("VERSIONINFO")) return add({typeKey(RT_VERSION), name, version(), where});
    if (acceptKeyword("RCDATA")) return add({typeKey(RT_RCDATA), name, rawData(), where});
    // What remains is a user-defined type, given as a number or a name just like a resource's own
    // name, with a body like RCDATA's.
    ResourceKey userType = resourceName();
    add({userType, name, rawData(), where});
  }

  // An expression gives a numeric id and an identifier gives a name. Names are put in upper case,
  // so logo and LOGO are the same resource and add() finds them as duplicates.
  ResourceKey resourceName() {
    if (startsExpression()) return {word("a resource id"), {}};
    const Token& token = lexer_.peek();
    if (token.kind != Token::Kind::Identifier) fail("a resource id or name");
    std::string name = lexer_.next().text;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return {0, name};
  }

  // The language of what follows; every resource here is language-neutral
  // to the stand-in, so it is read and set aside.
  void language() {
    orExpression();
    expectPunctuation(",", "between the language and the sub-language");
    orExpression();
  }

  // Memory options and the optional statements before a resource's body.
  void resourceOptions() {
    // Options may come in any order and number, and none of them affects the resource written.
    for (;;) {
      if (isMemoryOption(lexer_.peek())) {
        lexer_.next();
      } else if (acceptKeyword("LANGUAGE")) {
        language();
      } else if (acceptKeyword("CHARACTERISTICS") || acceptKeyword("VERSION")) {
        orExpression();
      } else {
        return;
      }
    }
  }

  void add(Resource resource) {
    // The same name may be used again under another type; only the pair must be unique.
    for (const Resource& existing : resources_)
      if (existing.type == resource.type && existing.name == resource.name)
        throw RcError(resource.where, "resource " + resource.name.describe() + " of type " +
                                          resource.type.describe() + " is defined twice (first at " +
                                          existing.where.file + ":" + std::to_string(existing.where.line) + ")");
    resources_.push_back(std::move(resource));
  }

  void stringTable() {
    // Keeps the location of the earliest table for as long as no string has been stored.
    if (strings_.empty()) stringsWhere_ = lexer_.peek().where;
    resourceOptions();
    expectBegin("to open the STRINGTABLE");
    while (!acceptEnd()) {
      SourceLocation where = lexer_.peek().where;
      if (!startsExpression()) fail("a string id or END");
      uint16_t id = word("a string id");
      // The comma between id and text is optional.
      acceptPunctuation(",");
      std::u16string text = strings("the text of string " + std::to_string(id)).wide;
      // The map is shared by all tables, so an id repeated in a later STRINGTABLE is an error too.
      if (!strings_.emplace(id, text).second)
        throw RcError(where, "string " + std::to_string(id) + " is defined twice");
    }
  }

  // Only looks at the token: the caller consumes it next and so still has its location for errors
  // about the file.
  std::string fileName() {
    if (lexer_.peek().kind != Token::Kind::String) fail("a file name in quotes");
    return lexer_.peek().text;
  }

  // The .bmp file without its 14-byte BITMAPFILEHEADER: the packed DIB.
  std::vector<uint8_t> bitmap() {
    resourceOptions();
    std::string name = fileName();
    Token token = lexer_.next();
    std::string contents = files_.read(name, token.where);
    // Both headers must be present in full; the fields of the second are not examined here.
    if (contents.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || contents.compare(0, 2, "BM") != 0)
      throw RcError(token.where, "\"" + name + "\" is not a .bmp file");
    return std::vector<uint8_t>(contents.begin() + sizeof(BITMAPFILEHEADER), contents.end());
  }

  // A file's bytes, or a block of strings (no terminator: narrow ones as
  // bytes, L"" ones as UTF-16) and numbers (WORDs; DWORDs with an L suffix).
  std::vector<uint8_t> rawData() {
    resourceOptions();
    // A string in this place names a file, whereas one after BEGIN is data.
    if (lexer_.peek().kind == Token::Kind::String) {
      std::string name = fileName();
      std::string contents = files_.read(name, lexer_.next().where);
      return std::vector<uint8_t>(contents.begin(), contents.end());
    }
    expectBegin("to open the data");
    ByteWriter writer;
    while (!acceptEnd()) {
      if (lexer_.peek().kind == Token::Kind::String) {
        Token text = lexer_.next();
        if (text.isWide)
          writer.utf16(text.wide);
        else
          writer.bytes(text.text);
      } else if (startsExpression()) {
        // 1 writes the bytes 01 00 and 1L writes 01 00 00 00; 1 + 2L counts as long. Without the
        // suffix only the low 16 bits are written, with no range check such as word() makes.
        Number value = orExpression();
        if (value.isLong)
          writer.dword(value.value);
        else
          writer.word(static_cast<uint16_t>(value.value));
      } else {
        fail("a string, a number or END in the data");
      }
      // Commas between values are optional, and one before END is accepted.
      acceptPunctuation(",");
    }
    return writer.data();
  }

  std::vector<uint8_t> menu() {
    resourceOptions();
    return menuTemplate(menuItems("to open the MENU"));
  }

  // Reads one level of a menu, from BEGIN to its matching END, and calls itself for each POPUP. An
  // empty level is an error.
  std::vector<MenuEntry> menuItems(const std::string& context) {
    expectBegin(context);
    std::vector<MenuEntry> items;
    for (;;) {
      // Saved before acceptEnd consumes the token, so the error for an empty menu points at its
      // END.
      SourceLocation where = lexer_.peek().where;
      if (acceptEnd()) {
        if (items.empty()) throw RcError(where, "a menu needs at least one item");
        return items;
      }
      MenuEntry item;
      if (acceptKeyword("MENUITEM")) {
        // A separator keeps the default entry, with no text, id or options set.
        if (!acceptKeyword("SEPARATOR")) {
          item.text = strings("the text of the MENUITEM or SEPARATOR").wide;
          expectPunctuation(",", "between the item's text and its id");
          item.id = word("a menu item id");
          item.flags = menuOptions();
        }
      } else if (acceptKeyword("POPUP")) {
        item.popup = true;
        item.text = strings("the text of the POPUP").wide;
        item.flags = menuOptions();
        // The nested call consumes the popup's own END, so the loop here goes on with the next
        // sibling.
        item.items = menuItems("to open the POPUP");
      } else {
        fail("MENUITEM, POPUP or END");
      }
      items.push_back(std::move(item));
    }
  }

  // Reads options until none follows, with or without commas, and combines their flags: CHECKED,
  // GRAYED gives 8 | 1 = 9.
  uint16_t menuOptions() {
    static const std::pair<const char*, uint16_t> kOptions[] = {
        {"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},
        {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP}};
    uint16_t flags = 0;
    for (;;) {
      bool comma = acceptPunctuation(",");
      bool found = false;
      for (const auto& [keyword, flag] : kOptions)
        if (acceptKeyword(keyword)) {
          flags |= flag;
          found = true;
          break;
        }
      if (!found) {
        // A comma promises another option. Without one, the next token simply belongs to the
        // following item or BEGIN.
        if (comma) fail("a menu option (CHECKED, GRAYED, INACTIVE, MENUBARBREAK, MENUBREAK or HELP)");
        return flags;
      }
    }
  }

  void versionNumbers(uint16_t (&parts)[4], const char* statement) {
    for (int i = 0; i < 4; ++i) {
      parts[i] = word(std::string("each part of ") + statement);
      // Fewer than four parts are allowed: 1,2 sets the first two and leaves the others as they
      // were.
      if (!acceptPunctuation(",")) return;
    }
  }

  std::vector<uint8_t> version() {
    FixedVersion fixed;
    // The fixed statements may come in any order, and a repeated one replaces the earlier value.
    for (;;) {
      if (acceptKeyword("FILEVERSION")) {
        versionNumbers(fixed.fileVersion, "FILEVERSION");
      } else if (acceptKeyword("PRODUCTVERSION")) {
        versionNumbers(fixed.productVersion, "PRODUCTVERSION");
      } else if (acceptKeyword("FILEFLAGSMASK")) {
        fixed.fileFlagsMask = orExpression().value;
      } else if (acceptKeyword("FILEFLAGS")) {
        fixed.fileFlags = orExpression().value;
      } else if (acceptKeyword("FILEOS")) {
        fixed.fileOs = orExpression().value;
      } else if (acceptKeyword("FILETYPE")) {
        fixed.fileType = orExpression().value;
      } else if (acceptKeyword("FILESUBTYPE")) {
        fixed.fileSubtype = orExpression().value;
      } else {
        break;
      }
    }
    // Checked here without consuming, so that a misspelt statement gets a message listing the
    // valid ones; versionBlock then reads the BEGIN.
    if (!lexer_.peek().isKeyword("BEGIN") && !lexer_.peek().is("{"))
      fail("FILEVERSION, PRODUCTVERSION, FILEFLAGSMASK, FILEFLAGS, FILEOS, FILETYPE, FILESUBTYPE or BEGIN");
    return versionInfo(fixed, versionBlock("to open the VERSIONINFO"));
  }

  // Reads one level of the tree and calls itself for each BLOCK. Unlike a menu level, it may be
  // empty.
  std::vector<VersionNode> versionBlock(const std::string& context) {
    expectBegin(context);
    std::vector<VersionNode> nodes;
    while (!acceptEnd()) {
      VersionNode node;
      if (acceptKeyword("BLOCK")) {
        node.key = strings("the name of the BLOCK").wide;
        node.children = versionBlock("to open the BLOCK");
      } else if (acceptKeyword("VALUE")) {
        node.key = strings("the name of the VALUE").wide;
        expectPunctuation(",", "after the name of the VALUE");
        versionValue(node);
      } else {
        fail("BLOCK, VALUE or END");
      }
      nodes.push_back(std::move(node));
    }
    return nodes;
  }

  // Text, or a list of WORDs (DWORDs with an L suffix), as windres reads them.
  void versionValue(VersionNode& node) {
    if (lexer_.peek().kind == Token::Kind::String) {
      // The first token decides the kind for the whole value; strings and numbers cannot be mixed
      // in one.
      node.kind = VersionNode::Kind::Text;
      node.text = strings("the text of the VALUE").wide;
      return;
    }
    node.kind = VersionNode::Kind::Binary;
    ByteWriter writer;
    // At least one number is needed, and a comma must be followed by another: 0x409, 1200 writes
    // 09 04 B0 04.
    do {
      if (!startsExpression()) fail("a number or a string as the VALUE");
      Number value = orExpression();
      if (value.isLong)
        writer.dword(value.value);
      else
        writer.word(static_cast<uint16_t>(value.value));
    } while (acceptPunctuation(","));
    node.binary = writer.data();
  }

  // The lexer and the file finder are borrowed and must outlive the parser.
  Lexer& lexer_;
  FileFinder& files_;
  std::vector<Resource> resources_;
  // Keyed by string id, which is how repeated ids are found.
  std::map<uint16_t, std::u16string> strings_;
  SourceLocation stringsWhere_;
};

}  // namespace

Compilation compile(const std::string& preprocessedText, const std::string& fileName, FileFinder& files) {
  Lexer lexer(preprocessedText, fileName);
  Parser parser(lexer, files);
  Compilation result;
  result.resources = parser.parseAll();
  // Asked for after parsing, when the lexer has gone through the whole text.
  result.sourceFiles = lexer.files();
  return result;
}

}  // namespace rc
