// Keeps one version of the page for offline play. The page itself comes from the network when
// there is one (so a new version starts whole at the next visit: every other file has its hash in
// its name) and from this version's copy when there is none. make-site.py fills in the lists.
'use strict';
var VERSION = '/*VERSION*/';
var CACHE = 'pennow-' + VERSION;
// Fetched when this version installs; the packs a page used are added once it ran.
var PRECACHE = /*PRECACHE*/[];
// Every file of this version, relative to the worker.
var FILES = /*FILES*/[];
var base = self.registration.scope;
var ours = new Set(FILES.map(function (f) { return new URL(f, base).href; }));

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(PRECACHE);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('pennow-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page says which of this version's packs it loaded: kept for the next offline start.
self.addEventListener('message', function (event) {
  var urls = (event.data && event.data.keep) || [];
  urls = urls.map(function (u) { return new URL(u, base).href; }).filter(function (u) { return ours.has(u); });
  if (urls.length) event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(urls); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) { return cache.match('./'); }).then(function (hit) {
        return hit || Response.error();
      });
    }));
    return;
  }
  if (!ours.has(request.url)) return; // the content server's files, test scripts: the network's
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
