// Browser test of the game's page: opens it as a phone held in landscape and checks that the game
// fills the screen and draws frames, that a tap on the button a player would press next reaches the
// game and changes what it shows, that its save goes into the browser's storage and is read back
// after a reload (a save changed in the storage shows in the game), and that the drawn frame is a real
// picture. Writes game-test.png (the first start) and game-test-reload.png beside the page.
//
// What it reads of the game (Module.undercutState): frames, clicks, money, level, tapX / tapY / tapTarget
// (the next button: 1 START, 2 RACE, 3 PIT STOP, 4 GOT IT, 0 none), and Module.undercutSyncCount (copies of the
// saved files into the browser's storage).
//
//   node web/test/game-test.mjs [PAGE_DIR]      (default build/web/app/undercut)
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

process.env.UNDERCUT_PAGE_DIR = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/undercut';
const { fail, launch, phone, pictureStats, readPng, root, server, url } = await import('./page-harness.mjs');

const targets = ['none', 'START', 'RACE', 'PIT STOP', 'GOT IT'];
// The persistent data path is /data/undercut; the save file lies beside it.
const savePath = '/data/undercut:VorloDB.json';

// The saved file as the browser's storage holds it (IndexedDB, one database per mounted folder).
function readStored(page) {
  return page.evaluate((path) => new Promise((ok, no) => {
    const open = indexedDB.open('/data');
    open.onerror = () => no(new Error('cannot open the storage'));
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => { db.close(); ok(get.result ? new TextDecoder().decode(get.result.contents) : null); };
      get.onerror = () => { db.close(); no(new Error('cannot read ' + path)); };
    };
  }), savePath);
}

function writeStored(page, text) {
  return page.evaluate(([path, text]) => new Promise((ok, no) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const get = store.get(path);
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode(text);
        entry.timestamp = new Date();
        const put = store.put(entry, path);
        put.onsuccess = () => { db.close(); ok(); };
        put.onerror = () => { db.close(); no(new Error('cannot write ' + path)); };
      };
    };
    open.onerror = () => no(new Error('cannot open the storage'));
  }), [savePath, text]);
}

async function judgeShot(page, name) {
  const shot = await page.screenshot({ type: 'png' });
  writeFileSync(join(root, name), shot);
  const img = readPng(shot);
  const stats = pictureStats(img);
  console.log(`game test: ${name} ${img.width}x${img.height}, mean ${stats.mean.toFixed(1)}, deviation ${stats.deviation.toFixed(1)}, ${stats.colours} colours`);
  if (stats.mean < 20) throw new Error(`${name}: the frame is black`);
  if (stats.deviation < 12 || stats.colours < 40) throw new Error(`${name}: the frame is one flat colour, not the game`);
}

// Taps the button the game names and waits until the interface took the click and the game moved on
// from that button.
async function tapNext(page, waitFor) {
  await page.waitForFunction((ms) => (window.Module.undercutState.tapTarget || 0) > 0, null, { timeout: waitFor })
    .catch(() => { throw new Error('no button to tap came up'); });
  const at = await page.evaluate(() => {
    const s = window.Module.undercutState;
    return { x: s.tapX, y: s.tapY, target: s.tapTarget, clicks: s.clicks || 0 };
  });
  await page.touchscreen.tap(at.x * phone.viewport.width, at.y * phone.viewport.height);
  await page.waitForFunction((before) => (window.Module.undercutState.clicks || 0) > before, at.clicks, { timeout: 15000 })
    .catch(() => { throw new Error(`the tap on ${targets[at.target]} did not reach the game's interface`); });
  await page.waitForFunction((target) => window.Module.undercutState.tapTarget !== target, at.target, { timeout: 15000 })
    .catch(() => { throw new Error(`the game did not act on the tap on ${targets[at.target]}`); });
  const now = await page.evaluate(() => window.Module.undercutState.tapTarget);
  console.log(`game test: tapped ${targets[at.target]}; next ${targets[now]}`);
}

const browser = await launch();
let failed = null;
try {
  // One context per page: a second page in the same context would send the game to the background.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  // The first start: a fresh storage.
  const started = Date.now();
  await page.goto(url + '?windowed', { waitUntil: 'load' });
  await page.waitForFunction(() => (window.Module?.undercutState?.frames || 0) >= 10, null, { timeout: 60000 })
    .catch(() => { throw new Error('the game drew no frames: ' + errors.join('; ')); });
  const firstFrame = await page.evaluate(() => window.undercutFirstFrameMs);
  console.log(`game test: first frame ${Math.round(firstFrame)} ms after the page opened (${Date.now() - started} ms to ten frames)`);
  const fill = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height, vw: innerWidth, vh: innerHeight };
  });
  if (fill.w !== fill.vw || fill.h !== fill.vh) throw new Error(`the game does not fill the screen (${fill.w}x${fill.h} of ${fill.vw}x${fill.vh})`);
  if (fill.pw < fill.w || fill.ph < fill.h) throw new Error(`the game draws fewer pixels (${fill.pw}x${fill.ph}) than the screen shows`);
  const loadingHidden = await page.evaluate(() => document.getElementById('loading').classList.contains('hidden'));
  if (!loadingHidden) throw new Error('the loading screen stayed up after the first frame');

  // The profile is written at the start; it must reach the browser's storage.
  await page.waitForFunction(() => (window.Module.undercutSyncCount || 0) >= 1, null, { timeout: 15000 })
    .catch(() => { throw new Error('the save was never copied into the browser storage'); });
  const stored = await readStored(page);
  if (!stored) throw new Error(`${savePath} is not in the browser storage`);
  const save = JSON.parse(stored);
  if (save.money === undefined) throw new Error('the stored save holds no money: ' + stored);

  await tapNext(page, 30000);
  await page.waitForTimeout(500);
  await judgeShot(page, 'game-test.png');

  // A save changed in the storage is what the game reads after a reload.
  const money = Number(save.money) + 4321;
  await writeStored(page, JSON.stringify({ ...save, money: String(money) }, null, 2));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction((m) => window.Module?.undercutState?.money === m, money, { timeout: 60000 })
    .catch(async () => {
      const seen = await page.evaluate(() => window.Module?.undercutState?.money);
      throw new Error(`after a reload the game did not read its save from the storage (money ${seen}, stored ${money})`);
    });
  console.log(`game test: after a reload the game has the stored money (${money})`);
  await tapNext(page, 60000);
  // The race fades in over a second; count the frames meanwhile.
  const before = await page.evaluate(() => [window.Module.undercutState.frames, performance.now()]);
  await page.waitForTimeout(2500);
  const after = await page.evaluate(() => [window.Module.undercutState.frames, performance.now()]);
  console.log(`game test: ${((after[0] - before[0]) * 1000 / (after[1] - before[1])).toFixed(1)} frames a second in a race`);
  await judgeShot(page, 'game-test-reload.png');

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
console.log('game test: passed; screenshots at ' + join(root, 'game-test.png') + ' and game-test-reload.png');
