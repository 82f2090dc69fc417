#include "standin-text/Cp1252.h"

namespace standin {
namespace {

// 0x80..0x9F is where code page 1252 differs from ISO 8859-1; the five
// unassigned bytes map to the C1 controls of the same value, as Windows does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char utf16ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::string utf16ToCp1252(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (char16_t c : text) result.push_back(utf16ToCp1252(c));
  return result;
}

}  // namespace standin
