// The page in a real browser: Debian's chromium, driven by puppeteer-core. Serves the
// built page (build/web/page, or CROSSTOWN_PAGE) on a port of its own, runs each test
// in a browser of its own (a fresh profile), and exits 1 when one fails. Where chromium cannot start,
// says so and exits 0 (nothing was tested). CROSSTOWN_NATIVE names the desktop binary
// whose run the browser's must equal (default build/release/crosstown).
//
//   node run.mjs [NAME-FILTER]      screenshots go to build/web-shots
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.CROSSTOWN_PAGE || path.join(root, 'build/web/page');
const native = process.env.CROSSTOWN_NATIVE || path.join(root, 'build/release/crosstown');
const shots = path.join(root, 'build/web-shots');
const filter = process.argv[2] || '';

// --- A static server for the page ------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain', '.data': 'application/octet-stream' };
// While `offline`, the server answers nothing, as a phone without a network: the page's
// service worker fetches past the browser's own offline switch.
let offline = false;
// Times each path was asked for, as the host counts them; caching headers it sends none.
const served = new Map();
const server = http.createServer((req, res) => {
  if (offline) return req.socket.destroy();
  const url = new URL(req.url, 'http://x');
  served.set(url.pathname, (served.get(url.pathname) || 0) + 1);
  let file = path.join(pageDir, decodeURIComponent(url.pathname));
  if (!file.startsWith(pageDir)) return res.writeHead(403).end();
  if (file.endsWith('/')) file += 'index.html';
  fs.readFile(file, (error, body) => {
    if (error) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// --- The browser ------------------------------------------------------------------
// Sound plays without a touch first, unless a test asks for the rule browsers keep by
// default: no sound before the player has touched, clicked or typed on the page.
const args = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const launch = (autoplay = 'no-user-gesture-required') => puppeteer.launch({ executablePath: '/usr/bin/chromium',
  headless: true, args: [...args, '--autoplay-policy=' + autoplay], protocolTimeout: 600000 });
try {
  await (await launch()).close();
} catch (error) {
  console.log(`web tests SKIPPED: chromium cannot start here (${error.message.split('\n')[0]})`);
  server.close();
  process.exit(0);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function check(ok, what) {
  if (!ok) throw new Error(what);
}

const wide = { width: 960, height: 540 };
// `before`: [function, argument] run in the page before its own scripts.
async function open(context, query, viewport = wide, before = null) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(...before);
  page.on('pageerror', (e) => console.log('    page error:', e.message));
  await page.goto(base + (query ? '?' + query : ''));
  await started(page);
  return page;
}
async function started(page) {
  await lookUntil(page, 'window.crosstown && (window.crosstown.firstFrameAt || window.crosstown.failure)', 120000,
    'the page did not start in time');
  const failure = await look(page, 'window.crosstown.failure');
  check(!failure, 'the page did not start: ' + failure);
}
// The page's own devtools session, for touches and for looks.
const sessions = new WeakMap();
async function session(page) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  return sessions.get(page);
}
// The value of an expression on the page. Unlike page.evaluate, this is no gesture of the
// player's: the browser does not take it for a touch that lets sound or full screen on.
async function look(page, expression) {
  const r = await (await session(page)).send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
async function lookUntil(page, expression, timeout, what) {
  for (const end = Date.now() + timeout; ;) {
    const value = await look(page, expression);
    if (value) return value;
    check(Date.now() < end, what);
    await sleep(100);
  }
}
// Waits for the run's end; its state (exit code, errors, report).
async function ended(page, timeout = 120000) {
  await page.waitForFunction(() => window.crosstown.exitCode !== null || window.crosstown.failure, { timeout, polling: 200 });
  return page.evaluate(() => window.crosstown);
}
async function passes(page, what, timeout) {
  const run = await ended(page, timeout);
  check(run.exitCode === 0, `${what}: exit ${run.exitCode} ${run.failure || ''} ${run.errors.slice(-3).join(' | ')}`);
  return run;
}
async function untilKey(page, key, value, timeout = 60000) {
  await page.waitForFunction((k, v) => window.crosstown.key(k) === v, { timeout, polling: 'raf' }, key, value);
}
// The page as shown: its pixels (RGBA rows) and width, handed to `read` in the page.
async function shownPixels(page, read, arg) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data, readSource, arg) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return (0, eval)('(' + readSource + ')')(g.getImageData(0, 0, c.width, c.height).data, c.width, arg);
  }, png, read.toString(), arg);
}
// Colours of the page as shown, counted on a grid: a blank or one-colour page has few.
async function colours(page) {
  return shownPixels(page, (px, width) => {
    const seen = new Set();
    for (let y = 0; y < px.length / 4 / width; y += 7) for (let x = 0; x < width; x += 7) {
      const i = (y * width + x) * 4;
      seen.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
    }
    return seen.size;
  });
}
// Fingers down and up through the browser's own touch input (several at once).
async function touch(page, type, points) {
  const size = page.viewport();
  await (await session(page)).send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([fx, fy], id) => ({ x: fx * size.width, y: fy * size.height, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await sleep(120);
  await touch(page, 'touchEnd', []);
}
// Where the battle's controls are, as parts of a 16:9 page.
const at = { walkLeft: [0.089, 0.843], fire: [0.901, 0.824], pause: [0.948, 0.093], middle: [0.5, 0.5] };

// Where the battle's controls are on a page of another shape: anchored to the corners of
// its safe area, in reference pixels of a 1920x1080 screen scaled to fit it.
function controlsOn(size, safe = [0, 0, 0, 0]) {
  const [l, t, r, b] = safe;
  const w = size.width - l - r, h = size.height - t - b, s = Math.min(w / 1920, h / 1080);
  const part = (x, y) => [x / size.width, y / size.height];
  return { walkLeft: part(l + 170 * s, t + h - 170 * s), walkRight: part(l + 390 * s, t + h - 170 * s), fire: part(l + w - 190 * s, t + h - 190 * s),
    pause: part(l + w - 100 * s, t + 100 * s) };
}
// Pixels of the scene-change cover's red band (#d8283a) in the page's right `share`.
async function coverShown(page, share) {
  return shownPixels(page, (px, width, share) => {
    const from = Math.floor(width * (1 - share));
    let n = 0;
    for (let i = 0; i < px.length; i += 4) {
      if ((i / 4) % width < from) continue;
      if (Math.abs(px[i] - 0xd8) < 12 && Math.abs(px[i + 1] - 0x28) < 12 && Math.abs(px[i + 2] - 0x3a) < 12) n++;
    }
    return n;
  }, share);
}

// --- The tests --------------------------------------------------------------------
const tests = [];
const test = (name, fn, options = {}) => tests.push({ name, fn, options });

test('the start screen draws, and a tap on it starts a battle', async (context) => {
  const page = await open(context, 'save=memory&script=web_tap_start.txt');
  await sleep(500);
  const n = await colours(page);
  check(n > 200, `the start screen looks blank (${n} colours)`);
  await tap(page, at.middle);
  await passes(page, 'the tap did not start a battle');
});

test('two fingers walk and fire at once', async (context) => {
  const page = await open(context, 'save=memory&script=web_two_fingers.txt');
  await page.waitForFunction(() => window.crosstown.key('Bullets') > 0 || window.crosstown.exitCode !== null, { polling: 100 });
  await sleep(300);
  await touch(page, 'touchStart', [at.walkLeft, at.fire]);
  await passes(page, 'walking and firing together');
  await touch(page, 'touchEnd', []);
});

test('Esc pauses the battle', async (context) => {
  const page = await open(context, 'save=memory&script=web_pause.txt');
  await page.waitForFunction(() => window.crosstown.key('Bullets') > 0, { polling: 100 });
  await sleep(300);
  await page.keyboard.press('Escape');
  await passes(page, 'Esc did not pause');
});

test('the pause button pauses the battle', async (context) => {
  const page = await open(context, 'save=memory&script=web_pause.txt');
  await page.waitForFunction(() => window.crosstown.key('Bullets') > 0, { polling: 100 });
  await sleep(300);
  await tap(page, at.pause);
  await passes(page, 'the pause button did not pause');
});

// Landscape shapes from a square foldable to a phone with its browser's bars showing;
// the last two shrink mid-battle, and the one after has a notch.
const shapes = [
  { width: 600, height: 600, deviceScaleFactor: 2 },
  { width: 1280, height: 1024, deviceScaleFactor: 1 },
  { width: 1024, height: 768, deviceScaleFactor: 2 },
  { width: 844, height: 390, deviceScaleFactor: 3 },
  { width: 800, height: 360, deviceScaleFactor: 3 },
  { width: 936, height: 390, deviceScaleFactor: 3 },
  { width: 844, height: 300, deviceScaleFactor: 3 },
  { width: 1170, height: 390, deviceScaleFactor: 3 },
  { width: 844, height: 330, deviceScaleFactor: 3, from: { width: 844, height: 390 } },
  { width: 844, height: 390, deviceScaleFactor: 3, safe: [47, 0, 47, 21] },
];
test('on every landscape shape the canvas is drawn whole, at most at 2x, and every control works', async (context) => {
  fs.mkdirSync(shots, { recursive: true });
  for (const shape of shapes) {
    const name = `${shape.width}x${shape.height}${shape.from ? ' shrunk' : ''}${shape.safe ? ' notched' : ''}`;
    const view = { ...shape, isMobile: true, hasTouch: true, isLandscape: true };
    delete view.from;
    delete view.safe;
    // A notch as the browser reports it: the page reads its safe area from its style.
    const notch = shape.safe && [(s) => document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = `#safe { padding: ${s[1]}px ${s[2]}px ${s[3]}px ${s[0]}px !important; }`;
      document.head.appendChild(style);
    }), shape.safe];
    const page = await open(context, 'save=memory&script=web_shape.txt', shape.from ? { ...view, ...shape.from } : view, notch);
    await page.waitForFunction(() => window.crosstown.key('Bullets') > 0, { polling: 100 });
    if (shape.from) await page.setViewport(view);
    await sleep(800);
    const canvas = await look(page, `[document.getElementById('canvas').width, document.getElementById('canvas').height, window.crosstown.pixelRatio]`);
    const ratio = canvas[2];
    check(ratio <= 2 && ratio >= 1 && ratio <= shape.deviceScaleFactor, `${name}: drawn at ${ratio} pixels a CSS pixel`);
    check(canvas[0] === Math.floor(shape.width * ratio) && canvas[1] === Math.floor(shape.height * ratio),
      `${name}: the canvas is ${canvas[0]}x${canvas[1]} pixels, not the page's ${shape.width}x${shape.height} at ${ratio}`);
    if (shape.safe) {
      const insets = await look(page, '[0, 1, 2, 3].map((side) => Module._crosstown_safe_inset(side))');
      const wanted = shape.safe.map((v) => Math.ceil(v * ratio));
      check(JSON.stringify(insets) === JSON.stringify(wanted), `${name}: the game lays out in insets ${insets}, not ${wanted}`);
    }
    const cover = await coverShown(page, 0.2);
    check(cover < 20, `${name}: the scene-change cover shows at the right (${cover} pixels of it)`);
    await page.screenshot({ path: path.join(shots, `shape_${name.replace(/ /g, '_')}.png`) });
    const at = controlsOn(shape, shape.safe);
    await touch(page, 'touchStart', [at.walkLeft, at.fire]);
    await lookUntil(page, 'window.crosstown.key("isLeft") === 1', 20000, `${name}: the walk-left button did not walk`);
    await sleep(500);
    await touch(page, 'touchEnd', []);
    await tap(page, at.pause);
    await passes(page, `${name}: walking, firing and pausing`, 30000);
    await page.close();
  }
});

