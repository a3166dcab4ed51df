// What the browser benchmarks share: a 10-car race under way on a page of the served site.

import { tapTarget, waitFor } from '../test/site-support.mjs';

function writeSave(page, fields) {
  return page.evaluate((fields) => new Promise((ok, no) => {
    const open = indexedDB.open('/data');
    open.onerror = () => no(new Error('cannot open the storage'));
    open.onsuccess = () => {
      const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const path = '/data/undercut:VorloDB.json';
      const get = store.get(path);
      get.onsuccess = () => {
        const entry = get.result;
        const save = JSON.parse(new TextDecoder().decode(entry.contents));
        entry.contents = new TextEncoder().encode(JSON.stringify({ ...save, ...fields }, null, 2));
        entry.timestamp = new Date();
        store.put(entry, path).onsuccess = () => { open.result.close(); ok(); };
      };
    };
  }), fields);
}

// A 10-car race under way in `page`: the first launch's race is left for the garage, whose race
// button opens the race list, its first card the first race, and the grid's start button its race.
export async function tenCarRace(page, viewport) {
  await waitFor(page, (s) => (s.frames || 0) >= 5 && s.level !== undefined, 60000, 'the game drew no frames');
  await page.evaluate(() => new Promise((ok) => { const t = () => ((Module.undercutSyncCount || 0) >= 1 ? ok() : setTimeout(t, 50)); t(); }));
  await writeSave(page, { tutorial: 'true' });
  await page.reload({ waitUntil: 'load' });
  await tapTarget(page, viewport, 'RACE', 60000);
  await tapTarget(page, viewport, 'the first race card', 60000);
  await tapTarget(page, viewport, 'START', 120000);
  await waitFor(page, (s) => s.tapTarget === 3, 30000, 'the race did not start');
  // From here the page watches no more, as a player's page does not: the game stops making the
  // readouts the taps above needed.
  await page.evaluate(() => { window.undercutWatch = false; });
  await page.waitForTimeout(4000);  // the lights, and the field under way
}

