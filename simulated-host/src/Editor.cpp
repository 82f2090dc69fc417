/*
 * Plays the editor towards a plug-in: asks for an object's rectangle and picture, and reads and
 * writes its properties. Each of these calls passes the same context_, which carries the id of the
 * window that display reads back.
 */
#include "simhost/Editor.h"

#include "PropertyValues.h"
#include "WindowSurface.h"
#include "simhost/HostError.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {

Editor::Editor(Plugin& plugin, int windowWidth, int windowHeight) : plugin_(plugin) {
  context_.windowId = nextWindowId();
  window_ = std::make_unique<WindowSurface>(context_.windowId, windowWidth, windowHeight, 24);
}

// Defined here because destroying window_ needs the complete WindowSurface type.
Editor::~Editor() = default;

RECT Editor::objectRect(kestrel::EditObject& edit, int x, int y) {
  RECT rect{x, y, x, y};
  plugin_.exports().GetObjectRect(&context_, &rect, nullptr, &edit);
  return rect;
}

Image Editor::display(kestrel::EditObject& edit, const RECT& rect) {
  // The export takes a pointer to a writable rectangle, so it gets a copy and the caller's stays
  // as it was.
  RECT area = rect;
  plugin_.exports().EditorDisplay(&context_, nullptr, nullptr, &edit, &area);
  return window_->read();
}

std::optional<PropertyValue> Editor::property(kestrel::EditObject& edit, uint32_t propertyId) {
  kestrel::CPropValue* value = plugin_.exports().GetPropValue(&context_, &edit, propertyId);
  if (value == nullptr) return std::nullopt;
  if (value->table == nullptr) {
    throw HostError(plugin_.fileName() + ": GetPropValue of property " + std::to_string(propertyId) +
                    " returned a value without a table");
  }
  PropertyValue result;
  result.typeCode = value->table->typeCode(value);
  // The cast holds for the integer type code alone; another type returns just its code.
  if (result.typeCode == kestrel::kIntTypeCode)
    result.integer = reinterpret_cast<kestrel::CPropIntValue*>(value)->value;
  // The value is given up here, so whatever the result needs must be copied out before.
  value->table->dispose(value);
  return result;
}

void Editor::setProperty(kestrel::EditObject& edit, uint32_t propertyId, int32_t value) {
  HostIntValue hostValue = makeHostIntValue(value);
  plugin_.exports().SetPropValue(&context_, &edit, propertyId, &hostValue->base);
}

}  // namespace kestrel::simhost
