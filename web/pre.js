// The page's part of the game's start and of its storage, run inside the module before the
// game's main(): the data folder lives in the browser's IndexedDB (IDBFS), read back before
// the game starts and written back after every commit the game makes. One tab at a time holds
// a workshop; a scenario without a store of its own plays on a folder in memory only.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = Module['cauldronDataDir'];
  FS.mkdir(dir);
  Module['cauldronStorageOk'] = false;
  cauldronMendIdbfs();
  addRunDependency('cauldron-storage');
  cauldronHoldWorkshop(function () {
    cauldronOpenStorage(dir, function () {
      removeRunDependency('cauldron-storage');
    });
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

// One writer per workshop: the tab that holds the store's Web Lock plays it; another tab of
// the same store waits, writing nothing, under a word that it is open elsewhere, and opens it
// once the first lets go (its game ended, the tab closed or crashed: the browser releases a
// dead tab's locks). A scratch store is the page's alone. A browser without Web Locks (before
// Chrome 69, Firefox 96, Safari 15.4) plays unguarded.
function cauldronHoldWorkshop(then) {
  if (Module['cauldronScratch']) return then();
  if (!navigator.locks || !navigator.locks.request) {
    console.log('storage: no Web Locks in this browser: another tab could open this workshop too');
    return then();
  }
  var name = 'cauldron-workshop:' + Module['cauldronStore'];
  function hold() {
    then();
    // Held for as long as the page plays, or until the game ends (cauldronReleaseWorkshop).
    return new Promise(function (release) { Module['cauldronReleaseWorkshop'] = release; });
  }
  navigator.locks.request(name, { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    Module['cauldronWorkshopBusy'](true);
    navigator.locks.request(name, function () {
      Module['cauldronWorkshopBusy'](false);
      return hold();
    });
  });
}

// The browser's IndexedDB, or null where there is none (switched off, some private windows)
// or reaching it throws (a sandboxed frame).
function cauldronIndexedDb() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
  } catch (e) {
    return null;
  }
}

function cauldronOpenStorage(dir, done) {
  if (Module['cauldronScratch']) {
    console.log('storage: a scratch workshop in memory, thrown away with the page');
    return done();
  }
  if (!cauldronIndexedDb()) {
    // Emscripten's IDBFS would abort the whole module here: the folder stays in memory, the game
    // plays, and the page says that nothing will be kept.
    if (Module['cauldronStorageRefused']) Module['cauldronStorageRefused']('this browser has no IndexedDB');
    return done();
  }
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function (err) {
    if (err) {
      // The game still plays, from memory, and the page says that nothing will be kept.
      if (Module['cauldronStorageRefused']) Module['cauldronStorageRefused'](cauldronDescribe(err));
    } else {
      Module['cauldronStorageOk'] = true;
    }
    done();
  });
}

function cauldronDescribe(err) {
  if (!err) return 'unknown error';
  return (err.name && err.name !== 'Error' ? err.name + ': ' : '') + String(err.message || err);
}

