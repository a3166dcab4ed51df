// Browser test of the game's page: opens it as a phone held in landscape and checks that the game
// fills the screen and draws frames, that a tap on the button a player would press next reaches the
// game and changes what it shows, that its save goes into the browser's storage and is read back
// after a reload (a save changed in the storage shows in the game), that the drawn frame is a real
// picture with no solid white blocks in it (an image or sprite drawn without its texture), and that
// the sound a player hears wakes with the first touch (no browser flag forces it on) and plays during a
// race. Writes game-test.png (the first start) and game-test-reload.png beside the page.
//
// What it reads of the game (Module.undercutState): frames, clicks, money, level, tapX / tapY / tapTarget
// (the next button: 1 START, 2 RACE, 3 PIT STOP, 4 the garage's first race card, 5 CONTINUE, 6 GOT IT,
// 0 none), and Module.undercutSyncCount (copies of the saved files into the browser's storage).
//
//   node web/test/game-test.mjs [PAGE_DIR]      (default build/web/app/undercut)
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { join } from 'node:path';

process.env.UNDERCUT_PAGE_DIR = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/undercut';
const {
  checkAsksToTurn, checkLoadingHidden, checkNoErrors, framesPerSecond, logFirstFrame, openPage, phone, root, runBrowser,
  screenshot, server, tapAt, url, waitFrames,
} = await import('./page-harness.mjs');
const { readSave, writeSave, savePath } = await import('./page-save.mjs');
const { TARGETS, state, waitFor } = await import('./site-support.mjs');

// Solid pure white blocks of at least `side` CSS pixels each way: what an image without its texture or
// a sprite that failed to draw looks like. Text and thin lines are never this solid. The picture is
// cut into cells of 2 CSS pixels; a cell is white when every pixel in it is (250 or more on every
// channel); touching white cells make one block, judged by its bounding box and how full it is.
function whiteBlocks(img, scale, side = 16) {
  const cell = Math.max(1, Math.round(2 * scale));
  const cols = Math.floor(img.width / cell), rows = Math.floor(img.height / cell);
  const white = new Uint8Array(cols * rows);
  for (let cy = 0; cy < rows; cy++) {
    for (let cx = 0; cx < cols; cx++) {
      let all = true;
      for (let y = cy * cell; all && y < (cy + 1) * cell; y++) {
        for (let x = cx * cell; x < (cx + 1) * cell; x++) {
          const i = (y * img.width + x) * img.bpp;
          if (img.px[i] < 250 || img.px[i + 1] < 250 || img.px[i + 2] < 250) { all = false; break; }
        }
      }
      white[cy * cols + cx] = all ? 1 : 0;
    }
  }
  const found = [];
  const seen = new Uint8Array(cols * rows);
  const need = Math.ceil(side / 2);  // cells
  for (let start = 0; start < white.length; start++) {
    if (!white[start] || seen[start]) continue;
    let x0 = cols, y0 = rows, x1 = 0, y1 = 0, n = 0;
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const k = stack.pop(), x = k % cols, y = (k - x) / cols;
      n++;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const nx = x + dx, ny = y + dy, nk = ny * cols + nx;
        if (nx < 0 || ny < 0 || nx >= cols || ny >= rows || seen[nk] || !white[nk]) continue;
        seen[nk] = 1;
        stack.push(nk);
      }
    }
    const w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w >= need && h >= need && n >= 0.8 * w * h)
      found.push({ x: Math.round(x0 * cell / scale), y: Math.round(y0 * cell / scale), w: Math.round(w * cell / scale), h: Math.round(h * cell / scale) });
  }
  return found;
}

async function judgeShot(page, name) {
  const { img, stats } = await screenshot(page, name, { black: true });
  console.log(`game test: ${name} ${img.width}x${img.height}, mean ${stats.mean.toFixed(1)}, deviation ${stats.deviation.toFixed(1)}, ${stats.colours} colours`);
  const blocks = whiteBlocks(img, img.width / phone.viewport.width);
  if (blocks.length)
    throw new Error(`${name}: ${blocks.length} solid white block(s) a player would see, e.g. ` +
      blocks.slice(0, 3).map((b) => `${b.w}x${b.h} CSS px at (${b.x}, ${b.y})`).join(', '));
}

// What the page's sound does, counted from inside it: every audio context the game makes and every
// sound it starts while its context is running (a suspended context plays nothing a player hears).
const soundWatch = () => {
  const sound = { contexts: [], started: 0, startedRunning: 0 };
  window.undercutSound = sound;
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = class extends Base {
      constructor(...args) { super(...args); sound.contexts.push(this); }
    };
  }
  // A buffer source has a start of its own, not the scheduled source's.
  for (const Node of [AudioBufferSourceNode, AudioScheduledSourceNode]) {
    if (!Object.prototype.hasOwnProperty.call(Node.prototype, 'start')) continue;
    const start = Node.prototype.start;
    Node.prototype.start = function (...args) {
      sound.started++;
      if (this.context.state === 'running') sound.startedRunning++;
      return start.apply(this, args);
    };
  }
};
function soundState(page) {
  return page.evaluate(() => {
    const s = window.undercutSound;
    return { contexts: s.contexts.map((c) => c.state), started: s.started, startedRunning: s.startedRunning };
  });
}

