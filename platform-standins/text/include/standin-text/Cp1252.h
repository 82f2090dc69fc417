// Windows code page 1252, the "ANSI" code page of the host's machines: the
// -A functions of the Win32 stand-in hand strings out in it, the texts of
// resources and their names included.
#pragma once

#include <string>

namespace standin {

// '?' for a character that code page 1252 cannot show, as Windows'
// best-fit-free conversion does.
char utf16ToCp1252(char16_t c);

std::string utf16ToCp1252(const std::u16string& text);

}  // namespace standin
