// Figures for the web build, printed as one JSON object: what a first visit downloads
// (gzip -9), navigation to the first drawn frame of the game against the bare SDL page
// (cold: a fresh browser profile; warm: a reload), the steady battle frame and its
// allocations in the browser against the desktop build.
//
//   node figures.mjs        (after scripts/web --build and the desktop release build)
//   FIGURES=start or FIGURES=battle: only the download and first frames, or the battle
//   CROSSTOWN_WEB=DIR: another web build than build/web
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = process.env.CROSSTOWN_WEB || path.join(root, 'build/web');
const native = path.join(root, 'build/release/crosstown');
const figures = {};

// Download: every file the page fetches on a first visit.
const first = ['index.html', 'page.css', 'page.js', 'crosstown.js', 'crosstown.wasm', 'crosstown.data', 'manifest.webmanifest', 'icon.svg', 'sw.js'];
let raw = 0, packed = 0;
for (const f of first) {
  const body = fs.readFileSync(path.join(web, 'page', f));
  raw += body.length;
  packed += zlib.gzipSync(body, { level: 9 }).length;
}
figures.download = { files: first.length, bytes: raw, gzip_bytes: packed, wasm_gzip: zlib.gzipSync(fs.readFileSync(path.join(web, 'page/crosstown.wasm')), { level: 9 }).length };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  let file = path.join(web, decodeURIComponent(url.pathname));
  if (file.endsWith('/')) file += 'index.html';
  fs.readFile(file, (e, body) => (e ? res.writeHead(404).end() : res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body)));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 600000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });

async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt || (window.crosstown && window.crosstown.firstFrameAt), { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.firstFrameAt || window.crosstown.firstFrameAt);
}
// Side by side, alternating, five of each: the median.
const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
const times = { game: { cold: [], warm: [] }, floor: { cold: [], warm: [] } };
for (let i = 0; i < (process.env.FIGURES === 'battle' ? 0 : 5); i++) {
  for (const [name, url] of [['floor', base + 'floor/floor.html'], ['game', base + 'page/?save=memory&no-offline']]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 960, height: 540 });
    times[name].cold.push(await firstFrame(page, url));
    times[name].warm.push(await firstFrame(page, url));
    await context.close();
  }
  console.error('round', i, JSON.stringify(times));
}
figures.first_frame_ms = {};
for (const kind of process.env.FIGURES === 'battle' ? [] : ['cold', 'warm']) {
  const game = median(times.game[kind]), floor = median(times.floor[kind]);
  figures.first_frame_ms[kind] = { game: Math.round(game), bare_sdl: Math.round(floor), ratio: +(game / floor).toFixed(2) };
}

console.error('first frames:', JSON.stringify(figures.first_frame_ms));
if (process.env.FIGURES === 'start') {
  await browser.close();
  server.close();
  console.log(JSON.stringify(figures, null, 2));
  process.exit(0);
}
// A steady battle: the bot plays; frames 300 to 900 are counted.
const battleBrowser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 600000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const page = await battleBrowser.newPage();
page.on('pageerror', (e) => console.error('page error:', e.message));
await page.setViewport({ width: 1280, height: 720 });
await page.goto(base + 'page/?save=memory&bot&seed=7&frames=1000&no-offline');
await page.waitForFunction(() => window.crosstown && window.crosstown.firstFrameAt && Module._crosstown_frames() >= 300, { timeout: 300000, polling: 'raf' });
const before = await page.evaluate(() => [Module._crosstown_frames(), Module._crosstown_allocations()]);
await page.waitForFunction(() => Module._crosstown_frames() >= 900, { timeout: 600000, polling: 'raf' });
const after = await page.evaluate(() => [Module._crosstown_frames(), Module._crosstown_allocations()]);
await page.waitForFunction(() => window.crosstown.exitCode !== null, { timeout: 300000, polling: 200 });
const stats = await page.evaluate(() => window.crosstown.stats);
figures.browser_battle = { frame_ms: stats.frame_ms, allocations_per_frame: +((after[1] - before[1]) / (after[0] - before[0])).toFixed(3), frames_counted: after[0] - before[0] };
await battleBrowser.close();
console.error('browser battle:', JSON.stringify(figures.browser_battle));

if (fs.existsSync(native)) {
  execFileSync(native, ['--headless', '--bot', '--seed', '7', '--frames', '1000', '--save', ':memory:', '--stats', '/tmp/crosstown-native-battle.json']);
  const n = JSON.parse(fs.readFileSync('/tmp/crosstown-native-battle.json', 'utf8'));
  figures.native_battle_headless = { frame_ms: n.frame_ms };
  // The desktop build in a window (under Xvfb), drawing as the page does.
  try {
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', native, '--bot', '--seed', '7', '--frames', '1000', '--fixed-dt', '0.016666666666666666',
      '--save', ':memory:', '--stats', '/tmp/crosstown-native-window.json'], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    const w = JSON.parse(fs.readFileSync('/tmp/crosstown-native-window.json', 'utf8'));
    figures.native_battle_window = { frame_ms: w.frame_ms };
    figures.browser_over_native_window_p50 = +(stats.frame_ms.p50 / w.frame_ms.p50).toFixed(1);
  } catch (e) {
    figures.native_battle_window = 'not measured: ' + e.message.split('\n')[0];
  }
}
await browser.close();
server.close();
console.log(JSON.stringify(figures, null, 2));