test('the first touch lets the sound on, and the battle is then heard', async (context) => {
  const page = await open(context, 'save=memory&script=web_sound.txt');
  const sound = 'Module.SDL2 && Module.SDL2.audioContext';
  check((await look(page, `${sound} && ${sound}.state`)) === 'suspended', 'the sound was on before any touch');
  // An ear on what the mixer hands the speakers: the loudest sample since it listened.
  await look(page, `(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const play = node.onaudioprocess;
    window.loudest = 0;
    node.onaudioprocess = (e) => {
      play(e);
      for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
        for (const v of e.outputBuffer.getChannelData(c)) window.loudest = Math.max(window.loudest, Math.abs(v));
      }
    };
  })()`);
  await tap(page, at.middle);
  await lookUntil(page, `${sound}.state === 'running'`, 5000, 'the first touch did not let the sound on');
  await lookUntil(page, 'window.crosstown.key("Bullets") > 0', 20000, 'the tap did not start a battle');
  await sleep(300);
  await look(page, 'window.loudest = 0');
  await touch(page, 'touchStart', [at.fire]);
  await lookUntil(page, 'window.loudest > 0.01', 10000, 'the shots are not heard: the mixer plays silence');
  await touch(page, 'touchEnd', []);
  await passes(page, 'the battle after the first touch');
}, { autoplay: 'document-user-activation-required' });

