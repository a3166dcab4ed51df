// Browser test of the installable, offline page, served as scripts/web serves it: the first visit
// sends at most 1.5 MB over the wire (everything in it, compressed, the service worker's own fetches
// included), names its manifest (name, landscape, full screen, icons) and installs the service worker
// with this build's files; a new build deployed where the old one was is found by the next start and
// is what the start after plays, from its own cache, every older one deleted; and with no network at
// all a reload starts the game from that cache and a tap plays it.
//
//   node web/test/offline-test.mjs SITE_DIR
//
// Exit code 0 on success; 77 when Chromium or playwright-core is missing (CTest reports a skip).

import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const { checkNoErrors, openPage, phone, root, runBrowser, screenshot, server: harnessServer } =
  await import('./page-harness.mjs');
const { TARGETS, getGoing, serveSite, tapTarget, waitFor } = await import('./site-support.mjs');
harnessServer.close();

const MAX_PAGE_BYTES = 1.5 * 1024 * 1024;

// The build id and the caches of the page's service worker.
async function caches(page) {
  return page.evaluate(async () => (await window.caches.keys()).sort());
}
// Polls `fn` in the page (it may be async) until `ok` holds for its answer; throws `why` after `ms`.
async function until(page, fn, ms, why, ok = (v) => !!v) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await page.evaluate(fn).catch((e) => String(e));
    if (ok(last)) return last;
    if (Date.now() > end) throw new Error(`${why} (${JSON.stringify(last)})`);
    await page.waitForTimeout(200);
  }
}
async function workerReady(page) {
  await until(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && navigator.serviceWorker.controller);
  }, 60000, 'the service worker never took charge of the page');
}
async function playing(page) {
  await waitFor(page, (s) => (s.frames || 0) >= 10, 60000, 'the game drew no frames');
  if (!(await getGoing(page, { gain: 0.3 }))) throw new Error('the game does not run');
}

const site = await serveSite(root);
const list = JSON.parse(readFileSync(join(site.dir, 'files.json'), 'utf8'));
await runBrowser(async (browser) => {
  const { context, page, errors } = await openPage(browser, { consoleErrors: false });

  // --- The first visit: its size on the wire (everything the server sent, the worker's fetches
  // included), its manifest, its worker.
  await page.goto(site.url + '?windowed', { waitUntil: 'load' });
  await playing(page);
  await workerReady(page);
  await page.waitForTimeout(500);
  const first = site.sent.bytes;
  console.log(`offline test: the first visit sent ${(first / 1024).toFixed(0)} KB in ${site.sent.requests.length} answers`);
  if (first > MAX_PAGE_BYTES) throw new Error(`the page is ${(first / 1048576).toFixed(2)} MB on the wire, more than 1.5 MB:\n  ` + site.sent.requests.join('\n  '));
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return link ? (await fetch(link.href)).json() : null;
  });
  if (!manifest || manifest.name !== 'Undercut' || manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape')
    throw new Error('the manifest does not make an installable landscape, full-screen game: ' + JSON.stringify(manifest));
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find((i) => i.sizes === size);
    if (!icon) throw new Error(`the manifest has no ${size} icon`);
    const ok = await page.evaluate(async (src) => (await fetch(src)).headers.get('content-type') === 'image/png', icon.src);
    if (!ok) throw new Error(`the icon ${icon.src} is not served as a picture`);
  }
  if (!manifest.icons.some((i) => i.purpose === 'maskable')) throw new Error('the manifest has no maskable icon');
  const firstCaches = await caches(page);
  if (JSON.stringify(firstCaches) !== JSON.stringify([`undercut-${list.build}`])) throw new Error(`caches after the first visit: ${firstCaches}`);

  // --- A new build, served where the old one was: it takes over at the next start, alone.
  const build2 = mkdtempSync(join(tmpdir(), 'undercut-build2-'));
  try {
    const template = readFileSync(resolve('web/index.html'), 'utf8').replace('</body>', '<!-- the second build --></body>');
    writeFileSync(join(build2, 'index.html'), template);
    const program = JSON.parse(readFileSync(join(root, 'files.json'), 'utf8'));
    // The program files of the site, under their plain names, as make-site expects them.
    const name = Object.keys(program.files).find((n) => /\.[0-9a-f]{12}\.js$/.test(n)).split('.')[0];
    for (const ext of ['js', 'wasm', 'data']) {
      const hashed = Object.keys(program.files).find((n) => n.startsWith(name + '.') && n.endsWith('.' + ext));
      cpSync(join(root, hashed), join(build2, `${name}.${ext}`));
    }
    execFileSync(process.execPath, [resolve('web/tools/make-site.mjs'), '--name', name, '--build', build2, '--page',
                 join(build2, 'index.html'), '--worker', resolve('web/sw.js'), '--out', join(build2, 'site')]);
    // Deployed where the first one was: the same server serves the new files from the next request on.
    const site2 = join(build2, 'site');
    for (const f of readdirSync(site2)) if (f !== 'files.json') cpSync(join(site2, f), join(site.dir, f));
    cpSync(join(site2, 'files.json'), join(site.dir, 'files.json'));
    const list2 = JSON.parse(readFileSync(join(site2, 'files.json'), 'utf8'));
    if (list2.build === list.build) throw new Error('the second build has the first one\'s id');
    // The next start finds the new worker, which fetches every file of its build and takes over; the
    // start after is the new build's. (Chromium here takes up to a minute to start the new worker
    // while the old one runs the page.)
    await page.reload({ waitUntil: 'load' });
    const asked = Date.now();
    await until(page, async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !reg.installing && !reg.waiting && (await caches.keys()).join(' ');
    }, 120000, 'the new build\'s worker never took over', (keys) => typeof keys === 'string' && keys.includes(`undercut-${list2.build}`));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => document.body.innerHTML.includes('the second build'), null, { timeout: 60000 })
      .catch(() => { throw new Error('the start after the new build took over is not the new build'); });
    await playing(page);
    const want = JSON.stringify([`undercut-${list2.build}`]);
    await until(page, async () => JSON.stringify((await caches.keys()).sort()), 30000, 'the old caches stayed',
                (got) => got === want);
    console.log(`offline test: build ${list2.build} took over from ${list.build} (found ${((Date.now() - asked) / 1000).toFixed(0)} s ` +
                `after the start that asked), its cache alone`);
  } finally {
    rmSync(build2, { recursive: true, force: true });
  }
  // --- No network at all (the browser offline, and the server taking no connection): the game starts
  // from the cache and plays.
  site.cutOff(true);
  await context.setOffline(true);
  await page.reload({ waitUntil: 'load' });
  await playing(page);
  // The garage now (the first launch's race is behind), or a race: whichever button comes next.
  const next = await waitFor(page, (s) => s.tapTarget > 0, 30000, 'no button to tap offline');
  await tapTarget(page, phone, TARGETS[next.tapTarget]);
  await screenshot(page, 'offline-test.png');
  console.log(`offline test: offline, the reloaded game runs and takes a tap on ${TARGETS[next.tapTarget]}`);
  await context.setOffline(false);

  checkNoErrors(errors);
  await context.close();
}, { cleanup: () => site.close().catch(() => {}) });
console.log('offline test: passed');
