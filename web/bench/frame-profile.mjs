// Where the page's main thread spends a 10-car race: Chromium's sampling profiler over a few seconds of
// the race at a quarter of the phone's pixels, printed as the functions with the most time of their
// own, and with the most time under them. Function names need a site linked with --profiling-funcs
// (a build directory configured with -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs). Not a test.
//
//   node web/bench/frame-profile.mjs [SITE_DIR] [--seconds S] [--top N]

import { resolve } from 'node:path';

process.argv[2] = resolve(process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : 'build/web/app/undercut/site');
const option = (name, fallback) => Number(process.argv.find((a, i) => process.argv[i - 1] === name) || fallback);
const seconds = option('--seconds', 8), top = option('--top', 40);
const { fail, launch, phone, server: harnessServer, root } = await import('../test/page-harness.mjs');
const { holdFrameRate, serveSite } = await import('../test/site-support.mjs');
const { tenCarRace } = await import('./race-setup.mjs');
harnessServer.close();

const site = await serveSite(root);
const browser = await launch();
try {
  const options = { ...phone, viewport: { width: 422, height: 195 }, deviceScaleFactor: 2 };
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.addInitScript(holdFrameRate(0));
  await page.goto(site.url + '?windowed', { waitUntil: 'load' });
  await tenCarRace(page, options);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await page.waitForTimeout(seconds * 1000);
  const { profile } = await cdp.send('Profiler.stop');
  await context.close();

  // Self time per function, and total time (self and everything called) per function.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const hits = new Map();
  for (const id of profile.samples) hits.set(id, (hits.get(id) || 0) + 1);
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'program'})`;
  const self = new Map(), total = new Map();
  let all = 0;
  for (const [id, count] of hits) {
    const n = byId.get(id);
    if (name(n) === '(idle)' || name(n) === '(program)') continue;
    all += count;
    self.set(name(n), (self.get(name(n)) || 0) + count);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const f = name(byId.get(at));
      if (seen.has(f)) continue;
      seen.add(f);
      total.set(f, (total.get(f) || 0) + count);
    }
  }
  const print = (title, m) => {
    console.log(title);
    for (const [f, c] of [...m].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`  ${(100 * c / all).toFixed(1).padStart(5)} %  ${f.slice(0, 150)}`);
  };
  print(`self time (${all} samples of busy main thread):`, self);
  print('total time:', total);
} catch (e) {
  await browser.close();
  await site.close();
  fail(e.message);
}
await browser.close();
await site.close();
