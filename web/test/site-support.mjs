// What the browser tests of the served site share, beside page-harness.mjs (Chromium as a phone):
// the site served by the game's own server (web/serve.mjs, as scripts/web serves it), a renderer held
// to a frame rate, the game's state polled, the race got going, and taps on the buttons the game names.
//
// The game publishes in Module.undercutState: frames, steps, gameTime (stands still while paused or
// frozen), paused, clicks, money, level, and tapX / tapY / tapTarget, the next button to tap (TARGETS:
// its place in this list, 0 none).

import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serve } from '../serve.mjs';
import { tapAt } from './page-harness.mjs';

export const TARGETS = ['none', 'START', 'RACE', 'PIT STOP', 'the first race card', 'CONTINUE', 'GOT IT', 'RESUME'];

// Serves a copy of the site `dir` (so that a test may change it) on a free loopback port.
export async function serveSite(dir) {
  const copy = mkdtempSync(join(tmpdir(), 'undercut-site-'));
  cpSync(dir, copy, { recursive: true });
  // Every byte of every answer's body, as the server sends it (the service worker's fetches too).
  const sent = { bytes: 0, requests: [] };
  const onAnswer = (req, status, bytes) => {
    sent.bytes += bytes;
    sent.requests.push(`${req.method} ${req.url} ${status} ${bytes} ${req.headers['accept-encoding'] || ''}`);
  };
  const server = await serve(copy, { port: 0, onAnswer });
  // Cut off, the server drops every connection as it comes: the page has no network.
  let cut = false;
  server.on('connection', (socket) => { if (cut) socket.destroy(); });
  return {
    dir: copy,
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    cutOff(on) {
      cut = on;
      if (on) server.closeAllConnections?.();
    },
    async close() {
      await new Promise((ok) => server.close(ok));
      server.closeAllConnections?.();
      rmSync(copy, { recursive: true, force: true });
    },
    server,
  };
}

// A page script that holds the renderer to `fps` frames a second, as a slow phone would: each frame
// callback first waits, busy, until its time has come. Also records, per frame (window.undercutFrames):
// when it began, the game time it ended at, the time its callback took, the steps run so far, and the
// milliseconds its steps, its drawing and the renderer's own share of the drawing took.
export function holdFrameRate(fps) {
  return `(() => {
    const period = ${fps > 0 ? 1000 / fps : 0};
    const raf = window.requestAnimationFrame.bind(window);
    let last = 0;
    window.undercutFrames = [];
    window.requestAnimationFrame = (cb) => raf(() => {
      let now = performance.now();
      if (period > 0 && last > 0) while (now < last + period) now = performance.now();
      last = now;
      cb(now);
      const state = window.Module && window.Module.undercutState;
      if (state && window.undercutFrames.length < 200000)
        window.undercutFrames.push([now, state.gameTime || 0, performance.now() - now, state.steps || 0,
                                    state.stepMs || 0, state.drawMs || 0, state.prepareMs || 0]);
    });
  })();`;
}

export async function state(page) {
  return page.evaluate(() => ({ ...(window.Module?.undercutState || {}) }));
}

// Waits until `test(state)` holds; throws `why` after `ms`.
export async function waitFor(page, test, ms, why) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`${why} (state: ${JSON.stringify(s)})`);
    await page.waitForTimeout(100);
  }
}

// Taps the button the game names as next, once it is `name`; resolves when the tap reached the
// interface.
export async function tapTarget(page, phone, name, ms = 30000) {
  const want = TARGETS.indexOf(name);
  const s = await waitFor(page, (s) => s.tapTarget === want, ms, `no ${name} button came up`);
  await tapAt(page, s.tapX, s.tapY, `the tap on ${name} did not reach the game`, { viewport: phone.viewport });
}

// The game time, frames and steps that pass over `ms` of wall time.
export async function gameTimeOver(page, ms) {
  const a = await state(page);
  await page.waitForTimeout(ms);
  const b = await state(page);
  return { game: b.gameTime - a.gameTime, frames: b.frames - a.frames, steps: b.steps - a.steps };
}

// Gets the first launch's race going: up to `tries` times, watches `ms` for more than `gain` s of
// game time, and where the clock stood still taps the race (a tutorial prompt holding it goes at a
// tap anywhere on the race). True once the clock ran.
export async function getGoing(page, { tries = 5, ms = 1000, gain = 0.5 } = {}) {
  const size = page.viewportSize();
  for (let i = 0; i < tries; i++) {
    if ((await gameTimeOver(page, ms)).game > gain) return true;
    await page.touchscreen.tap(size.width * 0.6, size.height * 0.45);
  }
  return false;
}

// Game time over wall time, from the frames recorded by holdFrameRate between `from` and `to` (ms of
// the page's clock): each frame's start and the game time it ended at.
export function gameTimeRate(frames, from, to) {
  const inside = frames.filter(([t]) => t >= from && t <= to);
  if (inside.length < 2) return { rate: NaN, frames: inside.length, fps: 0 };
  const [t0, g0] = inside[0], [t1, g1] = inside[inside.length - 1];
  return { rate: (g1 - g0) / ((t1 - t0) / 1000), frames: inside.length, fps: (inside.length - 1) / ((t1 - t0) / 1000) };
}
