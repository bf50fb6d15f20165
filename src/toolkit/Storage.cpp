#include "toolkit/Storage.h"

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

}  // namespace tk
