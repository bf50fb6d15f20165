#pragma once
#include <string>

namespace tk {

// Where the running copy keeps its files. A copy run from where it was built or unpacked finds
// everything beside its executable; an installed copy (a package, `cmake --install`) is told so
// by a marker beside its executable, which also names its data folder.
struct GameFolders {
    std::string data;        // pictures, music and fonts; ends in '/'
    bool installed = false;  // nothing may ever be written under an installed copy's folders
};

GameFolders FindGameFolders();

}  // namespace tk
