// What the browser tests of the web pages share: a static server for a page's folder, Debian's
// headless Chromium (never a downloaded one) as a phone held in landscape, and a PNG reader to judge
// screenshots. Exits with 77 (a skip for CTest) when Chromium or playwright-core is missing.

import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';

import { startPageServer } from './static-server.mjs';

export const SKIP = 77;
const DEFAULT_PAGE = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/native-demo';
export const root = resolve(process.argv[2] || DEFAULT_PAGE);
const chromiumPath = process.env.UNDERCUT_CHROMIUM || '/usr/bin/chromium';

export function fail(message) {
  console.error('browser test: ' + message);
  process.exit(1);
}

if (!existsSync(join(root, 'index.html'))) fail(`no page at ${root} (build the web preset first)`);
if (!existsSync(chromiumPath)) {
  console.log(`browser test: skipped, no Chromium at ${chromiumPath}`);
  process.exit(SKIP);
}
export let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.log('browser test: skipped, playwright-core is not installed (npm ci)');
  process.exit(SKIP);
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
export async function launch() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}
