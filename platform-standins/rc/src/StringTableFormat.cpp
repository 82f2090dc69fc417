#include "ByteWriter.h"
#include "Formats.h"

namespace rc {

// Each bundle holds all 16 entries, a missing string as length 0, and no
// terminators, as the Windows resource compilers write them.
std::map<uint16_t, std::vector<uint8_t>> stringBundles(const std::map<uint16_t, std::u16string>& strings) {
  std::map<uint16_t, std::vector<uint8_t>> bundles;
  for (auto it = strings.begin(); it != strings.end();) {
    uint16_t bundle = static_cast<uint16_t>(it->first / 16 + 1);
    ByteWriter writer;
    for (unsigned entry = 0; entry < 16; ++entry) {
      auto found = strings.find(static_cast<uint16_t>((bundle - 1) * 16 + entry));
      std::u16string text = found == strings.end() ? std::u16string() : found->second;
      writer.word(static_cast<uint16_t>(text.size()));
      writer.utf16(text);
    }
    bundles[bundle] = writer.data();
    while (it != strings.end() && it->first / 16 + 1 == bundle) ++it;
  }
  return bundles;
}

}  // namespace rc
