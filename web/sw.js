// The game's service worker: keeps one build's files so that the game starts without a network after
// the first visit. Each build has a cache of its own, named by its build id (filled in by
// web/tools/make-site.mjs with the list of its files), and a new build's worker fetches every one of
// its files before it takes over. Every program file's name carries its content's hash, so a page
// gets exactly its own build's files whichever cache or server they come from: no mix of two builds.
//
// A new worker takes over as soon as it is installed; a page of the old build still loading keeps
// finding its files in the old build's cache, which goes when the first page of the new build starts.
'use strict';

const BUILD = '@UNDERCUT_BUILD@';
const CACHE = 'undercut-' + BUILD;
// Relative to the worker's scope; './' is the page itself.
const FILES = @UNDERCUT_FILES@;
// Files whose names carry their content's hash are the same wherever they come from: the browser's
// own cache (the page has just loaded them) will do. The others are asked of the server again.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: HASHED.test(file) ? 'default' : 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

function dropOlderBuilds() {
  return caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('undercut-') && k !== CACHE).map((k) => caches.delete(k))));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page under any query (?speed=4) is this build's page.
  const file = url.pathname === scope.pathname ? './' : url.pathname.slice(scope.pathname.length);
  if (FILES.includes(file)) {
    // A page of this build starts: what older builds kept is of no more use.
    if (request.mode === 'navigate') event.waitUntil(dropOlderBuilds());
    event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(new URL(file, scope).href).then((hit) => hit || fetch(request))));
  } else if (HASHED.test(file)) {
    // An older build's page, still loading: its files are in its own cache until that goes.
    event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
  }
});
