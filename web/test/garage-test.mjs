// Browser test of the garage, played as a new player by touch in a phone-sized landscape page: the
// first launch's tutorial race to its results (see below), then the garage: each panel opened, an upgrade bought,
// the livery changed, sound switched off, a locked race unlocked and started (its car wearing the new
// livery), and after a reload all of it still there. The money for the purchases is topped up with
// the developer key "m" (100 a press), as a player who won more races would have it.
//
// It presses buttons where a player would (Module.undercutButtons, published by the game: every
// button in reach with its centre) and reads the save from the browser's storage. Screenshots of the
// garage and each panel are written beside the page (garage-test-*.png).
//
//   node web/test/garage-test.mjs [PAGE_DIR]      (default build/web/app/undercut)
//
// The page is opened with ?speed=8 (more game steps per frame, for tests, where the page offers it)
// so the tutorial race passes quickly. Where the game's clock runs no faster than real time (a software
// renderer at real time needs about 8 minutes for it), the test leaves the tutorial after
// UNDERCUT_TUTORIAL_SECONDS (0 by default) and reloads the page: the tutorial is saved as played when
// it starts, so the garage shows. Exit code 0 on success; 77 when
// Chromium or playwright-core is missing (CTest reports a skip).

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

process.env.UNDERCUT_PAGE_DIR = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/undercut';
const { checkNoErrors, openPage, phone, root, runBrowser, screenshot, server, tapAt, url, waitFrames } =
  await import('./page-harness.mjs');
const { waitForSave } = await import('./page-save.mjs');

const started = Date.now();
const log = (text) => console.log(`garage test: [${((Date.now() - started) / 1000).toFixed(0)} s] ${text}`);

const buttons = (page) => page.evaluate(() => window.Module?.undercutButtons || []);
const game = (page) => page.evaluate(() => window.Module?.undercutGame || {});
const money = (page) => page.evaluate(() => window.Module?.undercutState?.money);

// Waits until a button matching `pick` (an object path, or a test of the button) is on the screen and,
// unless `covered` is allowed, in reach of a tap.
async function waitButton(page, pick, timeout = 15000, covered = false) {
  const match = typeof pick === 'string' ? (b) => b.path === pick : pick;
  const test = (b) => match(b) && (covered || b.reach);
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const found = (await buttons(page)).find(test);
    if (found) return found;
    await page.waitForTimeout(100);
  }
  const seen = (await buttons(page)).map((b) => `${b.path}${b.reach ? '' : ' (covered)'}`).join(', ');
  const frames = await page.evaluate(() => window.Module?.undercutState?.frames);
  throw new Error(`no button ${typeof pick === 'string' ? pick : pick.toString()} came into reach; on the screen: ${seen || 'none'} (${frames} frames drawn)`);
}

// Waits until the button `path` is in reach, takes taps and stands still (a panel slides for half a
// second of game time, which on a slow page is longer in real time); returns it where it stands.
async function settled(page, path, timeout = 15000) {
  const until = Date.now() + timeout;
  let b = await waitButton(page, (x) => x.path === path && x.on, timeout);
  for (;;) {
    await page.waitForTimeout(300);
    const now = (await buttons(page)).find((x) => x.path === path && x.on && x.reach);
    if (now && Math.abs(now.x - b.x) < 0.002 && Math.abs(now.y - b.y) < 0.002) return now;
    if (Date.now() > until) throw new Error(`${path} never stood still to be tapped`);
    if (now) b = now;
  }
}

// Taps a button at its centre, as a finger would, once it has settled.
async function tap(page, pick, timeout = 15000) {
  const test = typeof pick === 'string' ? (b) => b.path === pick : pick;
  const b = await settled(page, (await waitButton(page, (x) => test(x) && x.on, timeout)).path, timeout);
  await tapAt(page, b.x, b.y, `the tap on ${b.path} did not reach the game`, { ms: 10000 });
  return b;
}

const shot = (page, name) => screenshot(page, name, {});

const panelOpen = (panel) => `GarageCanvas/${panel}/Back`;
async function openPanel(page, strip, panel) {
  await tap(page, `GarageCanvas/Strip/${strip}`);
  await settled(page, panelOpen(panel));
  await page.waitForTimeout(500);  // the camera's swing
}
async function closePanel(page, panel) {
  await tap(page, panelOpen(panel));
  await settled(page, 'GarageCanvas/Strip/Race');
}

