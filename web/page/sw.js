// Keeps the page's files so the game starts offline after the first visit. Online, each
// file comes from the network (so a new build is seen at once) and its copy is renewed;
// offline, the copy answers.
//
// The page registers this worker once the game runs, when its own loads have left the
// files in the browser's cache: the first copies are taken from there (force-cache), so
// a first visit fetches each file once, even from a host that sends no caching headers.
const CACHE = 'crosstown';
const FILES = ['./', 'page.js', 'page.css', 'manifest.webmanifest', 'icon.svg',
  'crosstown.js', 'crosstown.wasm', 'crosstown.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'force-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })
        .then((hit) => hit || (request.mode === 'navigate' ? caches.match('./') : undefined))
        .then((hit) => hit || Response.error())),
  );
});
