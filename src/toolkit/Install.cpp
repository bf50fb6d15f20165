#include "toolkit/Install.h"

#include "toolkit/Files.h"

namespace tk {

GameFolders FindGameFolders() {
    GameFolders f;
    f.data = ExecutableFolder();
    return f;
}

}  // namespace tk
