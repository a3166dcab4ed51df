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

import { join } from 'node:path';
import {
  checkAsksToTurn, checkLoadingHidden, checkNoErrors, logFirstFrame, openPage, root, runBrowser, screenshot, server,
  tapAt, url, waitFrames,
} from './page-harness.mjs';

await runBrowser(async (browser) => {
  const { context, page, errors } = await openPage(browser);

  const started = Date.now();
  // ?windowed: the page would take the whole screen on the first tap, which changes the viewport
  // mid-test; the game itself is the same.
  await page.goto(url + '?windowed', { waitUntil: 'load' });
  await waitFrames(page, 10, 30000);
  await logFirstFrame(page, 'browser test', started);
  await checkLoadingHidden(page);

  // Tap where the game asks (the demo's pit button).
  await page.waitForTimeout(200);
  const at = await page.evaluate(() => {
    const s = window.Module.undercutState;
    return { x: s.tapX ?? 0.5, y: s.tapY ?? 0.5, stored: s.storedTaps };
  });
  await tapAt(page, at.x, at.y, 'the tap did not reach the game\'s interface', { ms: 10000 });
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

  const { stats } = await screenshot(page, 'browser-test.png', { black: true });
  console.log(`browser test: screenshot mean ${stats.mean.toFixed(1)}, deviation ${stats.deviation.toFixed(1)}, ${stats.colours} colours`);

  // What was saved comes back after a reload.
  if (keepsTaps) {
    await page.reload({ waitUntil: 'load' });
    await waitFrames(page, 2, 30000);
    const stored = await page.evaluate(() => window.Module.undercutState.storedTaps);
    if (stored !== at.stored + 1) throw new Error(`the saved tap count did not survive a reload (${stored}, expected ${at.stored + 1})`);
  }

  await checkAsksToTurn(page);
  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => server.close() });
console.log('browser test: passed; screenshot at ' + join(root, 'browser-test.png'));
