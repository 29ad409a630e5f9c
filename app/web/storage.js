// Saved progress in the browser. The game's store is a file in /progress; the browser keeps
// files in memory, so that folder is mounted on IndexedDB, filled from it before the game starts,
// and copied back after each committed change (the game calls Module.ttSaveProgress) and whenever
// the page is hidden or left, which on a phone is often the last the page hears.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/progress';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tt-progress');
  FS.syncfs(true, function (err) {
    if (err) console.error('torque-trails: saved progress could not be read: ' + err);
    // Only now may the folder be copied out: a copy before the read would write an empty
    // folder over the saved one.
    Module.ttStorage.ready = true;
    removeRunDependency('tt-progress');
  });
});

(function () {
  // One copy runs at a time; changes made while it runs are taken by one more copy after it.
  var running = false;
  var again = false;
  var state = { ready: false, saves: 0, failures: 0, pending: false };
  Module.ttStorage = state;

  function save() {
    if (!state.ready) return;
    if (running) {
      again = true;
      state.pending = true;
      return;
    }
    running = true;
    state.pending = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        state.failures++;
        console.error('torque-trails: saved progress could not be written: ' + err);
      } else {
        state.saves++;
      }
      if (again) {
        again = false;
        save();
      } else {
        state.pending = false;
      }
    });
  }
  Module.ttSaveProgress = save;

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') save();
  });
  window.addEventListener('pagehide', save);
})();
