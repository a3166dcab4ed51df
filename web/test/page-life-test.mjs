// Browser test of the game's life in a phone's page: where the browser keeps the sound back, the first
// screen says "TAP TO START" and no game time passes until that tap, which starts the sound; a page
// hidden in the middle of a race pauses it (game time stops while frames go on) and flushes the save
// into the browser's storage, and the race waits in its pause menu when the page is back; a phone
// held upright runs no game at all and comes back to the pause menu; a race action's tap vibrates the
// phone (the player's haptics setting switches that off in the engine, tested natively). Writes
// page-life-*.png beside the site.
//
//   node web/test/page-life-test.mjs SITE_DIR
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

const { checkNoErrors, openPage, phone, root, runBrowser, screenshot, server: harnessServer } =
  await import('./page-harness.mjs');
const { waitForSave } = await import('./page-save.mjs');
const { TARGETS, gameTimeOver, getGoing, serveSite, state, tapTarget, waitFor } = await import('./site-support.mjs');
harnessServer.close();

// Headless Chromium lets sound play without a touch; this makes it keep the sound back as a phone's
// browser does: a new audio context starts suspended and resumes only once the page was touched.
const HOLD_SOUND_BACK = `(() => {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  let touched = false;
  for (const type of ['touchend', 'pointerup', 'click']) window.addEventListener(type, () => { touched = true; }, true);
  class Held extends Real {
    constructor(...args) { super(...args); super.suspend(); }
    resume() { return touched ? super.resume() : new Promise(() => {}); }
  }
  window.AudioContext = Held;
  window.webkitAudioContext = Held;
})();`;

// The page hidden or shown again, as the browser tells it when the player switches away.
function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    if (hidden) window.dispatchEvent(new Event('pagehide'));
  }, hidden);
}

