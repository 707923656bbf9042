// Figures for the web build, printed as one JSON object: what a first visit downloads
// (every response the host sent, the offline copy's included, and their gzip -9), navigation
// to the first drawn frame of the game against the bare SDL page (cold: a fresh browser
// profile; warm: a reload), the same on a CPU slowed 4 times and on a 1.6 Mbit/s link,
// the steady battle frame and its allocations in the browser against the desktop build.
//
//   node figures.mjs        (after scripts/web --build and the desktop release build)
//   FIGURES=start or FIGURES=battle: only the download and first frames, or the battle
//   FIGURES=phone: frames a second on a 844x390 phone at 3x, drawn at 3x and as the page
//   draws it (at most 2x), and the WebAssembly heap after the phone is turned 20 times and
//   more while every scene is visited (FIGURES=heap: that alone)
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

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
// What the host sent, as it counts it: no caching headers, no compression.
let sent = [];
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  let file = path.join(web, decodeURIComponent(url.pathname));
  if (file.endsWith('/')) file += 'index.html';
  fs.readFile(file, (e, body) => {
    if (e) return res.writeHead(404).end();
    sent.push([url.pathname, body]);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length }).end(body);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 600000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });

// A first visit with the offline copy on, until the copy is made: what the host sent.
{
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 540 });
  sent = [];
  await page.goto(base + 'page/');
  await page.waitForFunction(() => navigator.serviceWorker.controller && window.crosstown.firstFrameAt, { timeout: 120000, polling: 100 });
  await new Promise((r) => setTimeout(r, 1000));
  const paths = sent.map(([p]) => p);
  figures.download = { requests: sent.length, files: new Set(paths).size, fetched_twice: paths.filter((p, i) => paths.indexOf(p) !== i),
    bytes: sent.reduce((n, [, b]) => n + b.length, 0), gzip_bytes: sent.reduce((n, [, b]) => n + zlib.gzipSync(b, { level: 9 }).length, 0),
    wasm_gzip: zlib.gzipSync(fs.readFileSync(path.join(web, 'page/crosstown.wasm')), { level: 9 }).length,
    data_gzip: zlib.gzipSync(fs.readFileSync(path.join(web, 'page/crosstown.data')), { level: 9 }).length };
  await context.close();
  console.error('download:', JSON.stringify(figures.download));
}

async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt || (window.crosstown && window.crosstown.firstFrameAt), { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.firstFrameAt || window.crosstown.firstFrameAt);
}
// Side by side, alternating, five of each: the median.
const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
const times = { game: { cold: [], warm: [] }, floor: { cold: [], warm: [] } };
const startFigures = !['battle', 'phone', 'heap'].includes(process.env.FIGURES);
for (let i = 0; i < (startFigures ? 5 : 0); i++) {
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
for (const kind of startFigures ? ['cold', 'warm'] : []) {
  const game = median(times.game[kind]), floor = median(times.floor[kind]);
  figures.first_frame_ms[kind] = { game: Math.round(game), bare_sdl: Math.round(floor), ratio: +(game / floor).toFixed(2) };
}

console.error('first frames:', JSON.stringify(figures.first_frame_ms));
if (['phone', 'heap'].includes(process.env.FIGURES)) {
  const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
  const fps = (page) => page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const from = performance.now();
    const count = (now) => (++n, now - from < 3000 ? requestAnimationFrame(count) : resolve(+(n * 1000 / (now - from)).toFixed(1)));
    requestAnimationFrame(count);
  }));
  figures.phone_fps = {};
  for (const [drawn, query] of process.env.FIGURES === 'phone' ? [['3x', '&pixels=3'], ['capped', '']] : []) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    await firstFrame(page, base + 'page/?save=memory&no-offline' + query);
    await new Promise((r) => setTimeout(r, 1000));
    const start = await fps(page);
    await page.close();
    const battle = await context.newPage();
    await battle.setViewport(phone);
    await firstFrame(battle, base + 'page/?save=memory&no-offline&script=web_battle.txt' + query);
    await new Promise((r) => setTimeout(r, 2000));
    figures.phone_fps[drawn] = { start, battle: await fps(battle), ratio: await battle.evaluate(() => window.crosstown.pixelRatio) };
    await context.close();
  }
  // Turned upright and back every 300 ms while a script visits every scene (web_turns.txt).
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await firstFrame(page, base + 'page/?save=memory&no-offline&script=web_turns.txt');
  const heap = () => page.evaluate(() => Module.HEAPU8.length / 1048576);
  figures.heap_mb = { start: await heap() };
  let turns = 0;
  while (await page.evaluate(() => window.crosstown.exitCode === null)) {
    await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
    await new Promise((r) => setTimeout(r, 300));
    await page.setViewport(phone);
    await new Promise((r) => setTimeout(r, 300));
    turns++;
  }
  const run = await page.evaluate(() => window.crosstown);
  if (run.exitCode !== 0) console.error('web_turns.txt:', run.exitCode, run.errors.slice(-3).join(' | '));
  figures.heap_mb.turns = turns;
  figures.heap_mb.after_turns_and_every_scene = await heap();
  await context.close();
  await browser.close();
  server.close();
  console.log(JSON.stringify(figures, null, 2));
  process.exit(0);
}

// A phone's CPU, four times slower (DevTools' throttling): cold first frames, three of each.
if (process.env.FIGURES !== 'battle') {
  const slow = { game: [], floor: [] };
  for (let i = 0; i < 3; i++) {
    for (const [name, url] of [['floor', base + 'floor/floor.html'], ['game', base + 'page/?save=memory&no-offline']]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 960, height: 540 });
      await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: 4 });
      slow[name].push(await firstFrame(page, url));
      await context.close();
    }
  }
  figures.first_frame_cpu4x_ms = { game: Math.round(median(slow.game)), bare_sdl: Math.round(median(slow.floor)) };
  console.error('4x slower CPU:', JSON.stringify(figures.first_frame_cpu4x_ms));
  // A 1.6 Mbit/s link, the offline copy on: the first frame, and what the host sent by then
  // and until the copy is made.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 540 });
  await (await page.createCDPSession()).send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  sent = [];
  const at = await firstFrame(page, base + 'page/');
  const byFirstFrame = sent.reduce((n, [, b]) => n + b.length, 0);
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 120000, polling: 200 });
  await new Promise((r) => setTimeout(r, 3000));
  figures.slow_link = { first_frame_ms: Math.round(at), bytes_by_first_frame: byFirstFrame, bytes_with_offline_copy: sent.reduce((n, [, b]) => n + b.length, 0) };
  await context.close();
  console.error('1.6 Mbit/s:', JSON.stringify(figures.slow_link));
}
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
