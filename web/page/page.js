// The page around the game: checks the browser can run it, loads it with a bar that
// says what is loading, opens the save in the browser's storage, passes the harness's
// URL parameters on as the game's command line, and keeps the save copied to storage.
//
// What a test driver reads is on window.crosstown (see `run` below).
(function () {
  'use strict';

  const el = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  const SAVE_DIR = '/save';
  const RUN_DIR = '/run';

  // For the test driver and the curious: how the run goes.
  const run = (window.crosstown = {
    started: performance.now(),
    firstFrameAt: null, // ms after navigation start when the first frame was on the screen
    phases: {},         // ms after navigation start: fetched, compiled (the runtime is up), main
    saving: null,       // 'browser', 'journal' (copies fail, the journal keeps the save),
                        // 'memory' (no storage), 'other-tab', 'off' (save=memory)
    saves: 0,           // copies of the save that reached the browser's storage
    journal: null,      // a journal found at start: 'applied', 'ignored' (bad), 'unwritten'
    notices: [],
    errors: [],         // the game's error lines (a failed script line among them)
    exitCode: null,     // set when the run ends (a script's end, its failure, the frame limit)
    stats: null,        // the run's report, when it ends
    failure: null,      // the page could not start the game
    pixelRatio: null,   // canvas pixels a CSS pixel: at most 2, lowered while the frames come slow
    // A saved key as the game holds it now.
    key: (name) => (window.Module && Module.ccall ? Module.ccall('crosstown_saved_key', 'number', ['string'], [name]) : 0),
  });

  function say(text) {
    el('what').textContent = text;
  }
  // The bar only moves forward, whatever order the parts of the load report in.
  let shown = 0;
  function progress(fraction) {
    shown = Math.max(shown, Math.min(1, fraction));
    el('fill').style.width = Math.round(shown * 100) + '%';
  }
  function fail(text) {
    run.failure = text;
    el('loading').hidden = true;
    const box = el('message');
    box.textContent = text;
    box.hidden = false;
  }
  function notice(text) {
    run.notices.push(text);
    const line = document.createElement('div');
    line.textContent = text;
    el('notices').appendChild(line);
    setTimeout(() => line.remove(), 8000);
  }
  // A small mark that stays while it holds (the tab does not save), where a notice goes.
  function mark(text) {
    const m = el('mark');
    m.textContent = text || '';
    m.hidden = !text;
  }

  // --- What the browser must have ---------------------------------------------------
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Crosstown cannot run in this browser: it has no WebAssembly. Try a recent Chrome, Firefox or Safari.');
    return;
  }
  {
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl');
    if (!gl) {
      fail('Crosstown cannot draw in this browser: WebGL is turned off or missing. Turn on hardware acceleration or try another browser.');
      return;
    }
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
  }

  // The offline copy is made once the game runs: the worker then takes the files from
  // the browser's cache, where the page's own loads left them, instead of fetching them
  // again on the same first visit.
  function keepOffline() {
    if ('serviceWorker' in navigator && !params.has('no-offline')) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }

  // A finger's touchstart or touchend that the browser cannot hold back (it is already
  // scrolling or the gesture is its own) is not asked to: SDL asks for every one, and the
  // browser logs each such ask as an error.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    window.addEventListener(type, (event) => {
      if (!event.cancelable) event.preventDefault = () => {};
    }, { capture: true, passive: true });
  }

  // --- Full screen and landscape on the first tap, where the browser allows it -------
  // Asked as the finger lifts: a browser lets a page go full screen, or make sound, only
  // while the player's gesture counts, and a finger counts when it lifts, not when it lands.
  let askedFullscreen = false;
  function goFullscreen(event) {
    if (askedFullscreen || event.pointerType !== 'touch') return;
    askedFullscreen = true;
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  window.addEventListener('pointerup', goFullscreen, { capture: true });

  // --- Sound, let on by the player's touch, click or key -----------------------------
  // SDL's own unlock listens for a finger landing, which does not count, and only once;
  // this asks at every gesture that counts (a finger lifting, a mouse button or a key
  // going down) while the sound is held, as a phone holds it again after a call.
  function letSoundOn() {
    const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state !== 'running' && sound.state !== 'closed') sound.resume().catch(() => {});
  }
  for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, letSoundOn, { capture: true });
  }

  // --- The safe area: the game keeps its controls and numbers out of a notch -------
  // The browser tells it only to the page's style: read there, in CSS pixels, at start and
  // whenever the page changes shape (a phone turned).
  function tellSafeArea() {
    if (!window.Module || !Module._crosstown_safe_area) return;
    const style = getComputedStyle(el('safe'));
    const px = (v) => parseFloat(v) || 0;
    Module._crosstown_safe_area(px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight), px(style.paddingBottom));
  }
  window.addEventListener('resize', tellSafeArea);

  // --- Pixels drawn: at most two a CSS pixel, fewer where the frame rate needs it ----
  // For the first seconds of play the page counts the frames shown; while they come
  // slower than 50 a second it draws a half pixel fewer a CSS pixel (down to one), by
  // telling SDL the page changed size, which makes it size the canvas again.
  // `?pixels=N` (1 to 4) fixes the most instead, for measuring the cost of pixels.
  const fixedPixels = Number(params.get('pixels'));
  const pixels = { most: fixedPixels >= 1 && fixedPixels <= 4 ? fixedPixels : 2 };
  function ratioNow() {
    return Math.min(window.devicePixelRatio || 1, pixels.most);
  }
  function watchFrameRate() {
    run.pixelRatio = ratioNow();
    let checks = 0, frames = 0, since = performance.now();
    const count = (now) => {
      frames++;
      if (now - since < 2000) return requestAnimationFrame(count);
      const fps = (frames * 1000) / (now - since);
      if (fps < 50 && ratioNow() > 1 && !fixedPixels) {
        pixels.most = Math.max(1, ratioNow() - 0.5);
        window.dispatchEvent(new Event('resize'));
        run.pixelRatio = ratioNow();
      }
      frames = 0;
      since = now;
      if (++checks < 3) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  }

  // --- The command line, from the URL ----------------------------------------------
  const plain = /^[A-Za-z0-9_.:-]+$/;
  function commandLine(scriptFile) {
    const args = [];
    for (const name of ['seed', 'fixed-dt', 'frames', 'scene', 'ad-latency', 'ad-fill', 'ad-length', 'ad-unit']) {
      const value = params.get(name);
      if (value !== null && plain.test(value)) args.push('--' + name, value);
    }
    for (const flag of ['bot', 'monkey']) if (params.has(flag)) args.push('--' + flag);
    if (scriptFile) args.push('--script', scriptFile);
    args.push('--save', run.saving === 'off' ? ':memory:' : SAVE_DIR + '/save.db');
    args.push('--stats', RUN_DIR + '/stats.json');
    return args;
  }

  // --- One tab saves; another one plays without saving -------------------------------
  // The other one waits for the save, and takes it (takeOver) once the first tab is gone.
  const LOCK = 'crosstown-save';
  const forever = () => new Promise(() => {}); // a lock held for as long as this page lives
  function holdSave() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks
        .request(LOCK, { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          return lock ? forever() : undefined;
        })
        .catch(() => resolve(true));
    });
  }
  function waitForSave() {
    navigator.locks.request(LOCK, () => {
      takeOver();
      return forever();
    }).catch(() => {});
  }

  // --- Copies of the save to the browser's storage ---------------------------------
  // A copy takes a while (a few hundred ms on a busy phone) and one still running when
  // the page goes is never finished, nor is the one asked for after it. So where a copy
  // must not be lost (a purchase, a payment, a death; the page hidden or left) the page
  // also writes a journal at once: every key and value of the store, numbered, in the
  // browser's synchronous storage. A completed copy takes away the journal it carried; a
  // journal therefore exists only while it is newer than the last completed copy, and the
  // next start writes it into the save (applyJournal).
  // Where the copies fail (the storage full or blocked), the journal alone keeps the save,
  // written at every write the copies would have taken, for as long as it can be.
  const copier = { busy: false, again: false, timer: 0, last: 0 };
  const JOURNAL = 'crosstown-save-journal';
  const journal = { seq: 0, kept: false }; // the last journal written (or found at start)
  function storing() {
    return run.saving === 'browser';
  }
  function journaling() {
    return run.saving === 'browser' || run.saving === 'journal';
  }
  function writeJournal() {
    if (!journaling()) return;
    const keys = {};
    for (const line of Module.ccall('crosstown_save_snapshot', 'string', [], []).split('\n')) {
      const tab = line.indexOf('\t');
      if (tab > 0) keys[line.slice(0, tab)] = Number(line.slice(tab + 1));
    }
    try {
      localStorage.setItem(JOURNAL, JSON.stringify({ seq: journal.seq + 1, keys }));
      journal.seq++;
      journal.kept = true;
    } catch (e) {
      // No such storage (private browsing, full): the copy alone must do.
      if (run.saving === 'journal') nothingSaves();
    }
  }
  function nothingSaves() {
    run.saving = 'memory';
    notice('Your progress can no longer be saved in this browser (its storage is full or blocked). Play goes on.');
  }
  function forgetJournal(carried) {
    if (!journal.kept || journal.seq > carried) return;
    journal.kept = false;
    try {
      localStorage.removeItem(JOURNAL);
    } catch (e) {}
  }
  function saveNow() {
    writeJournal();
    copy();
  }
  function copy() {
    if (!storing()) return;
    clearTimeout(copier.timer);
    copier.timer = 0;
    if (copier.busy) {
      copier.again = true;
      return;
    }
    copier.busy = true;
    copier.last = performance.now();
    const carried = journal.seq;
    Module.FS.syncfs(false, (error) => {
      copier.busy = false;
      if (error) {
        // The journal keeps what the copy could not, if the synchronous storage takes it.
        run.saving = 'journal';
        writeJournal();
        return;
      }
      run.saves++;
      forgetJournal(carried);
      if (copier.again) {
        copier.again = false;
        copy();
      }
    });
  }
  function saveSoon() {
    if (!journaling() || copier.timer) return;
    const wait = Math.max(0, 1000 - (performance.now() - copier.last));
    copier.timer = setTimeout(() => {
      copier.timer = 0;
      if (storing()) return copy();
      copier.last = performance.now();
      writeJournal();
    }, wait);
  }

  // The journal, as lines for the game ("key<TAB>value"), or null when it is not one the
  // page wrote: not JSON, no sequence number, a key or value of the wrong kind.
  function journalLines(text) {
    let j;
    try {
      j = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (!j || typeof j !== 'object' || !Number.isSafeInteger(j.seq) || j.seq < 0) return null;
    if (!j.keys || typeof j.keys !== 'object' || Array.isArray(j.keys)) return null;
    const lines = [];
    for (const [key, value] of Object.entries(j.keys)) {
      if (!key || /[\t\n]/.test(key)) return null;
      if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) return null;
      lines.push(key + '\t' + value);
    }
    return { seq: j.seq, lines: lines.join('\n') };
  }
  // At start, before the game opens its save: a journal left by a page that went before
  // its copy was done is written into the save, then copied. A bad one is left out whole
  // (the next completed copy takes it away).
  function applyJournal() {
    if (!storing()) return;
    let text = null;
    try {
      text = localStorage.getItem(JOURNAL);
    } catch (e) {
      return;
    }
    if (text === null) return;
    journal.kept = true;
    const found = journalLines(text);
    if (!found) {
      run.journal = 'ignored';
      console.warn('crosstown: the save journal left by the last visit is not one this page wrote; the save is played as it was copied');
      return;
    }
    journal.seq = found.seq;
    if (!Module.ccall('crosstown_apply_journal', 'number', ['string', 'string'], [SAVE_DIR + '/save.db', found.lines])) {
      run.journal = 'unwritten';
      console.warn('crosstown: the save journal left by the last visit could not be written into the save');
      return;
    }
    run.journal = 'applied';
    copy();
  }

  // The first tab is gone: this one takes the save as that tab left it in the storage
  // (what this tab played without saving gives way to it), and saves from now on.
  const NOT_SAVING = 'NOT SAVING: open in another tab';
  let takeOverOnStart = false;
  function takeOver() {
    if (!run.phases.main) {
      takeOverOnStart = true;
      return;
    }
    storedSave(Module.FS, (dir) => {
      if (dir && !Module.ccall('crosstown_adopt_save', 'number', ['string'], [dir + '/save.db'])) {
        console.warn('crosstown: the save the other tab left could not be read; this tab saves what it holds');
      }
      run.saving = 'browser';
      mark('');
      notice('The other tab is closed: this one saves your progress now.');
      copy();
    });
  }
  // The save file as the storage holds it (with its sidecar files), copied beside the
  // running game's; calls back with the folder, or null when there is none.
  function storedSave(FS, done) {
    const IDBFS = FS.filesystems.IDBFS;
    IDBFS.getDB(SAVE_DIR, (error, db) => {
      if (error) return done(null);
      const files = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
      const names = ['save.db', 'save.db-wal'];
      const found = [];
      let left = names.length;
      for (const name of names) {
        const request = files.get(SAVE_DIR + '/' + name);
        request.onsuccess = () => {
          if (request.result && request.result.contents) found.push([name, request.result.contents]);
          if (--left === 0) finish();
        };
        request.onerror = () => {
          if (--left === 0) finish();
        };
      }
      function finish() {
        if (!found.some(([name]) => name === 'save.db')) return done(null);
        const dir = RUN_DIR + '/stored';
        try {
          FS.mkdir(dir);
        } catch (e) {}
        for (const name of names) {
          try {
            FS.unlink(dir + '/' + name);
          } catch (e) {}
        }
        for (const [name, contents] of found) FS.writeFile(dir + '/' + name, contents);
        done(dir);
      }
    });
  }

  function openSave(FS, done) {
    FS.mkdir(RUN_DIR);
    if (run.saving === 'off') return done();
    FS.mkdir(SAVE_DIR);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
    } catch (e) {
      return noStorage(done);
    }
    FS.syncfs(true, (error) => {
      if (error) return noStorage(done);
      done();
    });
  }
  function noStorage(done) {
    run.saving = 'memory';
    notice('This browser keeps no storage for the game (private browsing?): play goes on, but nothing is saved.');
    done();
  }

  // --- Loading ----------------------------------------------------------------------
  // The game and its art come at once, on one bar: 0 to 90 % for their bytes against the
  // sizes both responses gave, the rest for opening the save and building the street.
  const DOWNLOAD_SHARE = 0.9;
  const MB = 1024 * 1024;
  async function fetchAll(urls) {
    const responses = await Promise.all(urls.map((url) => fetch(url)));
    for (const [i, r] of responses.entries()) if (!r.ok) throw new Error(urls[i] + ': ' + r.status);
    // A compressed response tells the size it travels at, not the size it unpacks to.
    const size = (r) => (r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length')) || 0);
    const total = responses.every(size) ? responses.reduce((sum, r) => sum + size(r), 0) : 0;
    let got = 0;
    const tell = () => {
      const mb = (got / MB).toFixed(1);
      say(total ? `Loading the game: ${mb} of ${(total / MB).toFixed(1)} MB` : `Loading the game: ${mb} MB`);
      if (total) progress(DOWNLOAD_SHARE * (got / total));
    };
    tell();
    return Promise.all(responses.map(async (response) => {
      if (!response.body) {
        const bytes = new Uint8Array(await response.arrayBuffer());
        got += bytes.length;
        tell();
        return bytes;
      }
      const reader = response.body.getReader();
      const chunks = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        got += value.length;
        tell();
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const c of chunks) {
        bytes.set(c, at);
        at += c.length;
      }
      return bytes;
    }));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(s);
    });
  }

  async function start() {
    const scriptName = params.get('script');
    if (scriptName !== null && !/^[A-Za-z0-9_.-]+$/.test(scriptName)) throw new Error('bad script name ' + scriptName);
    say('Loading the game');
    // The files come while the page asks whether this tab may save.
    const files = Promise.all([
      fetchAll(['crosstown.wasm', 'crosstown.data']),
      scriptName ? fetch('scripts/' + scriptName).then((r) => (r.ok ? r.text() : Promise.reject(new Error('no script ' + scriptName)))) : null,
    ]);
    if (params.get('save') === 'memory') {
      run.saving = 'off';
    } else if (await holdSave()) {
      run.saving = 'browser';
    } else {
      run.saving = 'other-tab';
      notice('Crosstown is open in another tab: this one plays without saving.');
      mark(NOT_SAVING);
      waitForSave();
    }
    const [[wasm, data], script] = await files;
    run.phases.fetched = performance.now();
    say('Opening your save');
    progress(0.92);

    window.Module = {
      canvas: el('canvas'),
      crosstownPixels: pixels,
      wasmBinary: wasm.buffer,
      getPreloadedPackage: () => data.buffer,
      print: (line) => console.log(line),
      printErr: (line) => {
        run.errors.push(line);
        console.error(line);
      },
      setStatus: () => {},
      onAbort: (what) => fail('The game stopped: ' + what),
      preRun: [
        () => {
          Module.addRunDependency('save');
          openSave(Module.FS, () => Module.removeRunDependency('save'));
        },
      ],
      onRuntimeInitialized: () => {
        run.phases.compiled = performance.now();
        say('Building the street');
        progress(0.97);
        // The bar shows its last words before the first scene is built.
        setTimeout(() => {
          let scriptFile = null;
          if (script !== null) {
            scriptFile = RUN_DIR + '/' + scriptName;
            Module.FS.writeFile(scriptFile, script);
          }
          applyJournal();
          tellSafeArea();
          run.phases.main = performance.now();
          Module.callMain(commandLine(scriptFile));
          if (takeOverOnStart) takeOver();
        }, 0);
      },
      crosstownPage: {
        saveNow,
        saveSoon,
        firstFrame: () => {
          run.firstFrameAt = performance.now();
          el('loading').hidden = true;
          el('canvas').focus();
          watchFrameRate();
          keepOffline();
        },
        ended: (code) => {
          run.exitCode = code;
          try {
            run.stats = JSON.parse(Module.FS.readFile(RUN_DIR + '/stats.json', { encoding: 'utf8' }));
          } catch (e) {
            run.stats = null;
          }
        },
      },
    };

    // Paused and saved when the page is hidden or left, as at focus loss on the desktop.
    const hidden = () => Module._crosstown_page_hidden && Module._crosstown_page_hidden();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);

    await loadScript('crosstown.js');
  }

  start().catch((error) => fail('Crosstown could not load: ' + error.message + '. Check the connection and reload.'));
})();
