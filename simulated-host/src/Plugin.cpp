/*
 * Loads a plug-in library, checks that the host can work with it, and wraps its exports. Loading
 * has a fixed order: open the library, bind the exports, then read the infos, whose tables and
 * counts the routine lookups rely on. Display strings, titles, menus and info entries are copied
 * into host values, so callers need not keep the plug-in's buffers. Destruction ends a started app
 * before the library is released.
 */
#include "simhost/Plugin.h"

#include <filesystem>

#include "LoaderError.h"
#include "MenuWalk.h"
#include "simhost/HostError.h"

namespace kestrel::simhost {
namespace {

// A routine table that runs on this far without its null end is garbage.
constexpr int kMaxRoutines = 4096;
// Generous: the editor's buffers for display strings, titles and texts.
constexpr int kTextBufferSize = 4096;

// Counts entries up to the null end. A null table counts as empty, while -1 means no end was found
// within the limit.
int tableLength(void* table) {
  if (table == nullptr) return 0;
  void* const* routines = static_cast<void* const*>(table);
  for (int n = 0; n < kMaxRoutines; ++n) {
    if (routines[n] == nullptr) return n;
  }
  return -1;
}

// Forces an end on the text, in case the plug-in filled the whole buffer.
std::string fromBuffer(char (&buffer)[kTextBufferSize]) {
  buffer[kTextBufferSize - 1] = '\0';
  return buffer;
}

}  // namespace

std::unique_ptr<Plugin> Plugin::load(const std::string& fileName) {
  namespace fs = std::filesystem;
  // The error_code overloads report through `error` instead of throwing filesystem exceptions, so
  // these failures reach the caller as HostError.
  std::error_code error;
  const fs::path path = fs::absolute(fileName, error);
  if (error || !fs::exists(path, error)) throw HostError(fileName + ": no such plug-in file");
  if (!fs::is_regular_file(path, error)) throw HostError(fileName + ": not a plug-in: not a regular file");
  // An absolute name: the loader would search its library path for a bare one.
  HMODULE module = LoadLibraryA(path.string().c_str());
  if (module == nullptr) {
    throw HostError(fileName + ": not a plug-in: cannot be loaded as a library (" + lastLoaderError() + ")");
  }
  // The Plugin owns the module before the checks run, so a throw from either step below also
  // releases the library.
  std::unique_ptr<Plugin> plugin(new Plugin(fileName, path.string(), module));
  plugin->bindExports();
  plugin->readInfos();
  return plugin;
}

Plugin::Plugin(std::string fileName, std::string path, HMODULE module)
    : fileName_(std::move(fileName)), path_(std::move(path)), module_(module) {}

Plugin::~Plugin() {
  // EndApp is code inside the library, so it has to run before FreeLibrary.
  if (appStarted_ && exports_.EndApp) exports_.EndApp(context(), 0);
  FreeLibrary(module_);
}

FARPROC Plugin::address(const char* name) const { return GetProcAddress(module_, name); }

void Plugin::bindExports() {
  // Through void(*)(), the one function type every other converts from freely.
#define KESTREL_HOST_BIND_EXPORT(name, ordinal, argumentCount, result, parameters) \
  exports_.name.fileName_ = &fileName_;                                            \
  exports_.name.function_ =                                                        \
      reinterpret_cast<kestrel::exports::name>(reinterpret_cast<void (*)()>(GetProcAddress(module_, #name)));
  // An export the library lacks binds as null; the checks below decide which ones stop the load.
  // Each entry points at this object's fileName_, so the bindings hold only while the Plugin stays
  // where it is.
  KESTREL_ALL_EXPORTS(KESTREL_HOST_BIND_EXPORT)
#undef KESTREL_HOST_BIND_EXPORT

  if (!exports_.GetRunObjectInfos) throw HostError(fileName_ + ": not a plug-in: it has no GetRunObjectInfos export");
  // Demanded at load, so that a plug-in without them fails here and not in the middle of a frame.
  const auto require = [this](const auto& entry) {
    if (!entry) throw HostError(fileName_ + ": missing export " + entry.name());
  };
  require(exports_.GetRunObjectDataSize);
  require(exports_.CreateRunObject);
  require(exports_.DestroyRunObject);
  require(exports_.HandleRunObject);
  require(exports_.DisplayRunObject);
}

void Plugin::readInfos() {
  exports_.GetRunObjectInfos(context(), &infos_);
  // Host and plug-in exchange EditObject by raw pointer, so a different size means they disagree
  // on its layout.
  if (infos_.editDataSize != int16_t(sizeof(kestrel::EditObject))) {
    throw HostError(fileName_ + ": GetRunObjectInfos reports edit data of " + std::to_string(infos_.editDataSize) +
                    " bytes; the host's EditObject has " + std::to_string(sizeof(kestrel::EditObject)));
  }
  // Indexed by the numeric value of AceKind, so both arrays must keep the order of its
  // enumerators, as must the one in routine().
  void* const tables[] = {infos_.conditionRoutines, infos_.actionRoutines, infos_.expressionRoutines};
  const int16_t counts[] = {infos_.conditionCount, infos_.actionCount, infos_.expressionCount};
  for (AceKind kind : kAllAceKinds) {
    const int k = int(kind);
    routineCounts_[k] = tableLength(tables[k]);
    if (routineCounts_[k] < 0) {
      throw HostError(fileName_ + ": its " + aceKindName(kind) + " table has no null end within " +
                      std::to_string(kMaxRoutines) + " entries");
    }
    // The null end and the reported count have to agree: a count of 12 with a null at index 11
    // stops the load.
    if (routineCounts_[k] != counts[k]) {
      throw HostError(fileName_ + ": GetRunObjectInfos reports " + std::to_string(counts[k]) + " " + aceKindName(kind) +
                      "s but its table holds " + std::to_string(routineCounts_[k]) + " routines");
    }
  }
}

int32_t Plugin::recordSize(const kestrel::EditObject& edit) {
  // The export takes a non-const pointer; with a copy, anything it writes stays out of the
  // caller's edit data.
  kestrel::EditObject copy = edit;
  return exports_.GetRunObjectDataSize(context(), &copy);
}

kestrel::EditObject Plugin::createEdit(int width, int height) {
  kestrel::EditObject edit{};
  // Zero means accepted. The size is set only afterwards, on edit data that CreateObject has had
  // its chance to fill.
  const int32_t refused = exports_.CreateObject(context(), nullptr, &edit);
  if (refused != 0)
    throw HostError(fileName_ + ": CreateObject refused a new object (returned " + std::to_string(refused) + ")");
  exports_.SetEditSize(context(), &edit, width, height);
  return edit;
}

int Plugin::routineCount(AceKind kind) const { return routineCounts_[int(kind)]; }

void* Plugin::routine(AceKind kind, int number) const {
  // Numbers come from events and may be out of range; null lets FrameState::call record a failure
  // instead of reading past the table.
  if (number < 0 || number >= routineCount(kind)) return nullptr;
  void* const tables[] = {infos_.conditionRoutines, infos_.actionRoutines, infos_.expressionRoutines};
  return static_cast<void* const*>(tables[int(kind)])[number];
}

std::optional<AceEntry> Plugin::aceEntry(AceKind kind, int number) {
  const int16_t* code = nullptr;
  switch (kind) {
    case AceKind::Condition:
      code = exports_.GetConditionInfos(context(), number);
      break;
    case AceKind::Action:
      code = exports_.GetActionInfos(context(), number);
      break;
    case AceKind::Expression:
      code = exports_.GetExpressionInfos(context(), number);
      break;
  }
  if (code == nullptr) return std::nullopt;
  // The plug-in hands out word 2 of the entry; the menu and string ids precede it.
  const int16_t* words = code - 2;
  const int count = words[4];
  // Checked before the count is used, since a garbage value would send the copies below far past
  // the entry.
  if (count < 0 || count > 64) {
    throw HostError(fileName_ + ": the info entry of " + aceKindName(kind) + " " + std::to_string(number) + " claims " +
                    std::to_string(count) + " parameters");
  }
  AceEntry entry;
  entry.menuId = words[0];
  entry.stringId = words[1];
  entry.code = words[2];
  entry.flags = words[3];
  // After five fixed words come `count` types, then `count` title ids. With two parameters the
  // types are words 5 and 6, the titles words 7 and 8, and the whole entry is 9 words.
  entry.types.assign(words + 5, words + 5 + count);
  entry.titleIds.assign(words + 5 + count, words + 5 + 2 * count);
  entry.words.assign(words, words + 5 + 2 * count);
  return entry;
}

std::string Plugin::displayString(AceKind kind, int number) {
  // Zeroed, so a plug-in that writes nothing yields an empty string.
  char buffer[kTextBufferSize] = {};
  switch (kind) {
    case AceKind::Condition:
      exports_.GetConditionString(context(), number, buffer, 0);
      break;
    case AceKind::Action:
      exports_.GetActionString(context(), number, buffer, 0);
      break;
    case AceKind::Expression:
      exports_.GetExpressionString(context(), number, buffer, 0);
      break;
  }
  return fromBuffer(buffer);
}

std::string Plugin::parameterTitle(AceKind kind, int number, int position) {
  char buffer[kTextBufferSize] = {};
  switch (kind) {
    case AceKind::Condition:
      exports_.GetConditionTitle(context(), number, position, buffer, kTextBufferSize);
      break;
    case AceKind::Action:
      exports_.GetActionTitle(context(), number, position, buffer, kTextBufferSize);
      break;
    case AceKind::Expression:
      // Expression parameters have their titles behind GetExpressionParam; GetExpressionTitle
      // names the expression itself.
      exports_.GetExpressionParam(context(), number, position, buffer, 0);
      break;
  }
  return fromBuffer(buffer);
}

std::string Plugin::expressionTitle(int number) {
  char buffer[kTextBufferSize] = {};
  exports_.GetExpressionTitle(context(), number, buffer, kTextBufferSize);
  return fromBuffer(buffer);
}

std::vector<MenuEntry> Plugin::menu(AceKind kind) {
  HMENU menu = nullptr;
  switch (kind) {
    case AceKind::Condition:
      menu = exports_.GetConditionMenu(context(), 0, 0);
      break;
    case AceKind::Action:
      menu = exports_.GetActionMenu(context(), 0, 0);
      break;
    case AceKind::Expression:
      menu = exports_.GetExpressionMenu(context(), 0, 0);
      break;
  }
  // Copied out before the menu is destroyed, since DestroyMenu takes the sub-menus with it. A null
  // menu gives an empty list.
  std::vector<MenuEntry> entries = walkMenu(menu);
  if (menu != nullptr) DestroyMenu(menu);
  return entries;
}

int32_t Plugin::codeFromMenu(AceKind kind, int32_t menuId) {
  switch (kind) {
    case AceKind::Condition:
      return exports_.GetConditionCodeFromMenu(context(), menuId);
    case AceKind::Action:
      return exports_.GetActionCodeFromMenu(context(), menuId);
    case AceKind::Expression:
      // Expressions leave the switch for the return below, so every path returns a value.
      break;
  }
  return exports_.GetExpressionCodeFromMenu(context(), menuId);
}

ObjectTexts Plugin::objectTexts(const kestrel::EditObject& edit) {
  // GetObjInfos gets a copy for the same reason as in recordSize().
  kestrel::EditObject copy = edit;
  char name[kTextBufferSize] = {};
  char author[kTextBufferSize] = {};
  char copyright[kTextBufferSize] = {};
  char description[kTextBufferSize] = {};
  char webAddress[kTextBufferSize] = {};
  exports_.GetObjInfos(context(), &copy, name, author, copyright, description, webAddress);
  return {fromBuffer(name), fromBuffer(author), fromBuffer(copyright), fromBuffer(description), fromBuffer(webAddress)};
}

void Plugin::startApp() {
  if (appStarted_) return;
  // Set before the call, so a repeated or nested start does nothing. It is set even without a
  // StartApp export, so EndApp is still called at destruction if the plug-in has one.
  appStarted_ = true;
  if (exports_.StartApp) exports_.StartApp(context(), 0);
}

}  // namespace kestrel::simhost
