// Run before the game's main (emcc --pre-js): the player's folder in the browser's storage.
//
// $HOME (/home/web_user: settings.toml under .config/munchfall/, Records.dat under
// .local/share/munchfall/) is an IDBFS mount: read from IndexedDB before main starts, written
// back after every save (tk::SaveToStorage calls Module.saveToStorage). The page's
// Module.beforeStart(done) runs once the folder is there (it asks for the player's name).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/home/web_user';  // emscripten's $HOME
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('munchfall-storage');
  FS.syncfs(true, function (err) {
    if (err && Module.storageProblem) Module.storageProblem('read', err);
    var done = function () { removeRunDependency('munchfall-storage'); };
    if (Module.beforeStart) Module.beforeStart(home, done); else done();
  });
});

// Copies $HOME to IndexedDB. Saves that come while a copy runs are taken by one more copy after
// it, so the last save always reaches the storage.
(function () {
  var running = false, again = false;
  Module.saveToStorage = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err && Module.storageProblem) Module.storageProblem('write', err);
      if (Module.storageSaved) Module.storageSaved(err);
      if (again) { again = false; Module.saveToStorage(); }
    });
  };
})();
