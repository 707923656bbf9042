// Keeps the page's files so the game starts offline after the first visit. Online, each
// file comes from the network (so a new build is seen at once) and its copy is renewed;
// offline, the copy answers.
const CACHE = 'crosstown';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icon.svg',
  'crosstown.js', 'crosstown.wasm', 'crosstown.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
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
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())),
  );
});