test('taps on pause and continue and taps of several fingers log no errors', async (context) => {
  const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
  const page = await open(context, 'save=memory&script=web_battle.txt', phone);
  const logged = [];
  const devtools = await session(page);
  devtools.on('Log.entryAdded', ({ entry }) => entry.level === 'error' && logged.push(entry.text));
  devtools.on('Runtime.consoleAPICalled', (e) => e.type === 'error' && logged.push(e.args.map((a) => a.value).join(' ')));
  await devtools.send('Log.enable');
  await devtools.send('Runtime.enable');
  await tap(page, at.middle);
  await lookUntil(page, 'window.crosstown.key("Bullets") > 0', 20000, 'the tap did not start a battle');
  await sleep(300);
  for (const at2 of [at.pause, at.middle]) {
    await tap(page, at2);
    await sleep(400);
  }
  await touch(page, 'touchStart', [at.walkLeft, at.fire]);
  await sleep(150);
  await touch(page, 'touchStart', [at.walkLeft, at.fire, at.middle]);
  await sleep(150);
  await touch(page, 'touchEnd', []);
  await sleep(300);
  check(logged.length === 0, `logged in play: ${logged.slice(0, 3).join(' | ')}`);
});

test('a gamepad walks, fires, starts and pauses the battle', async (context) => {
  // A pad at the browser's edge, in the layout browsers call standard: none there while
  // the game starts, plugged in as its start screen shows (a browser tells of a pad only
  // once one of its buttons is pressed).
  const padAtTheEdge = () => {
    const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    let pads = [null, null, null, null];
    Object.defineProperty(navigator, 'getGamepads', { value: () => pads, configurable: true });
    window.testPad = {
      plug() {
        pads = [pad, null, null, null];
        const e = new Event('gamepadconnected');
        Object.defineProperty(e, 'gamepad', { value: pad });
        window.dispatchEvent(e);
      },
      button(i, down) {
        pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp = performance.now();
      },
      axis(i, value) {
        pad.axes[i] = value;
        pad.timestamp = performance.now();
      },
    };
  };
  const page = await open(context, 'save=memory&script=web_pad.txt', wide, [padAtTheEdge]);
  await sleep(300);
  const [a, start] = [0, 9];  // the standard layout's buttons; its left stick is axes 0 and 1
  const press = async (button) => {
    await look(page, `testPad.button(${button}, true)`);
    await sleep(150);
    await look(page, `testPad.button(${button}, false)`);
  };
  await look(page, 'testPad.plug()');
  await sleep(150);
  await press(start);
  await lookUntil(page, 'window.crosstown.key("Bullets") > 0', 20000, 'Start on the pad did not begin the battle');
  // Straight from rest to full in one sample, the pad's first push of its stick: it walks.
  await look(page, 'testPad.axis(0, -1)');
  await lookUntil(page, 'window.crosstown.key("isLeft") === 1', 20000, 'the stick did not walk left');
  await look(page, 'testPad.axis(0, 0)');
  // A held a while (the run's script sees the shots), then Start.
  await look(page, `testPad.button(${a}, true)`);
  await sleep(1000);
  await look(page, `testPad.button(${a}, false)`);
  await press(start);
  await passes(page, 'the battle played on the pad');
});

