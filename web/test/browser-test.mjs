// Browser test of a web build page: serves the page's folder, opens it in Debian's headless Chromium
// as a phone held in landscape (touch, high pixel density), and checks that the game draws frames, that
// a tap on its pit button reaches the game (and the vibration hook), that what it saved survives a
// reload, that a phone held upright is asked to turn, and that the drawn frame is a real picture (not
// blank, not black, not one flat colour). Writes the screenshot beside the page.
//
// What it reads of the game (Module.undercutState): frames (drawn so far), clicks (the interface's
// clicks), tapX / tapY (where to tap, fractions of the screen from the top left; the middle when
// absent), and, when the game keeps a count of taps in its saved data, taps and storedTaps.
//
//   node web/test/browser-test.mjs [PAGE_DIR]      (default build/web/app/native-demo)
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { createServer } from 'node:http';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';

const SKIP = 77;
const root = resolve(process.argv[2] || 'build/web/app/native-demo');
const chromiumPath = process.env.UNDERCUT_CHROMIUM || '/usr/bin/chromium';

function fail(message) {
  console.error('browser test: ' + message);
  process.exit(1);
}

if (!existsSync(join(root, 'index.html'))) fail(`no page at ${root} (build the web preset first)`);
if (!existsSync(chromiumPath)) {
  console.log(`browser test: skipped, no Chromium at ${chromiumPath}`);
  process.exit(SKIP);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.log('browser test: skipped, playwright-core is not installed (npm ci)');
  process.exit(SKIP);
}

// --- A static server for the page, with the types browsers insist on.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = join(root, path === '/' ? 'index.html' : path);
  if (!file.startsWith(root) || !existsSync(file)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- A PNG reader for the screenshot (8-bit RGB or RGBA, as Chromium writes them).
function readPng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? px[y * stride + x - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + x] = (v + p) & 255;
    }
  }
  return { width, height, bpp, px };
}

function pictureStats(img) {
  let sum = 0, sum2 = 0, n = 0;
  const colours = new Set();
  for (let i = 0; i < img.px.length; i += img.bpp * 7) {
    const l = 0.299 * img.px[i] + 0.587 * img.px[i + 1] + 0.114 * img.px[i + 2];
    sum += l; sum2 += l * l; n++;
    colours.add((img.px[i] >> 4) << 8 | (img.px[i + 1] >> 4) << 4 | (img.px[i + 2] >> 4));
  }
  const mean = sum / n;
  return { mean, deviation: Math.sqrt(Math.max(0, sum2 / n - mean * mean)), colours: colours.size };
}

const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required', '--ignore-gpu-blocklist'];
if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');

const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36' };
let failed = null;
try {
  // One context per page: a second page in the same context would send the game to the background.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  const started = Date.now();
  // ?windowed: the page would take the whole screen on the first tap, which changes the viewport
  // mid-test; the game itself is the same.
  await page.goto(url + '?windowed', { waitUntil: 'load' });
  await page.waitForFunction(() => (window.Module?.undercutState?.frames || 0) >= 10, null, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.undercutFirstFrameMs);
  console.log(`browser test: first frame ${Math.round(firstFrame)} ms after the page opened (${Date.now() - started} ms to ten frames)`);
  const loadingHidden = await page.evaluate(() => document.getElementById('loading').classList.contains('hidden'));
  if (!loadingHidden) throw new Error('the loading screen stayed up after the first frame');

  // Tap where the game asks (the demo's pit button).
  await page.waitForTimeout(200);
  const at = await page.evaluate(() => {
    const s = window.Module.undercutState;
    return { x: s.tapX ?? 0.5, y: s.tapY ?? 0.5, clicks: s.clicks || 0, stored: s.storedTaps };
  });
  await page.touchscreen.tap(at.x * phone.viewport.width, at.y * phone.viewport.height);
  await page.waitForFunction((before) => (window.Module.undercutState.clicks || 0) > before, at.clicks, { timeout: 10000 })
    .catch(() => { throw new Error('the tap did not reach the game\'s interface'); });
  const pulses = await page.evaluate(() => window.Module.undercutPulses || 0);
  console.log(`browser test: the tap reached the interface (${pulses} vibration${pulses === 1 ? '' : 's'})`);
  const keepsTaps = at.stored !== undefined;
  if (keepsTaps) {
    if (pulses < 1) throw new Error('the tap asked for no vibration');
    // The game saved its count; wait for the copy into the browser's storage.
    await page.waitForFunction(() => (window.Module.undercutSyncCount || 0) >= 1, null, { timeout: 10000 })
      .catch(() => { throw new Error('the save was never copied into the browser storage'); });
  }
  await page.waitForTimeout(300);  // the game redraws the pressed button

  const shot = await page.screenshot({ type: 'png' });
  writeFileSync(join(root, 'browser-test.png'), shot);
  const stats = pictureStats(readPng(shot));
  console.log(`browser test: screenshot mean ${stats.mean.toFixed(1)}, deviation ${stats.deviation.toFixed(1)}, ${stats.colours} colours`);
  if (stats.mean < 20) throw new Error('the frame is black');
  if (stats.deviation < 12 || stats.colours < 40) throw new Error('the frame is one flat colour, not the game');

  // What was saved comes back after a reload.
  if (keepsTaps) {
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => (window.Module?.undercutState?.frames || 0) >= 2, null, { timeout: 30000 });
    const stored = await page.evaluate(() => window.Module.undercutState.storedTaps);
    if (stored !== at.stored + 1) throw new Error(`the saved tap count did not survive a reload (${stored}, expected ${at.stored + 1})`);
  }

  // Upright, the page asks for landscape.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(100);
  const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  if (rotate === 'none') throw new Error('held upright, the page does not ask to turn the phone');
  if (errors.length) throw new Error('the page reported errors:\n  ' + errors.join('\n  '));
  await context.close();
} catch (e) {
  failed = e;
} finally {
  await browser.close();
  server.close();
}
if (failed) fail(failed.message);
console.log('browser test: passed; screenshot at ' + join(root, 'browser-test.png'));
