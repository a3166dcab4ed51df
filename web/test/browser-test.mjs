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
// Exit code 0 on success; 77 when Chromium or playwright-core cannot be had (CTest reports a skip;
// under CI, with CI=true, it fails instead).

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fail, launch, phone, pictureStats, readPng, root, server, url } from './page-harness.mjs';

const browser = await launch();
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
