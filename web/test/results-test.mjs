// Browser test of the results: a first launch in a phone held in landscape plays the tutorial race to
// its end by touch, the results come in, a tap on CONTINUE sends the prize through the coin burst
// into the money counter (credited once, a second after the tap) and the game goes back to the
// garage with the level counted. Tutorial prompts, where the game shows them, are tapped away on an
// empty stretch of sky. Writes results-test-*.png beside the page: the finish, the results, the
// coins in flight and the garage after.
//
// What it reads of the game (Module.undercutState): money, level, clicks, tapX / tapY / tapTarget
// (5: the results' CONTINUE).
//
//   node web/test/results-test.mjs [PAGE_DIR]      (default build/web/app/undercut)
//
// The race runs in real time, sped up where the page takes ?speed=N (N game steps a frame).
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

process.env.UNDERCUT_PAGE_DIR = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/undercut';
const { checkNoErrors, fail, openPage, phone, pictureFault, root, runBrowser, screenshot, server, tapAt, url } =
  await import('./page-harness.mjs');
const { TARGETS, state } = await import('./site-support.mjs');

const CONTINUE = TARGETS.indexOf('CONTINUE');
const SPEED = 8;
const RACE_TIMEOUT_MS = 8 * 60 * 1000;

// The tutorial's prize table, from the content the page carries.
const races = JSON.parse(readFileSync(new URL('../../content/races.json', import.meta.url), 'utf8')).races;
const tutorial = races.find((r) => r.isTutorial);
if (!tutorial) fail('the content has no tutorial race');
const prizes = tutorial.prizeTable;

const started = Date.now();
await runBrowser(async (browser) => {
  // The phone's screen at one pixel a CSS pixel: the same layout and touch, a ninth of the pixels
  // for the software renderer to fill, so the race runs near real time on a busy machine.
  const { context, page, errors } = await openPage(browser, { options: { ...phone, deviceScaleFactor: 1 } });

  await page.goto(url + `?windowed&speed=${SPEED}`, { waitUntil: 'load' });
  await page.waitForFunction(() => (window.Module?.undercutState?.frames || 0) >= 10 && window.Module.undercutState.money !== undefined,
    null, { timeout: 60000 }).catch(() => { throw new Error('the game did not start: ' + errors.join('; ')); });
  const first = await state(page);
  if (first.level !== 0) throw new Error(`a first launch starts at level 0, not ${first.level}`);
  console.log(`results test: the tutorial runs (money ${first.money})`);

  // Until the results offer CONTINUE: a tap on the sky now and then answers any prompt that holds the
  // game, and the last frames before the results are kept (the place pop-up shows in them).
  const recent = [];
  const deadline = Date.now() + RACE_TIMEOUT_MS;
  for (let round = 0; ; ++round) {
    const s = await state(page);
    if (s.tapTarget === CONTINUE) break;
    if (Date.now() > deadline) throw new Error(`the tutorial did not reach its results within ${RACE_TIMEOUT_MS / 1000} s`);
    await page.touchscreen.tap(phone.viewport.width * 0.5, phone.viewport.height * 0.28);
    if (round % 2 === 0) {
      recent.push(await page.screenshot({ type: 'png' }));
      if (recent.length > 3) recent.shift();
    }
    await page.waitForTimeout(1000);
  }
  const raceSeconds = (Date.now() - started) / 1000;
  recent.forEach((png, i) => writeFileSync(join(root, `results-test-finish-${i}.png`), png));
  await page.waitForTimeout(1500);  // the table slides in over a second
  const results = await state(page);
  const { stats } = await screenshot(page, 'results-test-results.png');
  if (pictureFault(stats)) throw new Error('the results screen is one flat colour');
  console.log(`results test: results after ${raceSeconds.toFixed(0)} s, money ${results.money}, level ${results.level}`);

  // CONTINUE, tapped twice: the prize is taken once.
  const tapped = Date.now();
  await tapAt(page, results.tapX, results.tapY, 'the tap on CONTINUE did not reach the game');
  await page.waitForTimeout(250);
  await screenshot(page, 'results-test-coins.png');
  await page.touchscreen.tap(results.tapX * phone.viewport.width, results.tapY * phone.viewport.height);
  await page.waitForFunction((before) => window.Module.undercutState.money !== before, results.money, { timeout: 15000 })
    .catch(() => { throw new Error('the money counter never grew'); });
  const creditedAfter = Date.now() - tapped;
  const paid = (await state(page)).money - results.money;
  if (!prizes.includes(paid)) throw new Error(`the money grew by ${paid}, which is no prize of the tutorial (${prizes.join(', ')})`);
  console.log(`results test: the money grew by the prize, ${paid}, about ${creditedAfter} ms after the tap`);

  // Back in the garage, the level counted; the prize stays paid once.
  await page.waitForFunction((level) => window.Module.undercutState.level === level + 1, results.level, { timeout: 20000 })
    .catch(() => { throw new Error('the game did not return to the garage and count the level'); });
  await page.waitForTimeout(1500);
  const after = await state(page);
  if (after.money !== results.money + paid) throw new Error(`the prize was paid more than once (money ${after.money})`);
  await screenshot(page, 'results-test-garage.png');
  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => server.close() });
console.log(`results test: passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
