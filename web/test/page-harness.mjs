// What the browser tests of the web pages share: a static server for a page's folder, Debian's
// headless Chromium (never a downloaded one) as a phone held in landscape, and a PNG reader to judge
// screenshots, and what a test of a page does around its own checks: one page in a phone's browser
// context with the errors it reports collected, frames waited for, screenshots written beside the
// page and judged, taps that must reach the game, and the browser closed however the test ends.
// When Chromium or playwright-core is missing, does not suit this Node.js or does not
// start, the test is skipped (exit code 77, a skip for CTest) with a SKIPPED line giving the reason;
// under CI (CI set, as CI runs) it fails instead, so a CI machine that lost its browser cannot pass
// unseen. Tests start Chromium through launch(), which does this for a browser that does not start.

import { existsSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';

import { startPageServer } from './static-server.mjs';

export const SKIP = 77;
const DEFAULT_PAGE = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/native-demo';
export const root = resolve(process.argv[2] || DEFAULT_PAGE);
const chromiumPath = process.env.UNDERCUT_CHROMIUM || '/usr/bin/chromium';
const underCI = !['', '0', 'false', 'no'].includes((process.env.CI || '').trim().toLowerCase());

export function fail(message) {
  console.error('browser test: ' + message);
  process.exit(1);
}

// The browser or its driver cannot be had: a failure under CI, elsewhere a skip that says so.
// The error met, if any, follows in full.
function unavailable(reason, error) {
  if (error) console.error(String(error.stack || error));
  if (underCI) fail(`${reason}; under CI the browser tests must run`);
  console.error(`browser test: SKIPPED, the page was NOT tested: ${reason}\n` +
    'browser test: (under CI, with CI=true, this is a failure; scripts/setup installs what is missing)');
  process.exit(SKIP);
}

// The oldest Node.js a package's "engines" field admits (">=N" only; anything else is not judged).
function oldestNode(engines) {
  const m = /^\s*>=\s*(\d+)/.exec((engines && engines.node) || '');
  return m ? Number(m[1]) : 0;
}

if (!existsSync(join(root, 'index.html'))) fail(`no page at ${root} (build the web preset first)`);
if (!existsSync(chromiumPath)) unavailable(`no Chromium at ${chromiumPath} (Debian package chromium)`);
let driverPackage;
try {
  driverPackage = createRequire(import.meta.url)('playwright-core/package.json');
} catch {
  unavailable('playwright-core is not installed (npm ci)');
}
// The driver ends the process, rather than throwing, on a Node.js older than it wants.
const nodeMajor = Number(process.versions.node.split('.')[0]);
if (nodeMajor < oldestNode(driverPackage.engines)) {
  unavailable(`playwright-core ${driverPackage.version} needs Node.js ${driverPackage.engines.node}, ` +
    `and this is ${process.version} (${process.execPath})`);
}
export let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (e) {
  unavailable(`playwright-core does not load: ${String(e.message).split('\n')[0]}`, e);
}

// --- A static server for the page (127.0.0.1 only; the page's own files only).
export const server = await startPageServer(root);
export const url = server.url;

// --- A PNG reader for the screenshot (8-bit RGB or RGBA, as Chromium writes them).
export function readPng(buf) {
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

export function pictureStats(img) {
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

export const launchArgs = args;
export const chromiumExecutable = chromiumPath;
export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36' };
// `autoplay` replaces the shared flags' autoplay policy (which lets sound play at once), e.g.
// 'document-user-activation-required' to hear the page as a phone's browser lets it play.
export async function launch({ autoplay } = {}) {
  const use = autoplay ? [...args.filter((a) => !a.startsWith('--autoplay-policy')), `--autoplay-policy=${autoplay}`] : args;
  let browser;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: use });
  } catch (e) {
    unavailable(`Chromium at ${chromiumPath} does not start: ${String(e.message).split('\n')[0]}`, e);
  }
  // Every page asks the game for its readouts (the buttons to tap, the tutorial's prompt, the race
  // controls): the game makes them only for a page that watches (window.undercutWatch).
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (...options) => {
    const context = await newContext(...options);
    await context.addInitScript(() => { window.undercutWatch = true; });
    return context;
  };
  return browser;
}

