#pragma once
#include <string>

#include "toolkit/Keyboard.h"

namespace tk {

// Who the application is, handed to the toolkit by it: the name it goes by, the name its files
// are kept under, and what its keys and pad buttons do.
struct AppInfo {
    std::string title;  // as the player reads it; starts each line the toolkit warns with
    // In paths: the settings in $XDG_CONFIG_HOME/<id>/, the catalogues as <id>.mo.
    std::string id;
    Controls controls;
};

}  // namespace tk
