#pragma once
#include <string>
#include <string_view>

namespace tk {

// A physical key's name as SDL spells it ("keypad enter" gives "Keypad Enter"); "" for a
// name SDL does not know.
std::string CanonicalKeyName(std::string_view name);

}  // namespace tk
