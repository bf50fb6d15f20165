#pragma once

namespace tk {

// The browser keeps the player's files (settings, Records.dat) in an in-memory file system whose
// folder under $HOME is copied to the browser's storage (IndexedDB) by the page: called after
// every save, so a reload finds what was saved. Nothing to do on the desktop, where a save is
// already on disk.
void SaveToStorage();

}  // namespace tk
