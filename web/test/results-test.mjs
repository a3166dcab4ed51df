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
const { fail, launch, phone, pictureStats, readPng, root, server, url } = await import('./page-harness.mjs');

const CONTINUE = 5;
const SPEED = 8;
const RACE_TIMEOUT_MS = 8 * 60 * 1000;

// The tutorial's prize table, from the content the page carries.
const races = JSON.parse(readFileSync(new URL('../../content/races.json', import.meta.url), 'utf8')).races;
const tutorial = races.find((r) => r.isTutorial);
if (!tutorial) fail('the content has no tutorial race');
const prizes = tutorial.prizeTable;

const state = (page) => page.evaluate(() => ({ ...(window.Module?.undercutState || {}) }));

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(join(root, name), png);
  return png;
}

const browser = await launch();
const started = Date.now();
let failed = null;
try {
  // The phone's screen at one pixel a CSS pixel: the same layout and touch, a ninth of the pixels
  // for the software renderer to fill, so the race runs near real time on a busy machine.
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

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
  const png = await shot(page, 'results-test-results.png');
  const stats = pictureStats(readPng(png));
  if (stats.deviation < 12 || stats.colours < 40) throw new Error('the results screen is one flat colour');
  console.log(`results test: results after ${raceSeconds.toFixed(0)} s, money ${results.money}, level ${results.level}`);

  // CONTINUE, tapped twice: the prize is taken once.
  const tapAt = { x: results.tapX * phone.viewport.width, y: results.tapY * phone.viewport.height };
  const tapped = Date.now();
  await page.touchscreen.tap(tapAt.x, tapAt.y);
  await page.waitForFunction((before) => (window.Module.undercutState.clicks || 0) > before, results.clicks || 0, { timeout: 15000 })
    .catch(() => { throw new Error('the tap on CONTINUE did not reach the game'); });
  await page.waitForTimeout(250);
  await shot(page, 'results-test-coins.png');
  await page.touchscreen.tap(tapAt.x, tapAt.y);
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
  await shot(page, 'results-test-garage.png');
  if (errors.length) throw new Error('the page reported errors:\n  ' + errors.join('\n  '));
  await context.close();
  console.log(`results test: passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
} catch (e) {
  failed = e;
} finally {
  await browser.close();
  server.close();
}
if (failed) fail(failed.message);
