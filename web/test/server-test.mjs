// Test of the game's web server (web/serve.mjs) on a built site: what it serves and with which headers
// (the precompressed copy a browser takes, the right type, a year's caching for hashed names and a
// revalidation for the rest), that it serves nothing but the site's own files (no folder, no build
// tree, not its own list), that it listens on 127.0.0.1 by default, that --lan picks the machine's
// network address, and that malformed requests get a short error and leave it serving. Only this
// machine's loopback address is ever sent a request.
//
//   node web/test/server-test.mjs SITE_DIR      (e.g. build/web/app/undercut/site)

import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { join, resolve } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { acceptedEncodings, lanAddress, serve } from '../serve.mjs';

const dir = resolve(process.argv[2] || 'build/web/app/undercut/site');
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

// One raw request, as written, on its own connection; resolves to { status, headers, body } (or
// { status: 0 } when the server closed without an answer). Bounded in time.
function raw(port, text) {
  return new Promise((ok) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    const timer = setTimeout(() => socket.destroy(), 5000);
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(timer);
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      if (end < 0) return ok({ status: 0, headers: {}, body: Buffer.alloc(0) });
      const [line, ...rest] = all.subarray(0, end).toString('latin1').split('\r\n');
      const headers = {};
      for (const h of rest) {
        const i = h.indexOf(':');
        headers[h.slice(0, i).trim().toLowerCase()] = h.slice(i + 1).trim();
      }
      ok({ status: Number(line.split(' ')[1]) || 0, headers, body: all.subarray(end + 4) });
    });
    socket.write(text);
  });
}
const get = (port, target, headers = '', method = 'GET') =>
  raw(port, `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${headers}\r\n`);

const list = JSON.parse(readFileSync(join(dir, 'files.json'), 'utf8'));
const names = Object.keys(list.files);
const wasm = names.find((n) => n.endsWith('.wasm'));
const script = names.find((n) => /\.[0-9a-f]{12}\.js$/.test(n));
check(wasm && script, 'the site has a hashed program and script');

