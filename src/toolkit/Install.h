#pragma once
#include <string>

namespace tk {

// Where the running copy keeps its files. A copy run from where it was built or unpacked finds
// everything beside its executable; an installed copy (a package, `cmake --install`) is told so
// by a marker beside its executable, which also names its data folder.
struct GameFolders {
    std::string data;        // pictures, music and fonts; ends in '/'
    bool installed = false;  // nothing may ever be written under an installed copy's folders
    // The message catalogues, <code>/LC_MESSAGES/<application id>.mo under it; ends in '/'. Beside
    // the executable in locale/ for a built or unpacked copy; share/locale/ for an installed
    // one (found from its data folder, as the build placed the two).
    std::string locale;
};

// Looks in the real folder of the running executable (symbolic links followed) for the marker
// "data-folder". Without one, the data folder is the executable's folder. With one, the copy is
// installed and the marker's first line that is neither empty nor a '#' comment names the data
// folder, relative to the executable's folder or absolute (an installed copy's is
// "../../../share/games/<application id>/", its catalogues in "../../locale/" from there). A marker
// that cannot be read, names nothing or names a folder that is not there raises tk::Error naming
// it.
GameFolders FindGameFolders();

}  // namespace tk