test('the first tap asks for full screen and landscape, and a refusal does not stop the game', async (context) => {
  // What the page asked for, and whether the player's gesture was still live when it did.
  const spy = (refuse) => {
    window.asked = { fullscreen: [], lock: [] };
    const request = Element.prototype.requestFullscreen;
    if (refuse === 'no full screen') {
      delete Element.prototype.requestFullscreen;
    } else {
      Element.prototype.requestFullscreen = function (options) {
        window.asked.fullscreen.push(navigator.userActivation.isActive);
        return refuse === 'full screen refused' ? Promise.reject(new TypeError('Permissions check failed')) : request.call(this, options);
      };
    }
    if (screen.orientation) {
      screen.orientation.lock = (orientation) => {
        window.asked.lock.push(orientation);
        return Promise.reject(new DOMException('screen.orientation.lock() is not available on this device.', 'NotSupportedError'));
      };
    }
  };
  const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
  for (const refuse of ['', 'full screen refused', 'no full screen']) {
    const page = await open(context, 'save=memory&script=web_tap_start.txt', phone, [spy, refuse]);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await sleep(300);
    await tap(page, at.middle);
    await passes(page, `${refuse || 'full screen granted'}: the tap did not start a battle`);
    const asked = await look(page, 'window.asked');
    if (refuse === 'no full screen') {
      check(asked.fullscreen.length === 0 && asked.lock.length === 0, `asked without full screen: ${JSON.stringify(asked)}`);
    } else {
      check(asked.fullscreen.length === 1 && asked.fullscreen[0], `${refuse || 'granted'}: full screen asked ${JSON.stringify(asked.fullscreen)} (true: while the tap counted)`);
    }
    if (!refuse) {
      check(await look(page, 'document.fullscreenElement === document.documentElement'), 'the page is not in full screen after the first tap');
      check(JSON.stringify(asked.lock) === '["landscape"]', `landscape asked ${JSON.stringify(asked.lock)}`);
    }
    check(errors.length === 0, `${refuse || 'granted'}: the page threw ${errors.join(' | ')}`);
    await page.close();
  }
});