// Taps the button the game names and waits until the interface took the click and the game moved on
// from that button.
async function tapNext(page, ms) {
  const at = await waitFor(page, (s) => (s.tapTarget || 0) > 0, ms, 'no button to tap came up');
  const name = TARGETS[at.tapTarget];
  await tapAt(page, at.tapX, at.tapY, `the tap on ${name} did not reach the game's interface`);
  await page.waitForFunction((target) => window.Module.undercutState.tapTarget !== target, at.tapTarget, { timeout: 15000 })
    .catch(() => { throw new Error(`the game did not act on the tap on ${name}`); });
  console.log(`game test: tapped ${name}; next ${TARGETS[(await state(page)).tapTarget]}`);
}

// The browser as a phone's: sound waits for the player's first touch (headless Chromium would let it
// play at once, and the shared flags force it on), so the test hears what a player would.
await runBrowser(async (browser) => {
  const { context, page, errors } = await openPage(browser, { init: soundWatch });

  // The first start: a fresh storage.
  const started = Date.now();
  await page.goto(url + '?windowed', { waitUntil: 'load' });
  await waitFrames(page, 10, 60000, () => 'the game drew no frames: ' + errors.join('; '));
  await logFirstFrame(page, 'game test', started);
  const fill = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height, vw: innerWidth, vh: innerHeight };
  });
  if (fill.w !== fill.vw || fill.h !== fill.vh) throw new Error(`the game does not fill the screen (${fill.w}x${fill.h} of ${fill.vw}x${fill.vh})`);
  if (fill.pw < fill.w || fill.ph < fill.h) throw new Error(`the game draws fewer pixels (${fill.pw}x${fill.ph}) than the screen shows`);
  await checkLoadingHidden(page);

  // The profile is written at the start; it must reach the browser's storage.
  await page.waitForFunction(() => (window.Module.undercutSyncCount || 0) >= 1, null, { timeout: 15000 })
    .catch(() => { throw new Error('the save was never copied into the browser storage'); });
  const stored = await readSave(page);
  if (!stored) throw new Error(`${savePath} is not in the browser storage`);
  const save = JSON.parse(stored);
  if (save.money === undefined) throw new Error('the stored save holds no money: ' + stored);

  // Before any touch the browser keeps the game silent; the first tap must wake the sound.
  const silent = await soundState(page);
  // (Headless Chromium may let it run anyway; a phone would not, and the check below is what counts.)
  if (silent.contexts.some((c) => c === 'running')) console.log('game test: this browser let sound play before a touch');
  await tapNext(page, 30000);
  await page.waitForTimeout(500);
  await judgeShot(page, 'game-test.png');
  await page.waitForFunction(() => window.undercutSound.contexts.some((c) => c.state === 'running'), null, { timeout: 5000 })
    .catch(async () => { throw new Error(`after the player's tap the sound is still not playing: ${JSON.stringify(await soundState(page))}`); });
  // The tutorial race is under way: its cars' engines are something to hear, started on a running context.
  await page.waitForFunction(() => window.undercutSound.startedRunning > 0, null, { timeout: 10000 })
    .catch(async () => { throw new Error(`the tutorial race plays no sound a player would hear: ${JSON.stringify(await soundState(page))}`); });
  const heard = await soundState(page);
  console.log(`game test: sound playing (${heard.contexts.join(', ')}), ${heard.startedRunning} sounds started in the tutorial race`);

  // A save changed in the storage is what the game reads after a reload.
  const money = Number(save.money) + 4321;
  await writeSave(page, JSON.stringify({ ...save, money: String(money) }, null, 2));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction((m) => window.Module?.undercutState?.money === m, money, { timeout: 60000 })
    .catch(async () => {
      const seen = await page.evaluate(() => window.Module?.undercutState?.money);
      throw new Error(`after a reload the game did not read its save from the storage (money ${seen}, stored ${money})`);
    });
  console.log(`game test: after a reload the game has the stored money (${money})`);
  // RACE opens the garage's race list; its first card starts the race.
  await tapNext(page, 60000);
  await page.waitForTimeout(700);
  await tapNext(page, 15000);
  // The race fades in over a second; count the frames meanwhile.
  console.log(`game test: ${(await framesPerSecond(page, 2500)).toFixed(1)} frames a second in a race`);
  await judgeShot(page, 'game-test-reload.png');
  // After the reload the player's tap wakes the sound again (the cars of this race stay hidden, and
  // silent, until its start).
  await page.waitForFunction(() => window.undercutSound.contexts.some((c) => c.state === 'running'), null, { timeout: 5000 })
    .catch(async () => { throw new Error(`after a reload and a tap the sound is not playing: ${JSON.stringify(await soundState(page))}`); });

  // A second tab of the game: it finds the save held by the first, tells its player that the game is
  // already open (the game's own notice), and leaves the save alone.
  const storedBefore = await readSave(page);
  const second = await context.newPage();
  second.on('pageerror', (e) => errors.push('second tab: ' + String(e)));
  await second.goto(url + '?windowed', { waitUntil: 'load' });
  await waitFrames(second, 5, 60000, 'the second tab drew no frames');
  const lock = await second.evaluate(() => ({ lock: window.Module.undercutSaveLock, readOnly: window.Module.undercutState.saveReadOnly }));
  await second.close();
  if (lock.lock !== 'taken' || lock.readOnly !== 1)
    throw new Error(`a second tab did not find the game already open: ${JSON.stringify(lock)}`);
  if ((await readSave(page)) !== storedBefore) throw new Error('the second tab wrote the save');
  console.log('game test: a second tab found the game already open and left the save alone');

  await checkAsksToTurn(page);
  checkNoErrors(errors);
  await context.close();
}, { autoplay: 'document-user-activation-required', cleanup: () => server.close() });
console.log('game test: passed; screenshots at ' + join(root, 'game-test.png') + ' and game-test-reload.png');
