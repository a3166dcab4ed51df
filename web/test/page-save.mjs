// The game's save file as the browser's storage holds it, for the browser tests of the game's page:
// read and written in IndexedDB (one database per mounted folder, one entry per file) while the page
// is open. The persistent data path is /data/undercut; the save file lies beside it.

export const savePath = '/data/undercut:VorloDB.json';

// The stored text, or null when there is none yet.
export function readSave(page) {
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

// Replaces the stored text of a save the game has written once already.
export function writeSave(page, text) {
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

// The stored save, parsed, once `test` holds of it (the storage is written a moment after the game
// saves): polled for `ms`, then fails with `why(save)`, given the last save read (null for none).
export async function waitForSave(page, test = () => true, ms = 10000,
  why = (save) => 'the browser storage never held the save expected: ' + JSON.stringify(save)) {
  const until = Date.now() + ms;
  for (;;) {
    const text = await readSave(page);
    const save = text ? JSON.parse(text) : null;
    if (save && test(save)) return save;
    if (Date.now() > until) throw new Error(why(save));
    await page.waitForTimeout(100);
  }
}