test('the whole game passes, and its saved keys equal the desktop run of the same seed', async (context) => {
  const page = await open(context, 'seed=7&fixed-dt=0.016666666666666666&save=memory&script=whole_game.txt', { width: 480, height: 270 });
  const run = await passes(page, 'whole_game.txt', 900000);
  if (!fs.existsSync(native)) {
    console.log(`    (no desktop build at ${native}: the keys were not compared)`);
    return;
  }
  const report = '/tmp/crosstown-web-native.json';
  execFileSync(native, ['--headless', '--seed', '7', '--save', ':memory:', '--script', path.join(root, 'tests/scripts/whole_game.txt'), '--stats', report],
    { stdio: 'ignore' });
  const keys = JSON.parse(fs.readFileSync(report, 'utf8')).keys;
  check(JSON.stringify(run.stats.keys) === JSON.stringify(keys),
    `the keys differ:\n      browser ${JSON.stringify(run.stats.keys)}\n      desktop ${JSON.stringify(keys)}`);
  check(run.stats.frames === JSON.parse(fs.readFileSync(report, 'utf8')).frames, 'the runs took different numbers of frames');
});

test('a purchase survives the page being cut off at once', async (context) => {
  const page = await open(context, 'scene=1&script=web_buy.txt');
  await untilKey(page, 'p9b', 1);
  await sleep(50);
  // As if the page were killed: no last chance to save when it goes.
  await page.evaluate(() => { Module._crosstown_page_hidden = () => {}; });
  await page.close();
  const again = await open(context, 'scene=1&script=web_bought.txt');
  await passes(again, 'the purchase was lost');
});

test('leaving the page during a battle saves what was just written', async (context) => {
  const page = await open(context, 'script=web_hide.txt');
  await untilKey(page, 'pagehidecheck', 41);
  await page.goto('about:blank');
  const again = await open(context, 'script=web_hidden.txt');
  await passes(again, 'the last write before leaving was lost');
});

test('a journal newer than the copy is written into the save at start, and a bad one is left out whole', async (context) => {
  const JOURNAL = "localStorage.getItem('crosstown-save-journal')";
  // The run passed, and its last copy reached the browser's storage and took its journal away.
  const copied = async (page, what) => {
    await passes(page, what);
    try {
      await lookUntil(page, `window.crosstown.saves > 0 && ${JOURNAL} === null`, 20000, '');
    } catch (error) {
      const state = await look(page, `JSON.stringify({ saves: window.crosstown.saves, saving: window.crosstown.saving, journal: ${JOURNAL} })`);
      throw new Error(`${what}: the copy did not take its journal away: ${state}`);
    }
  };
  // Left as a page that went before its copy was done would leave it (or by anything else).
  const leaving = (text) => [(t) => localStorage.setItem('crosstown-save-journal', t), text];
  // The copy the journals below are tried against: only its values matter here, so a
  // journal this first visit may leave is written over by each of the pages below.
  const first = await open(context, 'script=web_journal_copied.txt');
  await passes(first, 'coins written');
  try {
    await lookUntil(first, `window.crosstown.saves > 0 && ${JOURNAL} === null`, 20000, '');
  } catch (error) {
    // Seen once in about thirty runs and not understood: the pages below still show
    // whether the coins reached the storage.
    console.log(`    (the first visit's journal is still there: ${await look(first, `JSON.stringify({ saves: window.crosstown.saves, journal: ${JOURNAL} })`)})`);
  }
  await first.close();
  for (const [what, text] of [
    ['cut short', '{"seq":3,"keys":{"coinvalue":900'],
    ['a value given as text', '{"seq":3,"keys":{"coinvalue":900,"p9b":"1"}}'],
    ['a fraction after a good value', '{"seq":3,"keys":{"coinvalue":900,"p9b":1.5}}'],
    ['a value past 32 bits', '{"seq":3,"keys":{"coinvalue":2147483648}}'],
    ['no sequence number', '{"keys":{"coinvalue":900}}'],
  ]) {
    const page = await open(context, 'script=web_journal_old.txt', wide, leaving(text));
    check((await look(page, 'window.crosstown.journal')) === 'ignored', `${what}: the journal was not said to be left out`);
    await copied(page, `${what}: the coins are not the copy's`);
    await page.close();
  }
  const applied = await open(context, 'script=web_journal_new.txt', wide, leaving('{"seq":3,"keys":{"coinvalue":777,"p9b":1}}'));
  check((await look(applied, 'window.crosstown.journal')) === 'applied', 'the journal was not said to be written in');
  await copied(applied, 'the journal was not written into the save');
  await applied.close();
  // What it held reached the browser's storage with the next copy.
  const again = await open(context, 'script=web_journal_new.txt');
  check((await look(again, 'window.crosstown.journal')) === null, 'a journal was left after its copy');
  await passes(again, "the journal's values were not copied");
});

