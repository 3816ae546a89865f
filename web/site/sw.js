// Keeps the whole site in one cache per version, so that the page opens and
// works with no network once it has been visited. The build writes the
// version (a hash of the site's files) and the list of files below.
//
// A new version's worker fills its own cache completely while the old one
// still serves; only then does it wait to take over, and it takes over when
// no page of the old version is open, so that a page is always served from
// one version's cache alone: the next load after every tab of the old one
// has gone, or at once when the page asks it to on its next load.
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

// The page's next load, with no other page of the old version open, is the
// safe point: it asks the waiting worker to take over before anything of it
// has been fetched.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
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