const site = await serveSite(root);
await runBrowser(async (browser) => {
  // --- The first screen where the sound is kept back.
  {
    const { context, page } = await openPage(browser, { init: HOLD_SOUND_BACK });
    await page.goto(site.url + '?windowed', { waitUntil: 'load' });
    await waitFor(page, (s) => (s.frames || 0) >= 5, 60000, 'the game drew no frames');
    const overlay = await page.evaluate(() => {
      const o = document.getElementById('loading');
      return { tap: o.classList.contains('tap'), hidden: o.classList.contains('hidden'), text: document.getElementById('status').textContent };
    });
    if (!overlay.tap || overlay.hidden || overlay.text !== 'TAP TO START') throw new Error('no "TAP TO START" where the sound is kept back: ' + JSON.stringify(overlay));
    // Frames go on (slowly on a busy machine's software renderer), steps do not.
    const held = await gameTimeOver(page, 2000);
    if (held.frames < 3 || held.steps !== 0) throw new Error(`the game ran before the tap: ${JSON.stringify(held)}`);
    await screenshot(page, 'page-life-tap.png');
    await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('hidden'), null, { timeout: 5000 })
      .catch(() => { throw new Error('the tap did not take the first screen away'); });
    await page.waitForFunction(() => !Module.undercutAudioHeld(), null, { timeout: 5000 })
      .catch(() => { throw new Error('the tap did not start the sound'); });
    const after = await gameTimeOver(page, 1000);
    // The game runs (its steps go on); its clock is the tutorial's first prompt's to hold.
    if (!(after.steps > 20)) throw new Error(`the game did not start after the tap: ${JSON.stringify(after)}`);
    console.log('page life test: "TAP TO START" held the game until the tap, which started the sound');
    await context.close();
  }

  // --- A page hidden mid-race, and a phone held upright.
  {
    // The phone's vibration, as the page would call it.
    const { context, page, errors } = await openPage(browser, {
      init: () => {
        window.undercutVibrations = [];
        navigator.vibrate = (ms) => { window.undercutVibrations.push(ms); return true; };
      },
      consoleErrors: false,
    });
    // Four times the steps a frame: the tutorial race comes sooner to its pit stop prompt, which
    // brings up the pit button.
    await page.goto(site.url + '?windowed&speed=4', { waitUntil: 'load' });
    await waitFor(page, (s) => (s.frames || 0) >= 5 && s.level !== undefined, 60000, 'the game drew no frames');
    // The first-launch race; a tap on the race takes away a tutorial prompt, should one show.
    await getGoing(page);
    await waitFor(page, (s) => s.gameTime > 2 && s.paused === 0, 20000, 'the race did not get under way');

    // Money changed just before the page goes: the save must reach the storage all the same.
    const before = await state(page);
    await page.keyboard.press('m');
    await waitFor(page, (s) => s.money === (before.money || 0) + 100, 5000, 'the developer key did not add money');
    const flushes = await page.evaluate(() => Module.undercutFlushCount || 0);
    await setHidden(page, true);
    await waitFor(page, (s) => s.paused === 1, 5000, 'the race went on in a hidden page');
    const hidden = await gameTimeOver(page, 1500);
    if (hidden.frames < 3 || hidden.game !== 0) throw new Error(`game time ran while hidden: ${JSON.stringify(hidden)}`);
    if ((await page.evaluate(() => Module.undercutFlushCount || 0)) <= flushes) throw new Error('hiding the page did not flush the save');
    const money = String(before.money + 100);
    await waitForSave(page, (s) => String(s.money) === money, 5000, (s) => `the stored save has money ${s?.money}, not ${money}`);
    console.log(`page life test: hidden, the race stood still (${hidden.frames} frames, no game time) and the save was in the storage`);

    // Back: the race waits in its pause menu for the player.
    await setHidden(page, false);
    const back = await gameTimeOver(page, 1000);
    if (back.game !== 0) throw new Error('the race went on by itself when the page came back');
    await screenshot(page, 'page-life-paused.png');
    await tapTarget(page, phone, 'RESUME');
    await waitFor(page, (s) => s.paused === 0, 5000, 'RESUME did not resume');
    if (!((await gameTimeOver(page, 1000)).game > 0.5)) throw new Error('the race did not go on after RESUME');

    // Upright: no game at all while the page asks to be turned, and the pause menu afterwards.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    const upright = await gameTimeOver(page, 1500);
    if (upright.steps !== 0) throw new Error(`held upright, the game ran ${upright.steps} steps`);
    await page.setViewportSize(phone.viewport);
    await waitFor(page, (s) => s.paused === 1 && s.tapTarget === TARGETS.indexOf('RESUME'), 5000, 'turned back, the race is not in its pause menu');
    await tapTarget(page, phone, 'RESUME');
    await waitFor(page, (s) => s.paused === 0, 5000, 'RESUME did not resume');
    console.log('page life test: held upright the game stood still, and turned back it waited in its pause menu');

    // A race action's tap is felt: the browser's vibration, a short pulse. The tutorial shows its pit
    // button with the pit stop prompt; the prompts on the way are tapped away.
    const untilPit = Date.now() + 120000;
    for (let s = await state(page); s.tapTarget !== TARGETS.indexOf('PIT STOP'); s = await state(page)) {
      if (Date.now() > untilPit) throw new Error('the pit button never came up: ' + JSON.stringify(s));
      if (s.prompt) await page.touchscreen.tap(phone.viewport.width * 0.6, phone.viewport.height * 0.45);
      await page.waitForTimeout(250);
    }
    await tapTarget(page, phone, 'PIT STOP');
    const pulses = await page.evaluate(() => window.undercutVibrations);
    if (!pulses.length || !(pulses[pulses.length - 1] > 0 && pulses[pulses.length - 1] < 100))
      throw new Error('the pit button\'s tap did not vibrate the phone: ' + JSON.stringify(pulses));
    console.log(`page life test: the pit button's tap vibrated the phone for ${pulses[pulses.length - 1]} ms`);
    checkNoErrors(errors);
    await context.close();
  }
}, { cleanup: () => site.close() });
console.log('page life test: passed');