test('where the synchronous storage is refused, a purchase is still copied and nothing new is said', async (context) => {
  // As with cookies blocked: touching the storage at all throws.
  const refused = () => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
  };
  const page = await open(context, 'scene=1&script=web_buy.txt', wide, [refused]);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await untilKey(page, 'p9b', 1);
  await lookUntil(page, 'window.crosstown.saves > 0', 20000, 'the purchase was not copied');
  check(errors.length === 0, 'the page threw: ' + errors.join(' | '));
  const run = await look(page, '({ saving: window.crosstown.saving, notices: window.crosstown.notices, failure: window.crosstown.failure })');
  check(run.saving === 'browser' && run.notices.length === 0 && !run.failure, 'the refused storage changed the run: ' + JSON.stringify(run));
});

test('a battle sent behind another tab pauses and saves what was just written', async (context) => {
  const page = await open(context, 'script=web_behind.txt');
  // No copy within the second, so only being hidden can save the write.
  await look(page, 'Module.crosstownPage.saveSoon = () => {}');
  await untilKey(page, 'pagehidecheck', 41);
  const saves = await look(page, 'window.crosstown.saves');
  const other = await context.newPage();
  await other.bringToFront();
  await lookUntil(page, `document.hidden && window.crosstown.saves > ${saves}`, 10000, 'nothing was saved when the page was hidden');
  await page.bringToFront();
  await untilKey(page, 'pausedbehind', 1);
  // Then cut off with no last chance to save: the copy made when it was hidden must do.
  await look(page, 'Module._crosstown_page_hidden = () => {}');
  await page.close();
  const again = await open(context, 'script=web_hidden.txt');
  await passes(again, 'the write before the page was hidden was lost');
});

test('a second tab on the same save plays without saving, and says so', async (context) => {
  const first = await open(context, '');
  const second = await open(context, 'script=web_other_tab.txt');
  const state = await second.evaluate(() => ({ saving: window.crosstown.saving, shown: document.getElementById('notices').textContent }));
  check(state.saving === 'other-tab', 'the second tab saves too: ' + state.saving);
  check(/another tab/.test(state.shown), 'the second tab does not say it is not saving');
  await passes(second, 'the second tab');
  check((await first.evaluate(() => window.crosstown.saving)) === 'browser', 'the first tab stopped saving');
  await second.close();
  await first.close();
  const third = await open(context, 'script=web_not_saved.txt');
  await passes(third, "the second tab's writes reached the save");
});

test('a second tab keeps a mark while it does not save, and takes the save over when the first is gone', async (context) => {
  const first = await open(context, 'script=web_tab_first.txt');
  await passes(first, 'the first tab');
  await lookUntil(first, 'window.crosstown.saves > 0', 20000, 'the first tab did not copy its coins');
  const second = await open(context, 'script=web_tab_second.txt');
  const mark = "(document.getElementById('mark').hidden ? '' : document.getElementById('mark').textContent)";
  check(/NOT SAVING/.test(await look(second, mark)), 'the second tab shows no mark that it does not save');
  await untilKey(second, 'coinvalue', 999);
  await first.close();
  await passes(second, 'the second tab did not take the first tab\'s save');
  await lookUntil(second, `window.crosstown.saving === 'browser' && window.crosstown.saves > 0 && ${mark} === ''`, 20000,
    'the second tab did not take the saving over, or kept its mark');
  await second.close();
  const third = await open(context, 'script=web_tab_taken.txt');
  await passes(third, 'what the second tab wrote after taking over was not saved');
});

