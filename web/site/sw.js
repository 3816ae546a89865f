// Keeps the whole site in one cache per version, so that the page opens and
// works with no network once it has been visited. The build writes the
// version (a hash of the site's files) and the list of files below.
//
// A new version's worker fills its own cache completely while the old one
// still serves; only then does it wait to take over, so that a page is
// always served from one version's cache alone.
const VERSION = "@VERSION@";
const FILES = ["./", @FILES@];
const CACHE = `velmora-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // All or nothing: a file that does not come fails the install, and the
    // old version goes on serving. The HTTP cache is passed by, so that no
    // file of an older version slips into this one's cache.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("velmora-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A page's next load is the safe point, when no other page of the old
// version is open: it asks the waiting worker to take over, and starts again
// on it. With another page open the old version goes on serving both, and
// the new one takes over once they have all gone.
self.addEventListener("message", (event) => {
  if (event.data !== "take-over") return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
    if (pages.length === 1) await self.skipWaiting();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The link's fragment and any query stay out of the match: the page is one file.
    const hit = await cache.match(request, { ignoreSearch: true });
    return hit ?? fetch(request);
  })());
});
