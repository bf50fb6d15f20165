#pragma once
#include <string>

namespace tk {

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(char32_t c);

}  // namespace tk
