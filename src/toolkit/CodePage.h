#pragma once
#include <string>

namespace tk {

// Windows code page 1251, the single-byte Cyrillic code page that the names in Records.dat are
// stored in (the files come from, and must stay readable on, systems that use it).

// UTF-8 to code page 1251. A character the code page lacks, and a byte that is not part of a
// valid UTF-8 sequence, become '?'.
std::string Utf8ToCp1251(const std::string& utf8);
// Code page 1251 to UTF-8. The one byte the code page leaves undefined (0x98) becomes '?'.
std::string Cp1251ToUtf8(const std::string& cp1251);

}  // namespace tk
