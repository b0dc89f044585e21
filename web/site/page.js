// The page around the web game: the loading bar, the window-filling canvas, the query's
// options, the saves on IndexedDB (one tab at a time writes them), the motion sensor's
// permission and audio that starts on the first gesture.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const statusLine = document.getElementById('status');
  const bar = document.querySelector('#bar > div');
  const notice = document.getElementById('notice');
  const SAVE_DIR = '/save';
  const SAVE_LOCK = 'citybus-save';

  function say(text) {
    notice.textContent = text;
    notice.style.display = text ? 'block' : 'none';
  }

  // The query's options, as the command line's flags: ?autoplay=career&levels=1. Only these
  // reach the game (no file names: the page has no files of its own to offer).
  const ALLOWED = ['autoplay', 'levels', 'seed', 'show-fps', 'network', 'render-scale', 'scene', 'level',
                   'bus', 'free-ride', 'frames', 'seconds'];
  function argumentsFromQuery() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      if (!ALLOWED.includes(key)) continue;
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    }
    return args;
  }

  // The save folder is written back to IndexedDB after every commit of the save store; a commit
  // while a copy is under way starts one more when it ends. Only the tab holding the save lock
  // writes: a second tab on the same save plays without keeping its progress, and says so.
  const save = { owner: false, busy: false, again: false, flushed: 0 };
  function flushSave() {
    if (!save.owner) return;
    if (save.busy) { save.again = true; return; }
    save.busy = true;
    FS.syncfs(false, function (err) {
      save.busy = false;
      if (err) console.error('citybus page: the save could not be stored in IndexedDB: ' + err);
      else save.flushed++;
      if (save.again) { save.again = false; flushSave(); }
    });
  }

  function takeSaveLock() {
    return new Promise(function (resolve) {
      if (!navigator.locks) { resolve(true); return; }
      navigator.locks.request(SAVE_LOCK, { ifAvailable: true }, function (lock) {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(function () {});  // held for the page's life
      });
    });
  }

  // First gesture: audio may start, and the motion sensor may be asked for where the browser
  // wants a tap first (iOS); a refusal is said once.
  let gestured = false;
  function onFirstGesture() {
    if (gestured) return;
    gestured = true;
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer !== 'granted') say('Tilt steering is off: the browser refused the motion sensor. Steer with the wheel or the buttons.');
      }).catch(function () {
        say('Tilt steering is off: the browser refused the motion sensor. Steer with the wheel or the buttons.');
      });
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, onFirstGesture, { capture: true });
  // Audio started before a gesture stays suspended: resume it on every gesture until it runs.
  for (const type of ['pointerdown', 'keydown']) {
    window.addEventListener(type, function () {
      const sdl = Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    }, { capture: true });
  }

  // The canvas fills the page in CSS pixels; the game draws at the device's pixel ratio.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }

  window.addEventListener('online', function () { console.log('citybus page: online'); });
  window.addEventListener('offline', function () { console.log('citybus page: offline'); });

  var Module = window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (12/345)" while the package loads; empty when running.
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[3])).toFixed(1) + '%';
      statusLine.textContent = text ? text.replace(/\(.*\)/, '').trim() || 'Loading…' : '';
      if (!text) document.getElementById('loading').style.display = 'none';
    },
    preRun: [function () {
      ENV.SDL_VIDEODRIVER = 'emscripten';
      ENV.XDG_DATA_HOME = SAVE_DIR;
      ENV.XDG_STATE_HOME = '/state';
      FS.mkdir(SAVE_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
      Module.addRunDependency('save');
      takeSaveLock().then(function (owner) {
        save.owner = owner;
        if (!owner) say('This game is open in another tab: progress made here is not kept.');
        FS.syncfs(true, function (err) {
          if (err) console.error('citybus page: the save could not be read from IndexedDB: ' + err);
          Module.removeRunDependency('save');
        });
      });
    }],
    onRuntimeInitialized: function () {
      fitCanvas();
      canvas.focus();
    },
    onSaveCommitted: flushSave,
    // Milliseconds from the navigation to the end of the game's first frame.
    onFirstFrame: function () { Module.firstFrameMs = performance.now(); console.log('citybus page: first frame after ' + Module.firstFrameMs.toFixed(0) + ' ms'); },
    onGameEnded: function (status) {
      console.log('citybus page: the game ended with status ' + status);
      Module.gameEnded = status;
    },
    citybusProbe: function () { return JSON.parse(Module.ccall('citybus_probe', 'string', [], []) || '{}'); },
    saveState: save,
  };
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  fitCanvas();
})();
