// The static server the browser tests open their page through. It binds 127.0.0.1 only and serves
// only the page's own files: regular files under the page folder with the kinds a page loads. No
// directory listings, nothing outside the folder (a sibling whose name starts with the folder's name
// included), no build-tree files, and a malformed request gets an answer, never a crash.
//
//   const server = await startPageServer('/path/to/page');   // server.url: http://127.0.0.1:PORT/
//   ...; server.close();

import { createServer } from 'node:http';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import { extname, isAbsolute, relative, resolve, sep } from 'node:path';

export const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.css': 'text/css',
};

// The file a request for `rawUrl` may be answered with, or { status } when it may not.
export function resolveRequest(rootDir, rawUrl) {
  let path;
  try {
    path = decodeURIComponent(new URL(rawUrl, 'http://page.invalid').pathname);
  } catch {
    return { status: 400 };
  }
  if (path.includes('\0') || path.includes('\\')) return { status: 400 };
  if (path.endsWith('/')) path += 'index.html';
  const root = realpathSync(rootDir);
  const wanted = resolve(root, '.' + path);
  let file;
  try {
    file = realpathSync(wanted);  // links are judged by where they lead
  } catch {
    return { status: 404 };
  }
  const rel = relative(root, file);
  if (rel === '' || rel.startsWith('..') || isAbsolute(rel)) return { status: 404 };
  const parts = rel.split(sep);
  if (parts.some((p) => p.startsWith('.') || p === 'CMakeFiles')) return { status: 404 };
  const type = types[extname(file)];
  if (!type) return { status: 404 };
  let st;
  try {
    st = statSync(file);
  } catch {
    return { status: 404 };
  }
  if (!st.isFile()) return { status: 404 };
  return { file, type };
}

export async function startPageServer(rootDir) {
  const server = createServer((req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' });
        res.end();
        return;
      }
      const found = resolveRequest(rootDir, req.url);
      if (!found.file) {
        res.writeHead(found.status);
        res.end();
        return;
      }
      const body = readFileSync(found.file);
      res.writeHead(200, { 'Content-Type': found.type, 'Cache-Control': 'no-store', 'X-Content-Type-Options': 'nosniff' });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      if (!res.headersSent) res.writeHead(500);
      res.end();
    }
  });
  server.on('clientError', (err, socket) => { socket.destroy(); });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}
