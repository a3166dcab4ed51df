// Makes a built web page into the site that is served: the program's files under names that carry
// their content's hash (so they can be kept for good by browsers and never mixed with another build's),
// the page, the web app manifest and the icons (drawn here), the service worker that keeps this
// build's files for offline starts, a gzip and a brotli copy of every file that shrinks, and
// files.json, the list of what the server may serve and how (it serves nothing else).
//
//   node web/tools/make-site.mjs --name undercut --build DIR --page web/index.html --worker web/sw.js --out DIR/site
//
// DIR holds NAME.js, NAME.wasm and NAME.data as emscripten linked them. The out folder is made afresh.

import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { drawIcon } from './icons.mjs';

function fail(message) {
  console.error('make-site: ' + message);
  process.exit(1);
}

function parseArgs(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i], value = argv[i + 1];
    if (!key.startsWith('--') || value === undefined) fail(`expected --option value pairs, not "${key}"`);
    out[key.slice(2)] = value;
  }
  for (const k of ['name', 'build', 'page', 'worker', 'out']) if (!out[k]) fail(`--${k} is missing`);
  if (!/^[A-Za-z0-9_-]+$/.test(out.name)) fail(`--name "${out.name}" is not a plain file name`);
  return out;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
};

function typeOf(file) {
  const ext = file.slice(file.lastIndexOf('.'));
  return TYPES[ext] || fail(`no type for ${file}`);
}

const hash = (bytes, n = 12) => createHash('sha256').update(bytes).digest('hex').slice(0, n);

const args = parseArgs(process.argv.slice(2));
const files = new Map();  // served name -> { bytes, immutable }

// The program's files, renamed by content.
const program = {};
for (const ext of ['.js', '.wasm', '.data']) {
  const from = join(args.build, args.name + ext);
  if (!existsSync(from)) fail(`${from} is missing (build the web page first)`);
  const bytes = readFileSync(from);
  const served = `${args.name}.${hash(bytes)}${ext}`;
  program[args.name + ext] = served;
  files.set(served, { bytes, immutable: true });
}

// The icons and the manifest. Icons keep their names: the manifest names them, and the service
// worker's cache, per build, keeps them apart.
const icons = [
  { file: 'icon-192.png', size: 192, purpose: 'any' },
  { file: 'icon-512.png', size: 512, purpose: 'any' },
  { file: 'icon-maskable-512.png', size: 512, purpose: 'maskable' },
  { file: 'apple-touch-icon.png', size: 180, purpose: null },
];
for (const icon of icons) files.set(icon.file, { bytes: drawIcon(icon.size, icon.purpose === 'maskable'), immutable: false });
const manifest = {
  name: 'Undercut',
  short_name: 'Undercut',
  description: 'A racing strategy game: you call the pit stops, the tyres and the attacks.',
  start_url: './',
  scope: './',
  id: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'landscape',
  background_color: '#0b1220',
  theme_color: '#0b1220',
  icons: icons.filter((i) => i.purpose).map((i) => ({ src: i.file, sizes: `${i.size}x${i.size}`, type: 'image/png', purpose: i.purpose })),
};
files.set('manifest.webmanifest', { bytes: Buffer.from(JSON.stringify(manifest, null, 2) + '\n'), immutable: false });

// The build's id: every file it serves, by content, and the page and worker they are put in.
const pageTemplate = readFileSync(args.page, 'utf8'), workerTemplate = readFileSync(args.worker, 'utf8');
const build = hash(Buffer.from([...files].map(([name, f]) => name + ':' + hash(f.bytes)).join('\n') +
                               pageTemplate + workerTemplate), 16);

// The page, and the worker that keeps exactly this build's files.
const page = pageTemplate
  .replaceAll('@UNDERCUT_PAGE_SCRIPT@', program[args.name + '.js'])
  .replaceAll('@UNDERCUT_PAGE_FILES@', JSON.stringify(program))
  .replaceAll('@UNDERCUT_BUILD@', build);
files.set('index.html', { bytes: Buffer.from(page), immutable: false });
const offline = ['./', ...[...files.keys()]].sort();
const worker = workerTemplate
  .replaceAll('@UNDERCUT_BUILD@', build)
  .replaceAll('@UNDERCUT_FILES@', JSON.stringify(offline));
files.set('sw.js', { bytes: Buffer.from(worker), immutable: false });

// Written afresh, with the compressed copies and the list.
rmSync(args.out, { recursive: true, force: true });
mkdirSync(args.out, { recursive: true });
const list = { build, files: {} };
let wire = 0, raw = 0;
for (const [name, f] of [...files].sort(([a], [b]) => a.localeCompare(b))) {
  writeFileSync(join(args.out, name), f.bytes);
  const entry = { type: typeOf(name), immutable: f.immutable, size: f.bytes.length, etag: hash(f.bytes, 16), encodings: {} };
  if (!name.endsWith('.png')) {
    const br = brotliCompressSync(f.bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: f.bytes.length },
    });
    const gz = gzipSync(f.bytes, { level: 9 });
    for (const [encoding, bytes, ext] of [['br', br, '.br'], ['gzip', gz, '.gz']]) {
      if (bytes.length >= f.bytes.length * 0.95) continue;
      writeFileSync(join(args.out, name + ext), bytes);
      entry.encodings[encoding] = { file: name + ext, size: bytes.length };
    }
  }
  list.files[name] = entry;
  raw += f.bytes.length;
  wire += entry.encodings.br ? entry.encodings.br.size : f.bytes.length;
}
writeFileSync(join(args.out, 'files.json'), JSON.stringify(list, null, 2) + '\n');
console.log(`make-site: ${basename(args.out)}: build ${build}, ${files.size} files, ` +
            `${(raw / 1024).toFixed(0)} KB, ${(wire / 1024).toFixed(0)} KB with brotli`);