// The liveries the garage offers are the first cars' skins in the content, in order.
const liveries = JSON.parse(readFileSync('content/cars.json', 'utf8')).cars.map((c) => c.skin);

await runBrowser(async (browser) => {
  const { context, page, errors } = await openPage(browser);

  // --- A new player: the tutorial race, through to its results.
  await page.goto(url + '?windowed&speed=8', { waitUntil: 'load' });
  await waitFrames(page, 10, 60000, () => 'the game drew no frames: ' + errors.join('; '));
  const tutorialSkin = (await game(page)).playerSkin;
  if (!(await game(page)).race) throw new Error('a first launch does not start with the tutorial');
  log(`the tutorial runs (${(await game(page)).race})`);
  // With the page's ?speed the race passes in about a minute; at real time on a slow software
  // renderer it takes many minutes. When the game's clock runs no faster than real time, the tutorial
  // is left as a player who closes the page mid-race leaves it: saved as played at its start, it is
  // not offered again after a reload.
  const clock0 = [(await game(page)).time, Date.now()];
  await page.waitForTimeout(8000);
  const clock1 = [(await game(page)).time, Date.now()];
  const pace = (clock1[0] - clock0[0]) / ((clock1[1] - clock0[1]) / 1000);
  const tutorialBudget = (pace >= 2 ? 10 * 60 : Number(process.env.UNDERCUT_TUTORIAL_SECONDS || 0)) * 1000;
  log(`the game's clock runs at ${pace.toFixed(2)} times real time`);
  const tutorialUntil = Date.now() + tutorialBudget;
  let finished = false;
  for (;;) {
    const list = await buttons(page);
    const next = list.find((b) => b.on && /CONTINUE|START/.test(b.text));
    if (next) {
      await tap(page, (b) => b.path === next.path);
      log(`tapped ${next.text}`);
      if (/CONTINUE/.test(next.text)) {
        finished = true;
        break;
      }
    } else {
      // A tutorial prompt waits for a tap anywhere: tap the open view above the race's controls.
      await page.touchscreen.tap(phone.viewport.width * 0.5, phone.viewport.height * 0.3);
    }
    if (Date.now() > tutorialUntil) break;
    await page.waitForTimeout(2000);
  }
  if (!finished) {
    const save = await waitForSave(page, (s) => s.tutorial === 'true');
    log(`the tutorial runs too slowly here to finish it; left after ${tutorialBudget / 1000 + 8} s and the page reloaded (saved as played: ${save.tutorial})`);
    await page.reload({ waitUntil: 'load' });
  }
  await waitButton(page, 'GarageCanvas/Strip/Race', 30000);
  await page.waitForTimeout(1500);
  await shot(page, 'garage-test-garage.png');
  const prize = await money(page);
  log(`in the garage with ${prize} money`);

  // --- Each panel.
  await openPanel(page, 'Race', 'Races');
  await shot(page, 'garage-test-races.png');
  const locked = await waitButton(page, (b) => /\/Overlay\/Unlock$/.test(b.path));
  const cost = Number(/(\d+)\$/.exec(locked.text)[1]);
  const card = locked.path.replace(/\/Overlay\/Unlock$/, '');
  const cardFace = await waitButton(page, card + '/Face', 5000, true);
  const raceName = /^(.*?) \d+ LAPS/.exec(cardFace ? cardFace.text : '')?.[1];
  if (!raceName) throw new Error('the locked card does not show its race: ' + (cardFace && cardFace.text));
  if (locked.on !== (prize >= cost)) throw new Error(`the unlock button takes taps ${locked.on} with ${prize} for ${cost}`);
  await closePanel(page, 'Races');

  // Prize money from more races, as it were.
  const needed = cost + 150;
  while ((await money(page)) < needed) {
    const before = await money(page);
    await page.keyboard.press('m');
    await page.waitForFunction((m) => window.Module.undercutState.money > m, before, { timeout: 5000 });
  }
  log(`money ${await money(page)} for the upgrade (150) and ${raceName} (${cost})`);

  await openPanel(page, 'Upgrades', 'Upgrades');
  await shot(page, 'garage-test-upgrades.png');
  const before = await money(page);
  const buy = await tap(page, 'GarageCanvas/Upgrades/Engine/Buy');
  if (!/UPGRADE\s+150/.test(buy.text)) throw new Error('the first engine level does not offer 150: ' + buy.text);
  await page.waitForFunction((m) => window.Module.undercutState.money === m - 150, before, { timeout: 5000 })
    .catch(() => { throw new Error('buying the engine level did not take 150'); });
  const caption = await waitButton(page, (b) => b.path === 'GarageCanvas/Upgrades/Engine/Buy' && /350/.test(b.text));
  log(`bought the first engine level; the card now offers ${caption.text.replace(/\s+/g, ' ')}`);
  await closePanel(page, 'Upgrades');

  await openPanel(page, 'Customize', 'Customize');
  await tap(page, 'GarageCanvas/Customize/Livery/Swatch 3');
  await page.waitForTimeout(400);
  await shot(page, 'garage-test-customize.png');
  await tap(page, 'GarageCanvas/Customize/DriverTab');
  await page.waitForTimeout(300);
  await shot(page, 'garage-test-customize-driver.png');
  await closePanel(page, 'Customize');

  // --- Sound off in the drawer.
  await tap(page, 'GarageCanvas/Settings/Toggle');
  await page.waitForTimeout(500);
  await tap(page, 'GarageCanvas/Settings/Sound');
  await waitButton(page, (b) => b.path === 'GarageCanvas/Settings/Sound' && b.icon === 'sound_off');
  if ((await game(page)).volume !== 0) throw new Error('sound switched off, the game is still heard');
  await shot(page, 'garage-test-settings.png');
  await tap(page, 'GarageCanvas/Settings/Toggle');

  // --- Unlock the race and start it.
  await openPanel(page, 'Race', 'Races');
  const beforeUnlock = await money(page);
  await tap(page, locked.path);
  await page.waitForFunction((m) => window.Module.undercutState.money === m, beforeUnlock - cost, { timeout: 5000 })
    .catch(() => { throw new Error(`unlocking ${raceName} did not take ${cost}`); });
  await page.waitForTimeout(300);
  if ((await buttons(page)).some((b) => b.path === locked.path)) throw new Error('the unlocked card still shows its lock');
  await waitButton(page, card + '/Face', 5000);
  await shot(page, 'garage-test-unlocked.png');
  const kept = await money(page);
  await tap(page, card + '/Face');
  await page.waitForFunction((name) => window.Module.undercutGame?.race === name, raceName, { timeout: 15000 })
    .catch(async () => { throw new Error(`the card started ${(await game(page)).race}, not ${raceName}`); });
  const skin = (await game(page)).playerSkin;
  if (skin !== liveries[2] || skin === tutorialSkin)
    throw new Error(`the race car wears ${skin}, not the chosen ${liveries[2]} (the tutorial's was ${tutorialSkin})`);
  log(`${raceName} started; the player's car wears ${skin}`);
  await page.waitForTimeout(2500);
  await shot(page, 'garage-test-race.png');

  // --- After a reload, all of it is kept.
  await page.reload({ waitUntil: 'load' });
  await waitButton(page, 'GarageCanvas/Strip/Race', 90000);
  if ((await game(page)).volume !== 0) throw new Error('after a reload the sound is on again');
  if ((await money(page)) !== kept) throw new Error(`after a reload the money is ${await money(page)}, not ${kept}`);
  const save = await waitForSave(page);
  const expect = { engine_lvl: '1', livery_id: '2', sound_enabled: 'false', haptic_enabled: 'true', [raceName + '_unlocked']: true };
  for (const [key, value] of Object.entries(expect))
    if (save[key] !== value) throw new Error(`the stored save holds ${key} = ${JSON.stringify(save[key])}, not ${JSON.stringify(value)}`);
  await openPanel(page, 'Upgrades', 'Upgrades');
  await waitButton(page, (b) => b.path === 'GarageCanvas/Upgrades/Engine/Buy' && /350/.test(b.text));
  await closePanel(page, 'Upgrades');
  await openPanel(page, 'Race', 'Races');
  await waitButton(page, card + '/Face');
  if ((await buttons(page)).some((b) => b.path === locked.path)) throw new Error(`after a reload ${raceName} is locked again`);
  await closePanel(page, 'Races');
  await tap(page, 'GarageCanvas/Settings/Toggle');
  await waitButton(page, (b) => b.path === 'GarageCanvas/Settings/Sound' && b.icon === 'sound_off', 5000);
  log('after a reload: the money, the engine level, the unlocked race, the livery and sound off are all kept');

  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => server.close() });
log('passed; screenshots at ' + join(root, 'garage-test-*.png'));
