// The game's web server: serves a site made by web/tools/make-site.mjs, and only that. It reads the
// site's list (files.json) and the files it names into memory, answers GET and HEAD for exactly those
// names, picks the precompressed copy the browser takes (brotli, else gzip), lets browsers keep the
// files whose names carry their content's hash for a year and revalidate the rest, and answers
// anything else (another path, a folder, a malformed address, another method) with a short error. No
// path from a request ever reaches the file system. A rebuilt site is picked up as it is written.
//
//   node web/serve.mjs SITE_DIR [--port N] [--lan]
//
// It listens on 127.0.0.1 unless --lan is given: then on the machine's own network address, so that a
// phone on the same network can open the game, with a warning that anyone on that network can.

import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// The first IPv4 address of this machine that is not a loopback one, or null.
export function lanAddress(interfaces = networkInterfaces()) {
  for (const name of Object.keys(interfaces).sort()) {
    for (const a of interfaces[name] || []) {
      const v4 = a.family === 'IPv4' || a.family === 4;
      if (v4 && !a.internal && !a.address.startsWith('127.') && !a.address.startsWith('169.254.')) return a.address;
    }
  }
  return null;
}

// The encodings a request accepts with a weight above 0 (Accept-Encoding), as a set.
export function acceptedEncodings(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q !== undefined && !(parseFloat(q.slice(2)) > 0)) continue;
    out.add(name);
  }
  return out;
}

// The site's file a request path names, or null. `target` is the request's target as sent.
export function siteFile(site, target) {
  if (typeof target !== 'string' || !target.startsWith('/') || target.startsWith('//')) return null;
  let path = target.split(/[?#]/, 1)[0];
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  if (path === '/') path = '/index.html';
  const name = path.slice(1);
  return Object.prototype.hasOwnProperty.call(site.files, name) ? name : null;
}

// The site in memory: its list and every file with its compressed copies.
export function loadSite(dir) {
  const list = JSON.parse(readFileSync(join(dir, 'files.json'), 'utf8'));
  const files = {};
  for (const [name, entry] of Object.entries(list.files || {})) {
    if (!/^[A-Za-z0-9._-]+$/.test(name)) throw new Error(`files.json names "${name}", not a plain file name`);
    const bodies = { identity: readFileSync(join(dir, name)) };
    for (const [encoding, copy] of Object.entries(entry.encodings || {})) {
      if (!/^[A-Za-z0-9._-]+$/.test(copy.file)) throw new Error(`files.json names "${copy.file}", not a plain file name`);
      bodies[encoding] = readFileSync(join(dir, copy.file));
    }
    files[name] = { ...entry, bodies };
  }
  return { build: list.build, files };
}

function answer(res, status, text, headers = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text),
                          'X-Content-Type-Options': 'nosniff', ...headers });
  res.end(text);
}

export function handle(site, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'Only GET and HEAD.\n', { Allow: 'GET, HEAD' });
  const name = siteFile(site, req.url);
  if (!name) return answer(res, 404, 'Not found.\n');
  const file = site.files[name];
  const etag = `"${file.etag}"`;
  const accepted = acceptedEncodings(req.headers['accept-encoding']);
  const encoding = ['br', 'gzip'].find((e) => file.bodies[e] && accepted.has(e)) || 'identity';
  const body = file.bodies[encoding];
  const headers = {
    'Content-Type': file.type,
    'Cache-Control': file.immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: etag,
    'X-Content-Type-Options': 'nosniff',
  };
  if (Object.keys(file.bodies).length > 1) headers.Vary = 'Accept-Encoding';
  if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
  if (String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim()).includes(etag)) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
}

// Serves `dir` on `host`:`port` (0: any free port). Resolves to the server once it listens.
// `onAnswer(request, status, bodyBytes)`, when given, hears of every answer sent.
export function serve(dir, { host = '127.0.0.1', port = 8000, log = () => {}, onAnswer = null } = {}) {
  let site = loadSite(dir);
  let seen = statSync(join(dir, 'files.json')).mtimeMs;
  const server = createServer((req, res) => {
    if (onAnswer) {
      const writeHead = res.writeHead.bind(res);
      res.writeHead = (status, headers) => {
        res.on('finish', () => onAnswer(req, status, req.method === 'HEAD' ? 0 : Number(headers?.['Content-Length'] || 0)));
        return writeHead(status, headers);
      };
    }
    // A rebuilt site is served once its list is written (and read whole).
    try {
      const now = statSync(join(dir, 'files.json')).mtimeMs;
      if (now !== seen) {
        site = loadSite(dir);
        seen = now;
        log(`serving build ${site.build}`);
      }
    } catch {
      // Half-written: the site as it was until the list is whole again.
    }
    try {
      handle(site, req, res);
    } catch {
      if (!res.headersSent) answer(res, 400, 'Bad request.\n');
      else res.destroy();
    }
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  server.headersTimeout = 10000;
  server.requestTimeout = 30000;
  return new Promise((ok, no) => {
    server.once('error', no);
    server.listen(port, host, () => ok(server));
  });
}

async function main(argv) {
  const usage = 'usage: node web/serve.mjs SITE_DIR [--port N] [--lan]';
  let dir = null, port = 8000, lan = false;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--lan') lan = true;
    else if (argv[i] === '--port') {
      port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`--port: "${argv[i]}" is not a port number\n${usage}`);
    } else if (!dir && !argv[i].startsWith('--')) dir = resolve(argv[i]);
    else throw new Error(`unknown option "${argv[i]}"\n${usage}`);
  }
  if (!dir) throw new Error(usage);
  let host = '127.0.0.1';
  if (lan) {
    host = lanAddress();
    if (!host) throw new Error('--lan: this machine has no network address to serve on');
  }
  const server = await serve(dir, { host, port, log: (line) => console.log(line) });
  const url = `http://${host}:${server.address().port}/`;
  if (lan) console.log(`Warning: the game is served to anyone on this machine's network at ${url} (Ctrl+C stops)`);
  else console.log(`Serving the game on ${url} (Ctrl+C stops)`);
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  main(process.argv.slice(2)).catch((e) => {
    console.error('serve: ' + e.message);
    process.exit(2);
  });
}
