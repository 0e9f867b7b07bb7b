// The page around the game: checks the browser can run it, shows the download's progress,
// keeps the saves in the browser's storage, pauses the game while the page is hidden or the
// phone is upright, turns fingers leaving the screen into cancelled touches, unlocks audio
// on the first touch, and reports anything that stops the game on the page and in the
// console instead of leaving a blank canvas.
'use strict';

(function () {
  const SAVE_DIR = '/persist';
  const SETTINGS_FILE = SAVE_DIR + '/settings.json';
  const GAME_SCRIPT = 'pitcrew.js';
  const GAME_WASM = 'pitcrew.wasm';
  const GAME_DATA = 'pitcrew.data';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');

  // ---- messages on the page
  let failed = false;
  function fail(title, detail) {
    console.error('Pit Crew: ' + title + (detail ? ': ' + detail : ''));
    if (failed) return;
    failed = true;
    document.getElementById('failure-title').textContent = title;
    document.getElementById('failure-detail').textContent = detail || '';
    document.body.classList.add('failed');
  }
  document.getElementById('failure-retry').addEventListener('click', () => location.reload());

  let noticeTimer = 0;
  function notice(text, seconds) {
    console.warn('Pit Crew: ' + text);
    const box = document.getElementById('notice');
    box.textContent = text;
    box.classList.add('shown');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => box.classList.remove('shown'), (seconds || 6) * 1000);
  }

  // ---- what the browser must have
  function missingWebGL() {
    // A throwaway canvas, never added to the page, so the game's stays the only one.
    const probe = document.createElement('canvas');
    let gl = null;
    try {
      gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
    } catch (e) {
      gl = null;
    }
    if (!gl) {
      return ['This browser has no WebGL',
              'The game draws with WebGL. Switch on hardware acceleration in the browser\'s settings, or try another browser.'];
    }
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  // ---- the browser's storage
  // localStorage keeps only the match against the offline opponent (the best times are in
  // IndexedDB), so a full one is no reason to stop anything: it is probed by reading.
  function localStore() {
    try {
      const s = window.localStorage;
      s.getItem('pitcrew.match');
      return s;
    } catch (e) {
      return null;
    }
  }

  // The save folder lives in memory while the page is open and is copied to IndexedDB after
  // every save. A copy that fails is kept in memory and tried again, and the player is told.
  const saves = {
    folder: null,
    state: 'starting',  // 'kept', 'unread' (never overwrite what could not be read), 'other-tab', 'none'
    syncing: false,
    again: false,
    failures: 0,
    writes: 0,
    lastError: null,
    retryTimer: 0,
  };
  const RETRY_FIRST_MS = Number(params.get('saveRetryMs') || 5000);
  const RETRY_MOST_MS = 60000;

  function storageFailed(why) {
    notice('Your best times cannot be kept in this browser (' + why +
           '). Private browsing and blocked storage do this; the game plays on.', 10);
  }

  function syncSaves() {
    const folder = saves.folder;
    if (!folder || saves.state !== 'kept') return;
    if (saves.syncing) {
      saves.again = true;
      return;
    }
    clearTimeout(saves.retryTimer);
    if (!folder.changed()) return;
    saves.syncing = true;
    folder.store().then(() => {
      saves.writes++;
      if (saves.failures) notice('Your best times are saved again.', 6);
      saves.failures = 0;
      saves.lastError = null;
    }, (e) => {
      saves.failures++;
      saves.lastError = window.PitCrewSaves.errorText(e);
      const full = /quota/i.test(saves.lastError);
      notice('Your best time could not be saved (' + (full ? 'the browser\'s storage is full' : saves.lastError) +
             '). It is kept while this page stays open and saving is tried again' +
             (full ? '; freeing space in the browser\'s settings helps.' : '.'), 12);
      const wait = Math.min(RETRY_MOST_MS, RETRY_FIRST_MS * Math.pow(2, saves.failures - 1));
      saves.retryTimer = setTimeout(syncSaves, wait);
    }).finally(() => {
      saves.syncing = false;
      if (saves.again) {
        saves.again = false;
        syncSaves();
      }
    });
  }

  // One tab keeps the saves: two would each write their own table over the other's.
  function claimSaves() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('pitcrew-saves', { ifAvailable: true }, (lock) => {
        resolve(!!lock);
        return lock ? new Promise(() => {}) : null;  // held until the page closes
      }).catch(() => resolve(true));
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    let idb = null;
    try {
      idb = window.indexedDB;
    } catch (e) {
      idb = null;
    }
    if (!idb) {
      saves.state = 'none';
      storageFailed('no IndexedDB');
      return;
    }
    const folder = new window.PitCrewSaves.SaveFolder({ FS, root: SAVE_DIR, timeoutMs: Number(params.get('storageTimeoutMs') || 8000) });
    saves.folder = folder;
    Module.addRunDependency('saves');
    Promise.all([claimSaves(), folder.load().then(() => null, (e) => e)]).then(([owner, readError]) => {
      if (readError) {
        saves.state = 'unread';
        notice('Your saved best times could not be read (' + window.PitCrewSaves.errorText(readError) +
               '). The game plays on, but times set now are not saved: reload the page to try again.', 15);
      } else if (!owner) {
        saves.state = 'other-tab';
        notice('Pit Crew is open in another tab, which keeps the best times. Times set in this tab are ' +
               'not saved: close the other tab and reload this one to save here.', 15);
      } else {
        saves.state = 'kept';
      }
      Module.removeRunDependency('saves');
    });
  }

  // ---- the downloads. The wasm and the asset package start at once (the page's head already
  // asked for them); the wasm compiles while it arrives; each is checked against this build's
  // sizes and digests (build.js) before it is used, and the bar counts what arrived against
  // those sizes, so it neither runs ahead under compression nor steps back.
  const BUILD = window.PitCrewBuild;
  const arrived = {};
  function showProgress() {
    let loaded = 0, total = 0;
    for (const name of [GAME_WASM, GAME_DATA]) {
      const size = BUILD.files[name].size;
      total += size;
      loaded += Math.min(arrived[name] || 0, size);
    }
    const percent = Math.floor(100 * loaded / total);
    document.getElementById('loading-fill').style.width = percent + '%';
    document.getElementById('loading').setAttribute('aria-valuenow', String(percent));
    document.getElementById('loading-detail').textContent =
      'Loading… ' + (loaded / 1e6).toFixed(1) + ' of ' + (total / 1e6).toFixed(1) + ' MB';
  }

  class Damaged extends Error {}

  async function digestOf(bytes) {
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // Throws Damaged unless `bytes` are the file this build names. The digest needs a secure
  // context (https or this machine); elsewhere the size alone is checked.
  async function checkArrived(name, bytes) {
    const want = BUILD.files[name];
    if (bytes.byteLength !== want.size) {
      throw new Damaged(name + ' arrived incomplete (' + bytes.byteLength + ' of ' + want.size + ' bytes)');
    }
    if (window.crypto && crypto.subtle && (await digestOf(bytes)) !== want.sha256) {
      throw new Damaged(name + ' arrived damaged (its contents are not this version\'s)');
    }
  }

  async function collect(name, stream) {
    const reader = stream.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      arrived[name] = size;
      showProgress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes;
  }

  async function fetchBody(name) {
    let response;
    try {
      response = await fetch(name, { credentials: 'same-origin' });
    } catch (e) {
      throw new Error(name + ' did not download (' + e.message + ')');
    }
    if (!response.ok) throw new Error(name + ' did not download (HTTP ' + response.status + ')');
    return response.body;
  }

  async function downloadChecked(name) {
    const bytes = await collect(name, await fetchBody(name));
    await checkArrived(name, bytes);
    return bytes;
  }

  // The wasm compiles from one copy of the stream while the other is counted and checked.
  async function downloadWasm() {
    const [toCompile, toCheck] = (await fetchBody(GAME_WASM)).tee();
    const compiled = WebAssembly.compileStreaming(
      new Response(toCompile, { headers: { 'Content-Type': 'application/wasm' } }));
    compiled.catch(() => {});  // a damaged file is reported by its check
    await checkArrived(GAME_WASM, await collect(GAME_WASM, toCheck));
    return compiled;
  }

  function downloadFailed(e) {
    if (e instanceof Damaged) {
      fail('A file of the game arrived damaged', e.message + '. Try again; if it happens again, ' +
           'the connection or a proxy is changing the files.');
    } else {
      fail('A file of the game did not download', e.message + '. Check the connection and try again.');
    }
    throw e;
  }

  // ---- the page's state that pauses the game: hidden, or the phone upright
  const portrait = window.matchMedia('(orientation: portrait)');
  let backgroundShown = null;
  function updateBackground() {
    if (!Module.started) return;
    const away = document.visibilityState === 'hidden' || portrait.matches;
    if (away === backgroundShown) return;
    backgroundShown = away;
    Module._pitcrew_set_background(away ? 1 : 0);
    // Sound stops with the game: a suspended context costs the phone nothing.
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && audioUnlocked) (away ? context.suspend() : context.resume()).catch(() => {});
    if (away) syncSaves();
  }
  document.addEventListener('visibilitychange', updateBackground);
  portrait.addEventListener('change', updateBackground);
  window.addEventListener('pagehide', syncSaves);

  // ---- touches: no page gestures, and a finger leaving the screen is a cancelled touch
  function cancelFingers(event, onlyOutside) {
    if (!Module.started) return;
    const box = canvas.getBoundingClientRect();
    for (const t of event.changedTouches) {
      const outside = t.clientX < box.left || t.clientX >= box.right ||
                      t.clientY < box.top || t.clientY >= box.bottom;
      if (!onlyOutside || outside) Module._pitcrew_cancel_finger(t.identifier);
    }
  }
  // Capture on the window runs before the game's own handlers on the canvas.
  window.addEventListener('touchmove', (e) => cancelFingers(e, true), { capture: true, passive: true });
  window.addEventListener('touchcancel', (e) => cancelFingers(e, false), { capture: true, passive: true });
  // The page's own buttons (try again, restart for a new version) keep their taps: a
  // prevented touch would never become their click.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => {
      if (!(e.target instanceof Element && e.target.closest('button'))) e.preventDefault();
    }, { passive: false });
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('selectstart', (e) => e.preventDefault());

  // The sound's context is made here and handed to SDL, which takes one it finds: a
  // browser that refuses to make one (a policy, no audio device) then leaves SDL finding
  // none, and the game plays silently instead of stopping at its start.
  function makeAudioContext() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      Module.SDL2 = { audioContext: new Context() };
    } catch (e) {
      window.AudioContext = undefined;
      window.webkitAudioContext = undefined;
      notice('This browser gave the game no sound (' + (e.message || e.name) + '); it plays silently.', 8);
    }
  }

  // Browsers start audio only after a gesture: the first touch (or click, or key) resumes it.
  let audioUnlocked = false;
  function unlockAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
    if (!context || context.state !== 'running') return;
    audioUnlocked = true;
    for (const type of ['touchend', 'mousedown', 'keydown']) {
      window.removeEventListener(type, unlockAudio, true);
    }
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlockAudio, true);
  }

  // ---- full screen and landscape, asked for on the first tap (browsers allow neither
  // without one); a mouse click on a desktop leaves the window as it is
  function takeTheScreen() {
    window.removeEventListener('touchend', takeTheScreen, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen ||
        window.matchMedia('(display-mode: fullscreen)').matches) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      return null;
    }).catch(() => {});  // refused: the page plays as it is
  }
  window.addEventListener('touchend', takeTheScreen, true);

  // ---- offline, and new versions: the service worker keeps this build; a new one, once it
  // has arrived whole, is offered on a menu only, never during a stop, a drill or a round
  const MENU_SCENES = ['QRN_MainMenuOrvek', 'QRN_RecordsOrvek', 'QRN_AboutOrvek', 'QRN_Multiplayer'];
  const UPDATE_CHECK_MS = Number(params.get('updateCheckMs') || 30 * 60 * 1000);
  let waitingWorker = null, updateTimer = 0;
  function onAMenu() {
    if (!Module.started) return false;
    const scene = JSON.parse(Module.UTF8ToString(Module._pitcrew_state_json())).scene;
    return MENU_SCENES.indexOf(scene) >= 0;
  }
  function offerUpdate(worker) {
    waitingWorker = worker;
    clearInterval(updateTimer);
    const bar = document.getElementById('update');
    const follow = () => bar.classList.toggle('shown', document.visibilityState === 'visible' && onAMenu());
    follow();
    updateTimer = setInterval(follow, 500);
  }
  document.getElementById('update').addEventListener('click', () => {
    if (!waitingWorker || !onAMenu()) return;
    document.getElementById('update').classList.remove('shown');
    clearInterval(updateTimer);
    // The saves first: the new version reads them from the browser's storage.
    syncSaves();
    const started = performance.now();
    const handOver = () => {
      if (saves.syncing && performance.now() - started < 5000) return setTimeout(handOver, 50);
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      waitingWorker.postMessage('take-over');
      return null;
    };
    handOver();
  });
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const waiting = () => {
        if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
      };
      waiting();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (worker) worker.addEventListener('statechange', waiting);
      });
      setInterval(() => registration.update().catch(() => {}), UPDATE_CHECK_MS);
    }).catch((e) => console.warn('Pit Crew: this page will not work offline (' + e.message + ')'));
  }

  // ---- engine log lines worth a word on the page
  function logLine(text) {
    console.log(text);
    if (/^settings .*(moved to|cannot)/.test(text)) {
      notice('Your saved best times could not be read and were kept aside; the game starts with an empty table.', 10);
    }
  }

  // ---- the test hook: reads, never drives
  window.pitcrew = {
    state() {
      if (!Module.started) return null;
      return Module.UTF8ToString(Module._pitcrew_state_json());
    },
    // Touches the game has been handed: {began, ended, cancelled, active}.
    touches() {
      if (!Module.started) return null;
      return JSON.parse(Module.UTF8ToString(Module._pitcrew_touch_counts()));
    },
    // Turns of the game's frame loop and how many drew: {turns, drawn}.
    frames() {
      if (!Module.started) return null;
      return JSON.parse(Module.UTF8ToString(Module._pitcrew_frame_counts()));
    },
    firstFrameAt: null,     // performance.now() of the first frame drawn
    build: BUILD && BUILD.id,  // the build this page runs
    updateOffered() {
      return document.getElementById('update').classList.contains('shown');
    },
    // The save folder's copy to the browser's storage: {state, syncing, failures, writes, lastError}.
    saves() {
      return { state: saves.state, syncing: saves.syncing, failures: saves.failures,
               writes: saves.writes, lastError: saves.lastError };
    },
    heapBytes() {
      return Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0;
    },
  };

  // ---- the game module
  const store = localStore();
  const manager = new window.PitCrewMatch.AppWarpManager({
    storage: store,
    delayMs: Number(params.get('opponentDelayMs') || 1500),
    seed: params.has('opponentSeed') ? Number(params.get('opponentSeed')) : null,
    playerName: params.get('playerName') || 'You',
    deliver(parameters) {
      if (!Module.started) return;
      callGame('_pitcrew_turn_state', JSON.stringify(parameters));
    },
    // Real matches when the match service answers: the page's own origin (pitcrew-server
    // serves the page) or the `server` option; the invite link's `join` names a friend's match.
    service: {
      base: params.get('server') || '',
      joinCode: params.get('join'),
      notice(kind, detail) {
        if (Module.started) callGame('_pitcrew_match_notice', kind, detail);
      },
      readReplay() {
        try {
          return Module.FS.readFile(SAVE_DIR + '/multiplayer-round.replay');
        } catch (e) {
          return null;
        }
      },
    },
  });
  // Calls the game's exported `name` with strings, copied into its memory for the call.
  function callGame(name, ...texts) {
    const pointers = texts.map((text) => {
      const size = Module.lengthBytesUTF8(text) + 1;
      const at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      return at;
    });
    Module[name](...pointers);
    pointers.forEach((at) => Module._free(at));
  }
  window.pitcrew.match = manager;

  var Module = (window.Module = {
    canvas: canvas,
    started: false,
    settingsPath: SETTINGS_FILE,
    // The Java classes the game calls on the phone, by class path.
    javaClasses: { 'com/tolbin/appwarp/AppWarpManager': manager },
    print: (text) => console.debug(text),  // the developer's trace lines
    printErr: logLine,
    locateFile(path) {
      return path;
    },
    // The asset package, downloaded and checked by the page before the loader runs.
    getPreloadedPackage(name, size) {
      return dataArrived.buffer;
    },
    instantiateWasm(imports, receive) {
      wasmCompiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => fail('The game did not load', e.message));
      return {};
    },
    preRun: [mountSaves],
    onAbort(what) {
      fail('The game stopped', String(what));
    },
    // Called by the game once its first frame is drawn.
    onFirstFrame() {
      window.pitcrew.firstFrameAt = performance.now();
      document.body.classList.add('started');
    },
    onGameStarted() {
      Module.started = true;
      updateBackground();
      keepOffline();
    },
    onSettingsWritten: syncSaves,
    onStartFailed(why) {
      fail('The game cannot draw on this page', why);
    },
    // The player chose Exit: a page cannot close itself, so it says so and offers a restart.
    onGameEnded() {
      syncSaves();
      document.getElementById('failure-title').textContent = 'Pit Crew has ended';
      document.getElementById('failure-detail').textContent = 'Close the tab, or play again.';
      document.getElementById('failure-retry').textContent = 'Play again';
      document.body.classList.add('failed');
    },
    // The game has checked it is an http or https address. With noopener the browser says
    // nothing of whether the tab opened, so the call counts as made.
    openAddress(url) {
      window.open(url, '_blank', 'noopener');
      return true;
    },
  });

  // Errors before the game runs (a package that did not download throws from its loader).
  window.addEventListener('error', (e) => {
    if (document.body.classList.contains('started')) return;
    // A preload the browser gave up is fetched again by the download that needs it, which
    // reports its own failure.
    if (e.target && e.target.tagName === 'LINK') return;
    const source = e.target && e.target !== window && (e.target.src || e.target.href);
    const message = e.message || (e.error && e.error.message) || (source ? source.replace(/^.*\//, '') + ' did not load' : 'unknown error');
    if (/NetworkError|did not download|: http/i.test(message) || e.target !== window) {
      fail('A file of the game did not download', message + '. Check the connection and try again.');
    } else {
      fail('The game did not start', message);
    }
  }, true);
  window.addEventListener('unhandledrejection', (e) => {
    if (!document.body.classList.contains('started')) {
      fail('The game did not start', String(e.reason && e.reason.message || e.reason));
    }
  });

  // From here on this script reports what goes wrong itself.
  window.pitcrewPageRunning = true;
  if (!BUILD || !BUILD.files[GAME_DATA]) {
    fail('A file of the game did not download', 'build.js is missing. Check the connection and try again.');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly',
         'Open the page in a current Chrome, Firefox, Safari or Edge (WebAssembly may also be switched off by a policy).');
    return;
  }
  const wasmCompiled = downloadWasm().catch(downloadFailed);
  wasmCompiled.catch(() => {});  // reported by downloadFailed
  const dataDownload = downloadChecked(GAME_DATA).catch(downloadFailed);
  let dataArrived = null;
  // The WebGL check waits until the downloads are under way.
  const noGl = missingWebGL();
  if (noGl) {
    fail(noGl[0], noGl[1]);
    return;
  }
  showProgress();
  dataDownload.then((bytes) => {
    dataArrived = bytes;
    makeAudioContext();
    const script = document.createElement('script');
    script.src = GAME_SCRIPT;
    script.async = true;
    script.onerror = () => fail('A file of the game did not download', GAME_SCRIPT + ' could not be fetched. Check the connection and try again.');
    document.body.appendChild(script);
  }, () => {});
})();
