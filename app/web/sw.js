// The page's service worker: it keeps every file of one build of the page in a cache named by
// that build, so the game starts and plays with no network. tools/web/web-site.sh writes the
// build's version and its file list into this copy.
//
// A new build installs beside the old one into its own cache, all files or none, and only when
// the files fetched hash to the build's version (a host caught mid-upload fails the install,
// and the old build stays); it becomes the one that serves once no page of the old build is open,
// so a page never gets files of two builds. The player's progress lives in IndexedDB, which this never
// touches; only this game's old caches are deleted.
'use strict';
const VERSION = '@VERSION@';
const PREFIX = 'torque-trails-';
const CACHE = PREFIX + VERSION;
const FILES = [@FILES@];

async function hashOf(bodies) {
  const all = new Uint8Array(bodies.reduce((n, b) => n + b.byteLength, 0));
  let at = 0;
  for (const b of bodies) {
    all.set(new Uint8Array(b), at);
    at += b.byteLength;
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('').slice(0, VERSION.length);
}

// Each body is read as soon as it comes: a browser holds a few connections to a host, and
// bodies left unread would hold them while the other files wait.
async function install() {
  const got = await Promise.all(FILES.map(async (f) => {
    const r = await fetch(new Request(f, { cache: 'reload' }));
    if (!r.ok) throw new Error(`${f}: ${r.status}`);
    return { headers: r.headers, body: await r.arrayBuffer() };
  }));
  const hash = await hashOf(got.map((g) => g.body));
  if (hash !== VERSION) throw new Error(`the files are of build ${hash}, not ${VERSION}`);
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map((f, i) => cache.put(f, new Response(got[i].body, { headers: got[i].headers }))));
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))));
});

// The page's own files come from this build's cache whatever the address's query
// (?scene=F0&hold=gas is the same page); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
