// A plug-in loaded by file name the way the host loads it: LoadLibraryA, every
// export bound, GetRunObjectInfos read once. Plug-ins outlive the frames and
// editors that use them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simhost/Ace.h"
#include "simhost/PluginExports.h"
#include "kestrel/host/EditObject.h"
#include "kestrel/host/Exports.h"
#include "kestrel/host/RunObjectInfos.h"

namespace kestrel::simhost {

class Plugin {
 public:
  // Throws HostError naming the file when it is missing, cannot be loaded as a
  // library, is not a plug-in (no GetRunObjectInfos), lacks a run-time export,
  // or reports infos the host cannot use.
  static std::unique_ptr<Plugin> load(const std::string& fileName);

  // EndApp when the application was started, then FreeLibrary.
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::string& fileName() const { return fileName_; }  // as given to load
  const std::string& path() const { return path_; }          // the absolute path loaded
  HMODULE module() const { return module_; }
  PluginExports& exports() { return exports_; }
  // Any symbol of the module; null when there is none.
  FARPROC address(const char* name) const;

  // The host's context block, first argument of the editor and edit-time
  // exports.
  void* context() { return &context_; }

  const kestrel::RunObjectInfos& infos() const { return infos_; }
  int32_t recordSize(const kestrel::EditObject& edit = kestrel::EditObject{});

  // A fresh placed object: CreateObject on a zeroed EditObject, then
  // SetEditSize(width, height).
  kestrel::EditObject createEdit(int width = 32, int height = 32);

  // Routines in the kind's table (its null-terminated length).
  int routineCount(AceKind kind) const;
  // The routine of that number, null when out of range.
  void* routine(AceKind kind, int number) const;

  // Get*Infos of that number decoded; nullopt when the plug-in returns null.
  std::optional<AceEntry> aceEntry(AceKind kind, int number);
  // Get*String.
  std::string displayString(AceKind kind, int number);
  // Title of parameter `position`: Get{Condition,Action}Title or GetExpressionParam.
  std::string parameterTitle(AceKind kind, int number, int position);
  // GetExpressionTitle: the expression's own title.
  std::string expressionTitle(int number);
  // Get*Menu walked into a tree; the menu is destroyed afterwards.
  std::vector<MenuEntry> menu(AceKind kind);
  // Get*CodeFromMenu: the ACE number of a menu command, or -1.
  int32_t codeFromMenu(AceKind kind, int32_t menuId);
  ObjectTexts objectTexts(const kestrel::EditObject& edit = kestrel::EditObject{});

  // StartApp once, on the first frame that uses the plug-in.
  void startApp();

 private:
  Plugin(std::string fileName, std::string path, HMODULE module);
  void bindExports();
  void readInfos();

  std::string fileName_;
  std::string path_;
  HMODULE module_;
  PluginExports exports_;
  kestrel::EditorContext context_{};
  kestrel::RunObjectInfos infos_{};
  int routineCounts_[3] = {0, 0, 0};
  bool appStarted_ = false;
};

}  // namespace kestrel::simhost