// Emscripten 3.1.6's IDBFS reads a failed request's error as `this.error` inside arrow
// functions, where `this` is not the request: the error arrives as undefined and is taken for
// success. Its request handlers also keep a failed put from aborting the transaction, which
// then commits the other files without it, and it never listens for an aborted transaction
// (how a full quota usually shows), whose callback then never comes. These steps replace the
// ones that talk to IndexedDB: a failed request aborts its whole transaction, so the stored
// workshop stays as it was before the commit, and every failure reaches the callback, once.
function cauldronMendIdbfs() {
  function requestError(req, what) {
    return req.error || new Error(what + ' failed');
  }
  IDBFS.getDB = function (name, callback) {
    var db = IDBFS.dbs[name];
    if (db) return callback(null, db);
    var req;
    try {
      req = IDBFS.indexedDB().open(name, IDBFS.DB_VERSION);
    } catch (e) {
      return callback(e);
    }
    if (!req) return callback(new Error('Unable to connect to IndexedDB'));
    req.onupgradeneeded = function (e) {
      var db = e.target.result;
      var transaction = e.target.transaction;
      var fileStore = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
                          ? transaction.objectStore(IDBFS.DB_STORE_NAME)
                          : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!fileStore.indexNames.contains('timestamp')) {
        fileStore.createIndex('timestamp', 'timestamp', { unique: false });
      }
    };
    req.onsuccess = function () {
      IDBFS.dbs[name] = req.result;
      callback(null, req.result);
    };
    req.onerror = function (e) {
      e.preventDefault();
      callback(requestError(req, 'opening the database'));
    };
  };
  IDBFS.getRemoteSet = function (mount, callback) {
    var entries = {};
    IDBFS.getDB(mount.mountpoint, function (err, db) {
      if (err) return callback(err);
      var answered = false;
      function answer(err, set) {
        if (answered) return;
        answered = true;
        callback(err, set);
      }
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        transaction.onabort = function () { answer(transaction.error || new Error('reading the storage was aborted')); };
        var index = transaction.objectStore(IDBFS.DB_STORE_NAME).index('timestamp');
        var req = index.openKeyCursor();
        req.onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) return answer(null, { type: 'remote', db: db, entries: entries });
          entries[cursor.primaryKey] = { 'timestamp': cursor.key };
          cursor.continue();
        };
        req.onerror = function () { answer(requestError(req, 'reading the storage')); };
      } catch (e) {
        answer(e);
      }
    });
  };
  IDBFS.loadRemoteEntry = function (store, path, callback) {
    var req = store.get(path);
    req.onsuccess = function (event) { callback(null, event.target.result); };
    req.onerror = function () { callback(requestError(req, 'reading ' + path)); };
  };
  IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
    var req;
    try {
      req = store.put(entry, path);
    } catch (e) {
      return callback(e);
    }
    req.onsuccess = function () { callback(null); };
    req.onerror = function () { callback(requestError(req, 'writing ' + path)); };
  };
  IDBFS.removeRemoteEntry = function (store, path, callback) {
    var req = store.delete(path);
    req.onsuccess = function () { callback(null); };
    req.onerror = function () { callback(requestError(req, 'removing ' + path)); };
  };
  IDBFS.reconcile = function (src, dst, callback) {
    var create = [];
    Object.keys(src.entries).forEach(function (key) {
      var e = src.entries[key];
      var e2 = dst.entries[key];
      if (!e2 || e['timestamp'].getTime() != e2['timestamp'].getTime()) create.push(key);
    });
    var remove = [];
    Object.keys(dst.entries).forEach(function (key) {
      if (!src.entries[key]) remove.push(key);
    });
    if (!create.length && !remove.length) return callback(null);

    var db = src.type === 'remote' ? src.db : dst.db;
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return callback(e);
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var failure = null;
    var answered = false;
    function answer(err) {
      if (answered) return;
      answered = true;
      callback(err);
    }
    function done(err) {
      if (!err || failure) return;
      failure = err;
      // Nothing of this commit is kept: the stored files stay as the last whole one left them.
      try {
        transaction.abort();
      } catch (e) {}
    }
    transaction.oncomplete = function () { answer(failure); };
    transaction.onabort = function () {
      answer(failure || transaction.error || new Error('the storage aborted the write'));
    };
    // Folders before the files inside them; files removed before their folders.
    create.sort().forEach(function (path) {
      if (dst.type === 'local') {
        IDBFS.loadRemoteEntry(store, path, function (err, entry) {
          if (err) return done(err);
          IDBFS.storeLocalEntry(path, entry, done);
        });
      } else {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) return done(err);
          IDBFS.storeRemoteEntry(store, path, entry, done);
        });
      }
    });
    remove.sort().reverse().forEach(function (path) {
      if (dst.type === 'local') IDBFS.removeLocalEntry(path, done);
      else IDBFS.removeRemoteEntry(store, path, done);
    });
  };
}

// Writes the data folder back to IndexedDB. A commit that comes while one is under way is
// written by one more pass after it, so the last state always reaches the storage. A write
// that fails is said once, until one succeeds again; the next commit writes everything that
// changed since the last whole one.
(function () {
  var busy = false;
  var again = false;
  var waiting = [];
  var failed = false;
  var askedToKeep = false;
  // Calls `done` once every write asked for so far has finished.
  Module['cauldronWhenPersisted'] = function (done) {
    if (busy) waiting.push(done);
    else done();
  };
  // The browser may evict a site's storage when the disk runs short, unless the site asks to be
  // kept: asked once, after a write that followed the player's first touch (Firefox asks the
  // player, and a question before any play would make no sense).
  function askToKeep() {
    if (askedToKeep || !Module['cauldronTouched'] || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    navigator.storage.persisted().then(function (kept) {
      return kept || navigator.storage.persist();
    }).then(function (kept) {
      Module['cauldronStorageKept'] = kept;
      console.log('storage: ' + (kept ? 'kept by the browser' : 'the browser may clear it when short of space'));
    }).catch(function () {});
  }
  Module['cauldronPersist'] = function () {
    if (!Module['cauldronStorageOk']) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        Module['cauldronPersistFailures'] = (Module['cauldronPersistFailures'] || 0) + 1;
        if (!failed && Module['cauldronStorageFailed']) Module['cauldronStorageFailed'](cauldronDescribe(err));
        failed = true;
      } else {
        if (failed && Module['cauldronStorageRecovered']) Module['cauldronStorageRecovered']();
        failed = false;
        Module['cauldronPersisted'] = (Module['cauldronPersisted'] || 0) + 1;
        askToKeep();
      }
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
