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
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return ['This browser cannot run WebAssembly',
              'Open the page in a current Chrome, Firefox, Safari or Edge (WebAssembly may also be switched off by a policy).'];
    }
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
  function localStore() {
    try {
      const s = window.localStorage;
      const probe = 'pitcrew.probe';
      s.setItem(probe, '1');
      s.removeItem(probe);
      return s;
    } catch (e) {
      return null;
    }
  }

  let storageWorks = true;
  function storageFailed(why) {
    if (!storageWorks) return;
    storageWorks = false;
    notice('Your best times cannot be kept in this browser (' + why +
           '). Private browsing and full storage do this; the game plays on.', 10);
  }

  let syncing = false, syncAgain = false;
  function syncSaves() {
    if (!storageWorks || !Module.FS) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) storageFailed('writing failed: ' + (err.message || err.name || err));
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  function mountSaves() {
    // FS and IDBFS are globals of the game's own script, which runs this.
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    let idb = null;
    try {
      idb = window.indexedDB;
    } catch (e) {
      idb = null;
    }
    if (!idb) {
      storageFailed('no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, SAVE_DIR);
    Module.addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) storageFailed('reading failed: ' + (err.message || err.name || err));
      Module.removeRunDependency('saves');
    });
  }

  // ---- download progress: the wasm (fetched here) and the asset package (fetched by the
  // loader emscripten writes, which reports through setStatus)
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const loaded = progress.wasm[0] + progress.data[0];
    const total = Math.max(progress.wasm[1], progress.wasm[0]) + Math.max(progress.data[1], progress.data[0]);
    const share = total > 0 ? Math.min(1, loaded / total) : 0;
    const percent = Math.round(share * 100);
    document.getElementById('loading-fill').style.width = percent + '%';
    document.getElementById('loading').setAttribute('aria-valuenow', String(percent));
    document.getElementById('loading-detail').textContent = total > 0
      ? 'Loading… ' + (loaded / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB'
      : 'Loading…';
  }

  async function download(url, part) {
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch (e) {
      throw new Error(url + ' did not download (' + e.message + ')');
    }
    if (!response.ok) throw new Error(url + ' did not download (HTTP ' + response.status + ')');
    // Content-Length is the compressed size when the server compresses; the bar then only
    // fills early, which is harmless.
    progress[part][1] = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      progress[part][0] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      progress[part][0] = size;
      showProgress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes.buffer;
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
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('selectstart', (e) => e.preventDefault());

  // Browsers start audio only after a gesture: the first touch (or click, or key) resumes it.
  function unlockAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
    if (!context || context.state !== 'running') return;
    for (const type of ['touchend', 'mousedown', 'keydown']) {
      window.removeEventListener(type, unlockAudio, true);
    }
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlockAudio, true);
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
      const text = JSON.stringify(parameters);
      const size = Module.lengthBytesUTF8(text) + 1;
      const at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      Module._pitcrew_turn_state(at);
      Module._free(at);
    },
  });
  window.pitcrew.match = manager;

  var Module = (window.Module = {
    canvas: canvas,
    started: false,
    settingsPath: SETTINGS_FILE,
    // The Java classes the game calls on the phone, by class path.
    javaClasses: { 'com/tolbin/appwarp/AppWarpManager': manager },
    print: (text) => console.debug(text),  // the developer's trace lines
    printErr: logLine,
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    locateFile(path) {
      return path;
    },
    instantiateWasm(imports, receive) {
      download(GAME_WASM, 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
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
    const message = e.message || (e.error && e.error.message) || 'unknown error';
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

  const missing = missingFeature();
  if (missing) {
    fail(missing[0], missing[1]);
    return;
  }
  if (!store) storageFailed('storage is blocked');
  showProgress();
  const script = document.createElement('script');
  script.src = GAME_SCRIPT;
  script.async = true;
  script.onerror = () => fail('A file of the game did not download', GAME_SCRIPT + ' could not be fetched. Check the connection and try again.');
  document.body.appendChild(script);
})();