// Runs `body(browser)` with Chromium from launch(`options`); however it ends, closes the browser and
// then awaits `cleanup` (the server the test used), and fails with the error met, if any.
export async function runBrowser(body, { cleanup, ...options } = {}) {
  const browser = await launch(options);
  let failed = null;
  try {
    await body(browser);
  } catch (e) {
    failed = e;
  } finally {
    await browser.close();
    await cleanup?.();
  }
  if (failed) fail(failed.message);
}

// A page in a browser context of its own (a second page in the same context would send the game to
// the background), `options` for the context (the phone by default), `init` a script (or function)
// run in the page before its own. The errors the page throws are collected in `errors`, and its
// console's errors too unless `consoleErrors` is false.
export async function openPage(browser, { options = phone, init = null, consoleErrors = true } = {}) {
  const context = await browser.newContext(options);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (consoleErrors) page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { context, page, errors };
}

export function checkNoErrors(errors) {
  if (errors.length) throw new Error('the page reported errors:\n  ' + errors.join('\n  '));
}

// Waits until the game has drawn `count` frames; throws `why` (text, or a function giving it when it
// is needed) after `ms`.
export async function waitFrames(page, count, ms, why = 'the game drew no frames') {
  await page.waitForFunction((n) => (window.Module?.undercutState?.frames || 0) >= n, count, { timeout: ms })
    .catch(() => { throw new Error(typeof why === 'function' ? why() : why); });
}

// The first frame's time after the page opened, logged as `who` with the time since `started`.
export async function logFirstFrame(page, who, started) {
  const firstFrame = await page.evaluate(() => window.undercutFirstFrameMs);
  console.log(`${who}: first frame ${Math.round(firstFrame)} ms after the page opened (${Date.now() - started} ms to ten frames)`);
}

export async function checkLoadingHidden(page) {
  const hidden = await page.evaluate(() => document.getElementById('loading').classList.contains('hidden'));
  if (!hidden) throw new Error('the loading screen stayed up after the first frame');
}

// Held upright, the page must ask for landscape.
export async function checkAsksToTurn(page) {
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(100);
  const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  if (rotate === 'none') throw new Error('held upright, the page does not ask to turn the phone');
}

// The frames the game draws a second, counted over `ms`.
export async function framesPerSecond(page, ms) {
  const before = await page.evaluate(() => [window.Module.undercutState.frames, performance.now()]);
  await page.waitForTimeout(ms);
  const after = await page.evaluate(() => [window.Module.undercutState.frames, performance.now()]);
  return (after[0] - before[0]) * 1000 / (after[1] - before[1]);
}

// Why a screenshot is not the game's picture, or null: one flat colour, or (with `black`) black.
export function pictureFault(stats, { black = false } = {}) {
  if (black && stats.mean < 20) return 'the frame is black';
  if (stats.deviation < 12 || stats.colours < 40) return 'the frame is one flat colour, not the game';
  return null;
}

// A screenshot written beside the page as `name`; with `judge`, it must be the game's picture (see
// pictureFault: `judge` holds its options), else it fails naming the file.
export async function screenshot(page, name, judge = null) {
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(join(root, name), png);
  const img = readPng(png);
  const stats = pictureStats(img);
  const fault = judge && pictureFault(stats, judge);
  if (fault) {
    throw new Error(`${name}: ${fault} (mean ${stats.mean.toFixed(1)}, deviation ${stats.deviation.toFixed(1)}, ` +
      `${stats.colours} colours)`);
  }
  return { png, img, stats };
}

// Taps at `x`, `y` (fractions of the screen from the top left) as a finger would and waits until
// the game's interface took a click; throws `why` after `ms`.
export async function tapAt(page, x, y, why, { ms = 15000, viewport = phone.viewport } = {}) {
  const clicks = await page.evaluate(() => window.Module.undercutState.clicks || 0);
  await page.touchscreen.tap(x * viewport.width, y * viewport.height);
  await page.waitForFunction((before) => (window.Module.undercutState.clicks || 0) > before, clicks, { timeout: ms })
    .catch(() => { throw new Error(why); });
}
