// RT_STRING resources are bundles of 16 strings: string `id` is entry id % 16
// of bundle id / 16 + 1, each entry a length word followed by that many UTF-16
// units, an empty entry standing for a missing string.
#include <algorithm>
#include <cstring>

#include "EntryPoint.h"
#include "Resources.h"
#include "standin-text/Cp1252.h"

using namespace standin;

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize) {
  return standin::entry<int>(0, [&]() -> int {
    if (!buffer || bufferSize <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    buffer[0] = '\0';
    ResourceBytes bundle = findResourceBytes(instance, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
    if (!bundle.data) return 0;
    WordReader reader(bundle);
    for (UINT skipped = 0; skipped < id % 16 && reader.ok(); ++skipped) reader.skip(2u * reader.word());
    std::string text = utf16ToCp1252(reader.counted(reader.word()));
    if (!reader.ok() || text.empty()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return 0;
    }
    size_t copied = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
  });
}
