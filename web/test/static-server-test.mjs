// The browser tests' static server, asked what a hostile page or a confused tool would ask: it answers
// only with the page's own files, and keeps answering.
//
//   node web/test/static-server-test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startPageServer } from './static-server.mjs';

// Raw requests, so that malformed paths reach the server as they are.
function get(server, path, method = 'GET') {
  return new Promise((ok, no) => {
    const req = request({ host: '127.0.0.1', port: server.address().port, path, method }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', no);
    req.end();
  });
}

const base = mkdtempSync(join(tmpdir(), 'undercut-server-'));
const page = join(base, 'undercut');
mkdirSync(join(page, 'CMakeFiles'), { recursive: true });
mkdirSync(join(page, 'icons'));
mkdirSync(join(base, 'undercut-secret'));
writeFileSync(join(page, 'index.html'), 'the page');
writeFileSync(join(page, 'undercut.js'), 'the script');
writeFileSync(join(page, 'icons', 'icon.png'), 'an icon');
writeFileSync(join(page, 'CMakeFiles', 'rules.json'), 'build tree');
writeFileSync(join(page, 'cmake_install.cmake'), 'build tree');
writeFileSync(join(page, '.hidden.js'), 'hidden');
writeFileSync(join(base, 'undercut-secret', 'key.js'), 'secret');
writeFileSync(join(base, 'outside.js'), 'outside');
symlinkSync(join(base, 'outside.js'), join(page, 'link.js'));

const server = await startPageServer(page);
let failed = false;
try {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/, 'binds 127.0.0.1');
  const cases = [
    // [request, status, body]: the page's own files
    ['/', 200, 'the page'],
    ['/index.html', 200, 'the page'],
    ['/undercut.js?v=2', 200, 'the script'],
    ['/icons/icon.png', 200, 'an icon'],
    // a sibling folder whose name starts with the page folder's name, and everything else outside
    ['/../undercut-secret/key.js', 404],
    ['/%2e%2e/undercut-secret/key.js', 404],
    ['/..%2fundercut-secret%2fkey.js', 404],
    ['/%2e%2e%2foutside.js', 404],
    ['/link.js', 404],
    ['/..\\outside.js', 404],
    // no listings, no build tree, no hidden files, nothing of an unknown kind
    ['/icons/', 404],
    ['/icons', 404],
    ['/CMakeFiles/rules.json', 404],
    ['/cmake_install.cmake', 404],
    ['/.hidden.js', 404],
    // malformed requests
    ['/%E0%A4%A', 400],
    ['/%', 400],
    ['/index.html%00.js', 400],
    ['//', 400],
  ];
  for (const [path, status, body] of cases) {
    const r = await get(server, path);
    assert.equal(r.status, status, `${path}: status ${r.status}`);
    if (body !== undefined) assert.equal(r.body, body, path);
  }
  assert.equal((await get(server, '/', 'POST')).status, 405);
  assert.equal((await get(server, '/')).status, 200, 'still answering after all that');
  console.log(`static server test: ${cases.length + 2} requests answered as they should be`);
} catch (e) {
  failed = true;
  console.error('static server test: ' + e.message);
} finally {
  server.close();
  rmSync(base, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
