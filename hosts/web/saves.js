// The game's save folder in the browser's IndexedDB. The game writes its files into an
// in-memory folder; this copies that folder to IndexedDB and back, and says plainly when the
// browser's storage fails: a write that aborts (a full quota), a store that never answers
// (both end in a rejection after a time limit, never in silence), or another tab that
// already keeps the saves. The records use the layout emscripten's IDBFS used, so saves
// made by earlier builds of the page are read as they are.
'use strict';

(function () {
  const DB_VERSION = 21;
  const STORE = 'FILE_DATA';

  function withTimeout(promise, ms, what) {
    let timer = 0;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(what + ' did not answer within ' + ms / 1000 + ' s')), ms);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  function errorText(e) {
    if (!e) return 'unknown error';
    return e.name && e.name !== 'Error' ? e.name + (e.message ? ': ' + e.message : '') : String(e.message || e);
  }

  function openDatabase(name) {
    return new Promise((resolve, reject) => {
      const request = window.indexedDB.open(name, DB_VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE)
          : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is held by an older copy of the page'));
    });
  }

  // Resolves when the transaction is in the store, rejects when it aborts or fails.
  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new Error('the write was aborted'));
      transaction.onerror = (e) => e.preventDefault();  // the abort that follows reports it
    });
  }

  // The files of folder `root` in the in-memory file system: path -> {timestamp, mode, contents}.
  function localFiles(FS, root) {
    const files = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          files.set(path, { timestamp: st.mtime, mode: st.mode });
          walk(path);
        } else if (FS.isFile(st.mode)) {
          files.set(path, { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(path) });
        }
      }
    };
    walk(root);
    return files;
  }

  function sameEntry(a, b) {
    if (!a || !b || a.mode !== b.mode || a.timestamp.getTime() !== b.timestamp.getTime()) return false;
    if (!a.contents || !b.contents) return !a.contents && !b.contents;
    if (a.contents.length !== b.contents.length) return false;
    for (let i = 0; i < a.contents.length; i++) if (a.contents[i] !== b.contents[i]) return false;
    return true;
  }

  class SaveFolder {
    // options: {FS, root, timeoutMs}
    constructor(options) {
      this.FS = options.FS;
      this.root = options.root;
      this.timeoutMs = options.timeoutMs || 8000;
      this.db = null;
      this.written = new Map();  // what the store holds, as far as this page knows
    }

    // Reads the stored folder into memory. Rejects (the folder then stays as it is) when the
    // store fails or does not answer in time.
    async load() {
      this.db = await withTimeout(openDatabase(this.root), this.timeoutMs, "the browser's storage");
      this.db.onversionchange = () => this.db.close();
      const transaction = this.db.transaction([STORE], 'readonly');
      const store = transaction.objectStore(STORE);
      const entries = new Map();
      await withTimeout(new Promise((resolve, reject) => {
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return resolve();
          entries.set(String(c.key), c.value);
          c.continue();
        };
        cursor.onerror = () => reject(cursor.error);
      }), this.timeoutMs, "the browser's storage");
      const FS = this.FS;
      for (const path of [...entries.keys()].sort()) {
        if (!path.startsWith(this.root + '/')) continue;
        const e = entries.get(path);
        if (FS.isDir(e.mode)) {
          try { FS.mkdir(path, e.mode); } catch (err) { /* already there */ }
        } else {
          FS.writeFile(path, e.contents, { canOwn: true });
          FS.chmod(path, e.mode);
        }
        FS.utime(path, e.timestamp, e.timestamp);
      }
      this.written = localFiles(FS, this.root);
    }

    // True when the in-memory folder differs from what was last written.
    changed() {
      const now = localFiles(this.FS, this.root);
      if (now.size !== this.written.size) return true;
      for (const [path, e] of now) if (!sameEntry(e, this.written.get(path))) return true;
      return false;
    }

    // Writes the in-memory folder's changes in one transaction. Resolves once they are in the
    // store; rejects when the write aborts (QuotaExceededError) or does not finish in time.
    async store() {
      if (!this.db) this.db = await withTimeout(openDatabase(this.root), this.timeoutMs, "the browser's storage");
      const now = localFiles(this.FS, this.root);
      const transaction = this.db.transaction([STORE], 'readwrite');
      const done = finished(transaction);
      const files = transaction.objectStore(STORE);
      for (const [path, e] of now) if (!sameEntry(e, this.written.get(path))) files.put(e, path);
      for (const path of this.written.keys()) if (!now.has(path)) files.delete(path);
      try {
        await withTimeout(done, this.timeoutMs, 'saving to the browser\'s storage');
      } catch (e) {
        try { transaction.abort(); } catch (ignored) { /* already over */ }
        throw e;
      }
      this.written = now;
    }
  }

  window.PitCrewSaves = { SaveFolder, errorText, withTimeout };
})();
