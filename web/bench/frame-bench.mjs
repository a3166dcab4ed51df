// Browser benchmark of the game's page in Debian's headless Chromium as a phone (844 x 390, three
// pixels a point), served as scripts/web serves it. It reports:
//   - the first frame after the page opens (a first visit, and a start from the worker's cache);
//   - the page's size on the wire on a first visit, everything in it;
//   - the game's own main-thread work per frame of a 10-car race: the frame callback (the WebAssembly
//     update and the draw calls it issues), median and 90th percentile;
//   - the race's game time per wall second with the renderer held to 8 and to 5 frames a second.
// Not a test: run it on a quiet machine (other work on the machine slows the software renderer).
//
//   node web/bench/frame-bench.mjs [SITE_DIR] [--seconds S]     (default build/web/app/undercut/site)

import { resolve } from 'node:path';

process.argv[2] = resolve(process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : 'build/web/app/undercut/site');
const seconds = Number((process.argv.find((a, i) => process.argv[i - 1] === '--seconds')) || 10);
const { fail, launch, phone, server: harnessServer, root } = await import('../test/page-harness.mjs');
const { gameTimeRate, holdFrameRate, serveSite, waitFor } = await import('../test/site-support.mjs');
const { tenCarRace } = await import('./race-setup.mjs');
harnessServer.close();

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * q))] : NaN; };

const report = {};
const site = await serveSite(root);
const browser = await launch();
try {
  // --- The first frame, on a first visit and from the cache.
  const firsts = [], cached = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const before = site.sent.bytes;
    await page.goto(site.url + '?windowed', { waitUntil: 'load' });
    await waitFor(page, (s) => (s.frames || 0) >= 2, 60000, 'no first frame');
    firsts.push(await page.evaluate(() => window.undercutFirstFrameMs));
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 }).catch(() => {});
    await page.waitForTimeout(500);
    if (i === 0) report.pageKB = Math.round((site.sent.bytes - before) / 1024);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, (s) => (s.frames || 0) >= 2, 60000, 'no first frame from the cache');
    cached.push(await page.evaluate(() => window.undercutFirstFrameMs));
    await context.close();
  }
  report.firstFrameMs = Math.round(median(firsts));
  report.firstFrameCachedMs = Math.round(median(cached));

  // --- A 10-car race at the display's own rate: the frame callback's work. Chromium draws here on the
  // CPU (SwiftShader), in its GPU process; at the phone's full size it cannot keep 60 frames a second,
  // and each slow frame then runs several of the game's steps. So the race is measured twice: at the
  // phone's size, and at a quarter of the pixels, where the display's rate is kept and a frame is one
  // step, as on a phone whose GPU keeps up. The main thread issues the same draw calls at any size.
  for (const [label, options] of [['phone', phone], ['small', { ...phone, viewport: { width: 422, height: 195 }, deviceScaleFactor: 2 }]]) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.addInitScript(holdFrameRate(0));
    await page.goto(site.url + '?windowed', { waitUntil: 'load' });
    await tenCarRace(page, options);
    const from = await page.evaluate(() => performance.now());
    await page.waitForTimeout(seconds * 1000);
    const frames = (await page.evaluate(() => window.undercutFrames)).filter(([t]) => t >= from);
    const work = frames.map((f) => f[2]);
    const steps = frames.length > 1 ? (frames[frames.length - 1][3] - frames[0][3]) / (frames.length - 1) : 0;
    const { rate, fps } = gameTimeRate(frames, from, from + seconds * 1000);
    // A frame as a display that keeps up runs it: its drawing and one step (the frame's steps' time
    // over their number).
    const oneStep = [];
    for (let i = 1; i < frames.length; i++) {
      const n = frames[i][3] - frames[i - 1][3];
      if (n > 0) oneStep.push(frames[i][5] + frames[i][4] / n + Math.max(0, frames[i][2] - frames[i][4] - frames[i][5]));
    }
    report[label] = { workMedianMs: +median(work).toFixed(2), workP90Ms: +quantile(work, 0.9).toFixed(2),
                      oneStepMedianMs: +median(oneStep).toFixed(2), oneStepP90Ms: +quantile(oneStep, 0.9).toFixed(2),
                      stepMs: +(median(frames.map((f, i) => (i ? f[4] / Math.max(1, f[3] - frames[i - 1][3]) : NaN)).filter((x) => x > 0))).toFixed(3),
                      drawMs: +median(frames.map((f) => f[5])).toFixed(2),
                      prepareMs: +median(frames.map((f) => f[6])).toFixed(2),
                      fps: +fps.toFixed(1), stepsPerFrame: +steps.toFixed(2), gameTimePerSecond: +rate.toFixed(3) };
    await context.close();
  }

  // --- The renderer held to 8 and 5 frames a second.
  for (const fps of [8, 5]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.addInitScript(holdFrameRate(fps));
    await page.goto(site.url + '?windowed', { waitUntil: 'load' });
    await tenCarRace(page, phone);
    const from = await page.evaluate(() => performance.now());
    await page.waitForTimeout(seconds * 1000);
    const frames = await page.evaluate(() => window.undercutFrames);
    const r = gameTimeRate(frames, from, from + seconds * 1000);
    report[`gameTimePerSecondAt${fps}fps`] = +r.rate.toFixed(3);
    report[`measuredFpsHeldTo${fps}`] = +r.fps.toFixed(1);
    await context.close();
  }
} catch (e) {
  await browser.close();
  await site.close();
  fail(e.message);
}
await browser.close();
await site.close();

console.log('frame bench (headless Chromium, 844 x 390 at 3 pixels a point):');
console.log(`  first frame:                  ${report.firstFrameMs} ms after the page opened (first visit), ${report.firstFrameCachedMs} ms from the cache`);
console.log(`  page on the wire:             ${report.pageKB} KB (first visit, everything in it)`);
for (const [label, what] of [['phone', 'at the phone\'s size'], ['small', 'at a quarter of the pixels']]) {
  const r = report[label];
  console.log(`  10-car race ${what}: main thread median ${r.workMedianMs} ms, 90th percentile ${r.workP90Ms} ms a frame ` +
              `(${r.fps} frames a second, ${r.stepsPerFrame} steps a frame, game time ${r.gameTimePerSecond} a second)`);
  console.log(`      a frame of one step (drawing ${r.drawMs} ms, of which ${r.prepareMs} ms the renderer's own, + a step ${r.stepMs} ms): ` +
              `median ${r.oneStepMedianMs} ms, ` +
              `90th percentile ${r.oneStepP90Ms} ms`);
}
console.log(`  renderer held to 8 a second:  game time ${report.gameTimePerSecondAt8fps} a second (${report.measuredFpsHeldTo8} frames a second)`);
console.log(`  renderer held to 5 a second:  game time ${report.gameTimePerSecondAt5fps} a second (${report.measuredFpsHeldTo5} frames a second)`);
console.log(JSON.stringify(report));
