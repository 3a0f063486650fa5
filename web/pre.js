// The page's part of the game's start and of its storage, run inside the module before the
// game's main(): the data folder lives in the browser's IndexedDB (IDBFS), read back before
// the game starts and written back after every commit the game makes.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = Module['cauldronDataDir'];
  FS.mkdir(dir);
  Module['cauldronStorageOk'] = true;
  FS.mount(IDBFS, {}, dir);
  addRunDependency('cauldron-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      // No IndexedDB (switched off, a private window of some browsers): the game still plays,
      // from memory, and the page says that nothing will be kept.
      Module['cauldronStorageOk'] = false;
      if (Module['cauldronStorageRefused']) Module['cauldronStorageRefused'](String(err.message || err));
    }
    removeRunDependency('cauldron-storage');
  });

  // ?script=NAME plays a scenario file served beside the page, as --script does on the desktop.
  var name = Module['cauldronScript'];
  if (name) {
    var url;
    try {
      url = new URL(name, location.href);
    } catch (e) {
      url = null;
    }
    // Only the page's own server: a link must not make the game play someone else's file.
    if (!url || url.origin !== location.origin) {
      Module['arguments'].push('--script', '/script-not-allowed');
      console.error('script ' + name + ' is not on this page\'s server');
      return;
    }
    addRunDependency('cauldron-script');
    fetch(url.href, { cache: 'no-store' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    }).then(function (text) {
      FS.writeFile('/scenario.script', text);
      Module['arguments'].push('--script', '/scenario.script');
      removeRunDependency('cauldron-script');
    }).catch(function (e) {
      console.error('cannot fetch script ' + name + ': ' + e.message);
      // The game then says it cannot read the script, and the run ends as failed.
      Module['arguments'].push('--script', '/script-not-fetched');
      removeRunDependency('cauldron-script');
    });
  }
});

// Writes the data folder back to IndexedDB. A commit that comes while one is under way is
// written by one more pass after it, so the last state always reaches the storage.
(function () {
  var busy = false;
  var again = false;
  var waiting = [];
  var failed = false;
  // Calls `done` once every write asked for so far has finished.
  Module['cauldronWhenPersisted'] = function (done) {
    if (busy) waiting.push(done);
    else done();
  };
  Module['cauldronPersist'] = function () {
    if (!Module['cauldronStorageOk']) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && !failed) {
        failed = true;
        if (Module['cauldronStorageFailed']) Module['cauldronStorageFailed'](String(err.message || err));
      }
      if (!err) failed = false;
      Module['cauldronPersisted'] = (Module['cauldronPersisted'] || 0) + 1;
      if (again) {
        again = false;
        Module['cauldronPersist']();
        return;
      }
      var callbacks = waiting;
      waiting = [];
      callbacks.forEach(function (f) { f(); });
    });
  };
})();

// Each frame's time inside the game, for the figures: Module.cauldronFrames counts the frames,
// the busiest and the total milliseconds, and lists the first 100 over a 60 Hz frame's budget
// as [frame number, ms].
Module['cauldronFrameDone'] = function (ms, first) {
  var f = Module['cauldronFrames'];
  if (!f) f = Module['cauldronFrames'] = { count: 0, busiest: 0, total: 0, slow: [] };
  f.count++;
  f.total += ms;
  if (ms > f.busiest) f.busiest = ms;
  if (ms > 1000 / 60 && f.slow.length < 100) f.slow.push([f.count, Math.round(ms * 10) / 10]);
  if (first && Module['cauldronFirstFrame']) Module['cauldronFirstFrame']();
};
