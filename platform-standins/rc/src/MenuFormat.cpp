#include <winapi/windows.h>

#include "ByteWriter.h"
#include "Formats.h"

namespace rc {
namespace {

// A popup carries no id; its items follow it, and MF_END marks the last item
// of every level.
void writeLevel(ByteWriter& writer, const std::vector<MenuEntry>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuEntry& item = items[i];
    uint16_t flags = item.flags;
    if (item.popup) flags |= MF_POPUP;
    if (i + 1 == items.size()) flags |= MF_END;
    writer.word(flags);
    if (!item.popup) writer.word(item.id);
    writer.utf16WithTerminator(item.text);
    if (item.popup) writeLevel(writer, item.items);
  }
}

}  // namespace

std::vector<uint8_t> menuTemplate(const std::vector<MenuEntry>& items) {
  ByteWriter writer;
  writer.word(0);  // version
  writer.word(0);  // header size
  writeLevel(writer, items);
  return writer.data();
}

}  // namespace rc
