#include "toolkit/KeyNames.h"

#include <SDL.h>

namespace tk {

std::string CanonicalKeyName(std::string_view name) {
    // SDL's table of names is plain data: it needs no SDL_Init.
    const SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    if (name.empty() || sc == SDL_SCANCODE_UNKNOWN) return "";
    return SDL_GetScancodeName(sc);
}

}  // namespace tk