const server = await serve(dir, { port: 0 });
const { address, port } = server.address();
try {
  check(address === '127.0.0.1', `it listens on 127.0.0.1 by default, not ${address}`);

  // What is served, and how.
  const index = readFileSync(join(dir, 'index.html'));
  const program = readFileSync(join(dir, wasm));
  const served = [
    // target, Accept-Encoding, status, type, encoding, cache, decoded bytes
    ['/', 'br, gzip', 200, 'text/html', 'br', 'no-cache', index],
    ['/?speed=4', 'gzip', 200, 'text/html', 'gzip', 'no-cache', index],
    ['/index.html', '', 200, 'text/html', undefined, 'no-cache', index],
    [`/${wasm}`, 'gzip, deflate, br', 200, 'application/wasm', 'br', 'immutable', program],
    [`/${wasm}`, 'gzip', 200, 'application/wasm', 'gzip', 'immutable', program],
    [`/${wasm}`, 'br;q=0, gzip;q=0.5', 200, 'application/wasm', 'gzip', 'immutable', program],
    [`/${wasm}`, 'identity', 200, 'application/wasm', undefined, 'immutable', program],
    [`/${script}`, 'br', 200, 'text/javascript', 'br', 'immutable', null],
    ['/sw.js', 'br', 200, 'text/javascript', 'br', 'no-cache', null],
    ['/manifest.webmanifest', '', 200, 'application/manifest+json', undefined, 'no-cache', null],
    ['/icon-192.png', 'br', 200, 'image/png', undefined, 'no-cache', null],
  ];
  for (const [target, accept, status, type, encoding, cache, bytes] of served) {
    const what = `GET ${target} (${accept || 'no encoding'})`;
    const r = await get(port, target, accept ? `Accept-Encoding: ${accept}\r\n` : '');
    check(r.status === status, `${what}: status ${r.status}`);
    check((r.headers['content-type'] || '').startsWith(type), `${what}: type ${r.headers['content-type']}`);
    check(r.headers['content-encoding'] === encoding, `${what}: encoding ${r.headers['content-encoding']}`);
    check((r.headers['cache-control'] || '').includes(cache), `${what}: cache ${r.headers['cache-control']}`);
    check(Number(r.headers['content-length']) === r.body.length, `${what}: length ${r.headers['content-length']} for ${r.body.length} bytes`);
    if (list.files[target.slice(1)]?.encodings?.br) check(r.headers.vary === 'Accept-Encoding', `${what}: Vary ${r.headers.vary}`);
    if (bytes) {
      const decoded = encoding === 'br' ? brotliDecompressSync(r.body) : encoding === 'gzip' ? gunzipSync(r.body) : r.body;
      check(decoded.equals(bytes), `${what}: not the file's bytes`);
    }
  }
  const head = await get(port, `/${wasm}`, 'Accept-Encoding: br\r\n', 'HEAD');
  check(head.status === 200 && head.body.length === 0 && Number(head.headers['content-length']) > 0, 'HEAD: the length, no body');
  const etag = (await get(port, '/index.html')).headers.etag;
  const again = await get(port, '/index.html', `If-None-Match: ${etag}\r\n`);
  check(again.status === 304 && again.body.length === 0, `a revalidation of an unchanged page: ${again.status}`);

  // Nothing but the site's own files, and a short error for whatever else comes in.
  const refused = [
    // request line and headers as sent, the answers that are fine
    ['GET /files.json', [404]],
    ['GET /undercut.js', [404]],
    ['GET /undercut.wasm', [404]],
    ['GET /site/', [404]],
    ['GET /../CMakeCache.txt', [404, 400]],
    ['GET /%2e%2e/%2e%2e/CMakeCache.txt', [404]],
    ['GET /..%2f..%2fCMakeCache.txt', [404]],
    ['GET //etc/passwd', [404]],
    ['GET /index.html%00.png', [404]],
    ['GET /%zz', [404]],
    ['GET /%', [404]],
    ['GET /%C0%AE%C0%AE/', [404]],
    ['GET /\u00e9t\u00e9', [404, 400]],
    ['GET http://127.0.0.1/index.html', [404, 400]],
    ['GET *', [404, 400]],
    ['POST /', [405]],
    ['PUT /index.html', [405]],
    ['DELETE /index.html', [405]],
    ['OPTIONS /', [405]],
    ['GET /' + 'a'.repeat(20000), [404, 414, 431, 400]],
    ['GET / HTTP/1.1\r\nX-Big: ' + 'b'.repeat(40000), [431, 400]],
    ['BLAH', [400, 0]],
    ['GET / HTTP/9.9', [400, 505, 0]],
    ['\u0000\u0001\u0002 / HTTP/1.1', [400, 0]],
  ];
  for (const [request, ok] of refused) {
    const text = request.includes(' HTTP/') ? request + '\r\n\r\n' : `${request} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;
    const r = await raw(port, text);
    check(ok.includes(r.status), `${JSON.stringify(request.slice(0, 60))}: status ${r.status}, expected one of ${ok}`);
    if (r.status === 200) check(false, `${request.slice(0, 60)} was served`);
  }
  const method = await get(port, '/', '', 'POST');
  check(method.headers.allow === 'GET, HEAD', `405 names the methods: ${method.headers.allow}`);
  // A request cut off in the middle leaves the server as it was.
  await new Promise((ok) => {
    const s = connect(port, '127.0.0.1', () => { s.write('GET /index'); s.destroy(); ok(); });
    s.on('error', ok);
  });
  const after = await get(port, '/');
  check(after.status === 200, `still serving after all that: ${after.status}`);

  // The pieces: the network address --lan serves on, and the encodings a browser takes.
  const interfaces = {
    lo: [{ family: 'IPv4', address: '127.0.0.1', internal: true }],
    eth0: [{ family: 'IPv6', address: 'fe80::1', internal: false }, { family: 'IPv4', address: '192.0.2.7', internal: false }],
    docker0: [{ family: 'IPv4', address: '169.254.3.3', internal: false }],
  };
  check(lanAddress(interfaces) === '192.0.2.7', `--lan's address: ${lanAddress(interfaces)}`);
  check(lanAddress({ lo: interfaces.lo }) === null, 'no network address: none');
  const encodings = [
    ['gzip, deflate, br', ['gzip', 'deflate', 'br']],
    ['br;q=0, gzip', ['gzip']],
    ['BR; q=1.0', ['br']],
    ['', []],
    ['identity;q=0', []],
  ];
  for (const [header, want] of encodings)
    check(JSON.stringify([...acceptedEncodings(header)]) === JSON.stringify(want), `Accept-Encoding "${header}": ${[...acceptedEncodings(header)]}`);
} finally {
  server.close();
}

if (failures.length) {
  console.error('server test: failed:\n  ' + failures.join('\n  '));
  process.exit(1);
}
console.log(`server test: passed (${dir})`);
