// The editor's side of a plug-in: placed objects, their rectangle, their
// picture in an editor window, their properties.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "simhost/Image.h"
#include "kestrel/host/EditObject.h"
#include "kestrel/host/Exports.h"
#include "kestrel/Platform.h"

namespace kestrel::simhost {

class Plugin;
class WindowSurface;

// A property value read through GetPropValue and freed again by the host.
struct PropertyValue {
  uint32_t typeCode = 0;           // slot 4 of its table, e.g. 'INT '
  std::optional<int32_t> integer;  // for 'INT ' values
};

class Editor {
 public:
  // An editor window of that size, its surface made by the MMFS2 stand-in.
  explicit Editor(Plugin& plugin, int windowWidth = 640, int windowHeight = 480);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Plugin& plugin() const { return plugin_; }
  int32_t windowId() const { return context_.windowId; }

  // GetObjectRect of the object placed at (x, y).
  RECT objectRect(kestrel::EditObject& edit, int x, int y);
  // EditorDisplay of the object into `rect` of the editor window; the whole
  // window read back.
  Image display(kestrel::EditObject& edit, const RECT& rect);

  // GetPropValue: nullopt when the plug-in returns null. The host reads the
  // value and frees it through slot 1 of its table.
  std::optional<PropertyValue> property(kestrel::EditObject& edit, uint32_t propertyId);
  // SetPropValue with an integer value of the host's own.
  void setProperty(kestrel::EditObject& edit, uint32_t propertyId, int32_t value);

 private:
  Plugin& plugin_;
  kestrel::EditorContext context_{};
  std::unique_ptr<WindowSurface> window_;
};

}  // namespace kestrel::simhost
