// The game offline: after the first visit every file of the page is kept in a cache named after this
// build, each under its content hash, so the game starts without a network. A new build comes with a
// new list (and so a new worker); it keeps the files whose hash did not change, fetches the others,
// checks each against its hash, and only then replaces the old cache as a whole.
// The build puts the list of files (name -> first 16 hex digits of its SHA-256) above this line, and
// in PLAIN the hash of the other form a host may send of a file: the code comes packed to a browser
// that takes gzip or nothing, and as the plain module to one that takes brotli (tools/web/compress.mjs).
const CACHE = 'runtoss-' + BUILD;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
const keyOf = (name) => new URL(`${name}?v=${FILES[name]}`, self.registration.scope).href;

async function kept(name, others) {
  for (const other of others) {
    const found = await (await caches.open(other)).match(keyOf(name));
    if (found) return found;
  }
  const response = await fetch(new URL(name, self.registration.scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (![FILES[name], PLAIN[name]].includes(digest.slice(0, 16))) throw new Error(`${name} is not the file of this build`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const others = (await caches.keys()).filter((k) => k.startsWith('runtoss-') && k !== CACHE);
      const cache = await caches.open(CACHE);
      for (const name of Object.keys(FILES)) await cache.put(keyOf(name), await kept(name, others));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const k of await caches.keys()) if (k.startsWith('runtoss-') && k !== CACHE) await caches.delete(k);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || !url.href.startsWith(self.registration.scope)) return;
  const name = url.pathname.slice(new URL(self.registration.scope).pathname.length) || 'index.html';
  if (!(name in FILES)) return;
  // A retry after a damaged download asks past every cache: the network first, the kept copy offline.
  const fresh = request.cache === 'reload';
  event.respondWith(
    (async () => {
      const cached = await caches.match(keyOf(name), { cacheName: CACHE });
      if (cached && !fresh) return cached;
      try {
        return await fetch(request);
      } catch (e) {
        if (cached) return cached;
        throw e;
      }
    })(),
  );
});