test('where the copies to the storage fail, the journal keeps every purchase', async (context) => {
  // The browser's storage refuses every copy once the game runs (as when it is full).
  const copiesFail = () => {
    const wrap = setInterval(() => {
      if (!window.Module || !Module.FS || !Module.FS.syncfs) return;
      clearInterval(wrap);
      const syncfs = Module.FS.syncfs;
      Module.FS.syncfs = (populate, done) => (populate ? syncfs(populate, done) : setTimeout(() => done(new Error('QuotaExceededError'))));
    }, 1);
  };
  const page = await open(context, 'scene=1&script=web_buy_twice.txt', wide, [copiesFail]);
  await untilKey(page, 'p9g', 1);
  await sleep(50);
  const saving = await look(page, 'window.crosstown.saving');
  await look(page, 'Module._crosstown_page_hidden = () => {}');
  await page.close();
  const again = await open(context, 'scene=1&script=web_bought_twice.txt');
  await passes(again, 'a purchase after the copies failed was lost');
  check(saving === 'journal', `the page says it saves to "${saving}", not to the journal alone`);
});

test('notices stand clear of the top bar (the title, the coins) on every shape', async (context) => {
  // No storage, as in private browsing: the page says so in a notice.
  const noStorage = () => { IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); }; };
  for (const shape of [{ width: 844, height: 390 }, { width: 960, height: 540 }, { width: 1024, height: 768 }, { width: 600, height: 600 }]) {
    const page = await open(context, 'scene=1', shape, [noStorage]);
    const box = await look(page, `(() => { const r = document.querySelector('#notices div').getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; })()`);
    // The shop's title and coins lie in the top fifth of the screen.
    check(box.top >= 0.2 * shape.height && box.bottom <= shape.height && box.left >= 0 && box.right <= shape.width,
      `${shape.width}x${shape.height}: the notice lies at ${JSON.stringify(box)}`);
    await page.close();
  }
});

test('after a first visit the page starts offline', async (context) => {
  const page = await open(context, 'save=memory');
  await page.evaluate(() => navigator.serviceWorker.ready);
  offline = true;
  try {
    await page.setOfflineMode(true);
    await page.reload();
    await started(page);
    check(await look(page, 'navigator.serviceWorker.controller !== null'), 'the page came offline without its service worker');
  } finally {
    offline = false;
  }
});

test('a first visit fetches each file once, on one bar that only moves forward and tells the total', async (context) => {
  // What the bar showed, every time it changed.
  const watchBar = () => {
    window.bar = [];
    new MutationObserver(() => {
      const fill = document.getElementById('fill');
      window.bar.push([parseFloat(fill.style.width) || 0, document.getElementById('what').textContent]);
    }).observe(document, { subtree: true, attributes: true, childList: true, characterData: true });
  };
  served.clear();
  const page = await open(context, '', wide, [watchBar]);
  await lookUntil(page, `navigator.serviceWorker.controller !== null &&
    caches.open('crosstown').then((c) => c.keys()).then((k) => k.length >= 8)`, 30000, 'the offline copy was not made');
  const twice = [...served].filter(([, n]) => n > 1);
  check(twice.length === 0, `fetched more than once on a first visit: ${JSON.stringify(twice)}`);
  const bar = await look(page, 'window.bar');
  const back = bar.findIndex(([w], i) => i > 0 && w < bar[i - 1][0]);
  check(back < 0, `the bar went back: ${JSON.stringify(bar.slice(Math.max(0, back - 2), back + 1))}`);
  check(bar.some(([, what]) => /of \d+\.\d MB/.test(what)), `the bar never told the total in MB: ${JSON.stringify(bar.slice(-4))}`);
  check(await look(page, "getComputedStyle(document.getElementById('what')).userSelect === 'none'"), "the loading screen's text can be selected");
});

test('without WebGL or WebAssembly the page says why it cannot play', async (context) => {
  for (const [what, strip] of [
    ['WebGL', () => { HTMLCanvasElement.prototype.getContext = () => null; }],
    ['WebAssembly', () => { delete window.WebAssembly; }],
  ]) {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(strip);
    await page.goto(base);
    await page.waitForFunction(() => window.crosstown && window.crosstown.failure, { timeout: 20000 });
    const shown = await page.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent);
    check(shown.includes(what), `no message about ${what}: "${shown}"`);
    await page.close();
  }
});

