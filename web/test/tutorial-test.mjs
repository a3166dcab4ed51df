// Browser test of the tutorial, as a new player meets it: the game's first launch in a phone held in
// landscape (844 x 390, touch), played by touch from the first prompt to the results. Every prompt that
// comes up is looked at and tapped away; at the pit stop prompt the player calls a stop (PIT STOP, a
// compound, NO REPAIR), at the boost prompt fires the boost, and a knock-out is tapped when one is
// ready with a rival in reach. The race runs in real time unless the page steps faster (?speed=N).
// Screenshots of each prompt and of the results go beside the page (tutorial-*.png).
//
// What it reads of the game (Module.undercutState): frames; prompt (1 vitals, 2 pit stop, 3 boost,
// 4 knock-out, 0 none); results (1 once the results are up); for each race control a player taps
// ("PIT STOP", "MEDIUM", "NO REPAIR", "BOOST", "KNOCK-OUT", "CONTINUE"): 1 while it can be tapped, and
// "<NAME>.x" / "<NAME>.y", its centre as fractions of the screen from the top left.
//
//   node web/test/tutorial-test.mjs [PAGE_DIR]      (default build/web/app/undercut)
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { join } from 'node:path';

process.env.UNDERCUT_PAGE_DIR = process.env.UNDERCUT_PAGE_DIR || 'build/web/app/undercut';
const { checkNoErrors, framesPerSecond, openPage, phone, root, runBrowser, screenshot, server, url, waitFrames } =
  await import('./page-harness.mjs');
const { state, waitFor } = await import('./site-support.mjs');

const SPEED = Number(process.env.UNDERCUT_TUTORIAL_SPEED || 4);
const LIMIT_MS = Number(process.env.UNDERCUT_TUTORIAL_LIMIT_MS || 12 * 60 * 1000);
const prompts = ['none', 'vitals', 'pit', 'boost', 'knockout'];

async function shot(page, name) {
  await screenshot(page, name, {});
  console.log(`tutorial test: ${name}`);
}

// Taps the control the game names, by touch, once it can be tapped; false if it never could. A prompt
// that comes up meanwhile (the boost's may, while the pit stop is being chosen) is met first by
// `onPrompt`, as the player would read it before tapping on.
async function tapControl(page, name, waitMs = 15000, onPrompt = null) {
  const until = Date.now() + waitMs;
  while (Date.now() < until) {
    const s = await state(page);
    if (onPrompt && s.prompt) {
      await onPrompt(s);
      continue;
    }
    if (s[name] === 1) {
      await page.touchscreen.tap(s[name + '.x'] * phone.viewport.width, s[name + '.y'] * phone.viewport.height);
      console.log(`tutorial test: tapped ${name}`);
      return true;
    }
    await page.waitForTimeout(100);
  }
  return false;
}

// Waits until the game says `done` of its state, or fails after `ms`.
const waitState = (page, done, ms, what) => waitFor(page, done, ms, `${what} did not happen within ${ms / 1000} s`);

const started = Date.now();
await runBrowser(async (browser) => {
  // A phone's screen in CSS pixels; drawn at one device pixel each, so that the whole race runs in a
  // few minutes on a software renderer.
  const { context, page, errors } = await openPage(browser, {
    options: { ...phone, deviceScaleFactor: Number(process.env.UNDERCUT_TUTORIAL_DPR || 1) },
  });

  // The first launch: a fresh storage, so the tutorial plays.
  await page.goto(`${url}?windowed&speed=${SPEED}`, { waitUntil: 'load' });
  await waitFrames(page, 10, 60000, () => 'the game drew no frames: ' + errors.join('; '));

  // The vitals prompt holds the start until the player taps.
  await waitState(page, (s) => s.prompt === 1, 30000, 'the first prompt');
  await page.waitForTimeout(500);
  await shot(page, 'tutorial-vitals.png');
  await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
  await waitState(page, (s) => s.prompt === 0, 10000, 'the first prompt going at a tap');
  await page.waitForTimeout(1500);
  await shot(page, 'tutorial-start-lights.png');
  console.log(`tutorial test: ${(await framesPerSecond(page, 2000)).toFixed(1)} frames a second`);

  const seen = new Set(['vitals']);  // the prompts this test looked at
  const shownByGame = new Set();       // and those the game says came up
  let stopCalled = false, boosted = false, knockedOut = false;
  for (;;) {
    const s = await state(page);
    if (s.results === 1) break;
    if (Date.now() - started > LIMIT_MS) throw new Error(`no results within ${LIMIT_MS / 1000} s; prompts seen: ${[...seen].join(', ')}`);
    if (s.prompt) {
      await meetPrompt(s);
      continue;
    }
    // A prompt can come up just as another tap lands (the boost's, while the stop is being chosen):
    // that tap takes it away unread, as it would a player's. Its button stays, so the boost is
    // fired all the same.
    for (let k = 1; k < prompts.length; k++) if ((s.promptsShown || 0) & (1 << k)) shownByGame.add(prompts[k]);
    if (!boosted && shownByGame.has('boost') && s.BOOST === 1) boosted = await tapControl(page, 'BOOST', 500);
    if (!knockedOut && seen.has('knockout') && s['KNOCK-OUT'] === 1) {
      // Ready, and a rival in reach shows as "TAP NOW"; a tap with nobody near does nothing.
      knockedOut = await tapControl(page, 'KNOCK-OUT', 500);
    }
    await page.waitForTimeout(150);
  }
  // A prompt on screen: looked at and tapped away.
  async function meetPrompt(s) {
    const prompt = prompts[s.prompt || 0];
    seen.add(prompt);
    await page.waitForTimeout(400);
    await shot(page, `tutorial-${prompt}.png`);
    // The prompt's own control takes the tap that dismisses it; the others are tapped anywhere.
    // (Another prompt may come up in the very next frame: the prompt shown must change.)
    const gone = (t) => t.prompt !== s.prompt;
    if (prompt === 'pit' && (await tapControl(page, 'PIT STOP', 3000))) {
      await waitState(page, gone, 5000, 'the pit prompt going at the tap on PIT STOP');
      if (await tapControl(page, 'MEDIUM', 15000, meetPrompt) && await tapControl(page, 'NO REPAIR', 15000, meetPrompt))
        stopCalled = true;
    } else if (prompt === 'boost' && (await tapControl(page, 'BOOST', 3000))) {
      boosted = true;
    } else {
      await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
    }
    await waitState(page, gone, 5000, `the ${prompt} prompt going at a tap`);
  }
  await page.waitForTimeout(1500);
  await shot(page, 'tutorial-results.png');
  const minutes = ((Date.now() - started) / 60000).toFixed(1);
  console.log(`tutorial test: prompts seen: ${[...seen].join(', ')}; shown by the game: ${[...shownByGame].join(', ')}; ` +
              `stop called: ${stopCalled}; boost: ${boosted}; knock-out tapped: ${knockedOut}; ${minutes} min`);
  for (const p of ['vitals', 'pit', 'boost'])
    if (!seen.has(p) && !shownByGame.has(p)) throw new Error(`the ${p} prompt never came`);
  for (const p of ['vitals', 'pit'])
    if (!seen.has(p)) throw new Error(`the ${p} prompt was never on screen to be read`);
  if (!stopCalled) throw new Error('the pit stop could not be called by touch');
  if (!boosted) throw new Error('the boost could not be fired by touch');
  if (!(await tapControl(page, 'CONTINUE', 10000))) throw new Error('the results have no CONTINUE to tap');
  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => server.close() });
console.log('tutorial test: passed; screenshots at ' + join(root, 'tutorial-*.png'));
