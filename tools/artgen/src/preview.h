// Contact sheet and mock scenes for looking at the art the way the game shows it.
#pragma once

#include <string>

#include "art.h"

namespace art {

void writePreviews(const std::string& sheetPath, const Pictures& game, const Pictures& embed,
                   Text& text);

}  // namespace art
