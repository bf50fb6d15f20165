#include "toolkit/Storage.h"

#include <sstream>

#include "toolkit/Settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tk {

void SaveToStorage() {
#ifdef __EMSCRIPTEN__
    // The page's copy to IndexedDB runs in the background; a failure is shown on the page.
    EM_ASM(if (Module.saveToStorage) Module.saveToStorage(););
#endif
}

std::string BrowserPlayerName() {
    const std::string path = SettingsPath();
    std::ostringstream quiet;  // the game names the file's problems when it reads it itself
    const std::string name = path.empty() ? std::string() : LoadSettings(path, quiet).playerName;
    return name.empty() ? std::string("Unknown") : name;
}

}  // namespace tk