test('on a phone held sideways every scene draws sharp (at most 2x) and fills the screen', async (context) => {
  fs.mkdirSync(shots, { recursive: true });
  const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
  for (const [name, query] of [['start', 'scene=0'], ['battle', 'script=web_battle.txt'], ['shop', 'scene=1'],
    ['inventory', 'scene=2'], ['coins', 'scene=3']]) {
    const page = await open(context, 'save=memory&' + query, phone);
    await sleep(name === 'battle' ? 2500 : 800);
    const [w, h, ratio] = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height, window.crosstown.pixelRatio]);
    check(w === 844 * ratio && h === 390 * ratio && ratio >= 1 && ratio <= 2, `${name}: the canvas is ${w}x${h} pixels, not the screen's at ${ratio}x (1 to 2)`);
    const n = await colours(page);
    check(n > 200, `${name} looks blank (${n} colours)`);
    await page.screenshot({ path: path.join(shots, `phone_${name}.png`) });
    if (name === 'battle') {
      await tap(page, at.pause);
      await sleep(800);
      await page.screenshot({ path: path.join(shots, 'phone_pause.png') });
    }
    await page.close();
  }
  // Turned upright and back: the canvas follows.
  const page = await open(context, 'save=memory', phone);
  await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
  await sleep(500);
  await page.setViewport(phone);
  await sleep(500);
  const [w, h, ratio] = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height, window.crosstown.pixelRatio]);
  check(w === 844 * ratio && h === 390 * ratio, `after turning, the canvas is ${w}x${h} pixels at ${ratio}x`);
});

// A finger held on walk left while another thing happens; each step is the fingers
// down after it (touchStart for a new one, touchMove for one that moved).
test('a thumb slides from arrow to arrow and off them, and pause works while walk is held', async (context) => {
  const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
  const at = controlsOn(phone);
  const cases = [
    ['sliding onto the other arrow turns', 'web_walk_turns.txt', [['touchMove', [at.walkRight]]]],
    ['sliding off the arrow stops walking', 'web_walk_turns.txt', [['touchMove', [[0.5, 0.5]]], ['touchStart', [[0.5, 0.5], at.walkRight]]]],
    ["a second finger's tap on pause pauses", 'web_held_pause.txt', [['touchStart', [at.walkLeft, at.pause]], ['touchEnd', [at.walkLeft]]]],
  ];
  for (const [what, script, steps] of cases) {
    const page = await open(context, 'save=memory&script=' + script, phone);
    await lookUntil(page, 'window.crosstown.key("Bullets") > 0', 20000, `${what}: the battle did not start`);
    await touch(page, 'touchStart', [at.walkLeft]);
    await lookUntil(page, 'window.crosstown.key("isLeft") === 1', 20000, `${what}: walk left did not walk`);
    for (const [type, points] of steps) {
      await sleep(150);
      await touch(page, type, points);
    }
    await passes(page, what, 30000);
    await touch(page, 'touchEnd', []);
    await page.close();
  }
});

test('held upright the page asks to turn the phone over a battle, which pauses and waits', async (context) => {
  const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
  const page = await open(context, 'save=memory&script=web_turn.txt', phone);
  await lookUntil(page, 'window.crosstown.key("Bullets") > 0', 20000, 'the battle did not start');
  await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
  await sleep(800);
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'upright.png') });
  // The screen's dark ground nearly everywhere, and its line in gold.
  const [dark, gold] = await shownPixels(page, (px) => {
    let d = 0, g = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (Math.abs(px[i] - 10) < 6 && Math.abs(px[i + 1] - 13) < 6 && Math.abs(px[i + 2] - 28) < 6) d++;
      if (Math.abs(px[i] - 0xff) < 12 && Math.abs(px[i + 1] - 0xd3) < 12 && Math.abs(px[i + 2] - 0x4d) < 12) g++;
    }
    return [d / (px.length / 4), g];
  });
  check(dark > 0.8 && gold > 500, `upright, the screen asking to turn the phone does not show (${(dark * 100).toFixed(0)} % dark, ${gold} gold pixels)`);
  await tap(page, [0.5, 0.5]);
  await page.setViewport(phone);
  await passes(page, 'turned upright and back', 30000);
});

// --- Run --------------------------------------------------------------------------
let failed = 0;
// Each test in a browser of its own, with a profile of its own.
for (const t of tests.filter((t) => t.name.includes(filter))) {
  const browser = await launch(t.options.autoplay);
  const context = browser.defaultBrowserContext();
  const began = Date.now();
  try {
    await t.fn(context);
    console.log(`ok   ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${t.name}\n    ${error.message}`);
  }
  await browser.close().catch(() => {});
}
server.close();
console.log(failed ? `web tests: ${failed} failed` : 'web tests: all passed');
process.exit(failed ? 1 : 0);
