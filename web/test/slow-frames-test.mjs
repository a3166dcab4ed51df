// Browser test: with the renderer held to 8 frames a second (a slow phone), the first-launch race
// still runs in real time: the game time over the wall time of several seconds of racing is 1 within
// 5 %, in fewer frames of more steps each (7.5 steps of 1/60 s a frame).
//
//   node web/test/slow-frames-test.mjs SITE_DIR
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

const { checkNoErrors, openPage, phone, root, runBrowser, server: harnessServer } = await import('./page-harness.mjs');
const { gameTimeRate, getGoing, holdFrameRate, serveSite, state, waitFor } = await import('./site-support.mjs');
harnessServer.close();

const FPS = 8;
const MEASURE_MS = 8000;

const site = await serveSite(root);
await runBrowser(async (browser) => {
  // A small picture at one pixel per point: Chromium draws here on the CPU (SwiftShader), and at a
  // phone's full size on a busy machine it may itself draw fewer than 8 frames a second, which would
  // be the test's own slowness, not the game's. The hold below is then what sets the frame rate.
  const { context, page, errors } = await openPage(browser, {
    options: { ...phone, viewport: { width: 422, height: 195 }, deviceScaleFactor: 1 },
    init: holdFrameRate(FPS),
    consoleErrors: false,
  });
  await page.goto(site.url + '?windowed', { waitUntil: 'load' });
  await waitFor(page, (s) => (s.frames || 0) >= 3, 60000, 'the game drew no frames: ' + errors.join('; '));

  // The race on the first launch; a tap anywhere on the race takes a tutorial prompt away.
  if (!(await getGoing(page, { tries: 6, ms: 1500 }))) throw new Error('the race does not run: ' + JSON.stringify(await state(page)));

  const from = await page.evaluate(() => performance.now());
  await page.waitForTimeout(MEASURE_MS);
  const to = await page.evaluate(() => performance.now());
  const frames = await page.evaluate(() => window.undercutFrames);
  const { rate, fps, frames: n } = gameTimeRate(frames, from, to);
  const inside = frames.filter(([t]) => t >= from && t <= to);
  const steps = inside.length > 1 ? (inside[inside.length - 1][3] - inside[0][3]) / (inside.length - 1) : 0;
  console.log(`slow frames test: ${fps.toFixed(1)} frames a second (${n} frames), ${steps.toFixed(2)} steps a frame, ` +
              `game time per wall second ${rate.toFixed(3)}`);
  if (!(fps > FPS * 0.7 && fps < FPS * 1.15)) throw new Error(`the renderer was not held near ${FPS} frames a second (${fps.toFixed(1)})`);
  if (!(Math.abs(rate - 1) <= 0.05)) throw new Error(`at ${fps.toFixed(1)} frames a second the race runs at ${rate.toFixed(3)} of real time`);
  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => site.close() });
console.log('slow frames test: passed');
