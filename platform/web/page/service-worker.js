// Keeps the page for use offline: every file it needs is stored at the
// first visit, and each is asked of the network first, taken from the store
// only when the network fails, so that a new build or a bitmap replaced
// beside index.html shows at the next load as it would without this.
'use strict';

var store = 'texture-mapping';
var files = [
  'index.html', 'page.js', 'page.css', 'texture-mapping.js', 'texture-mapping.wasm',
  'vemi.bmp', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(store).then(function(cache) {
    return cache.addAll(files);
  }));
});

// Answers from the network are stored as they come; the page opened as
// its folder is index.html.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
    return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(store).then(function(cache) {
        cache.put(request, copy);
      });
    }
    return response;
  }, function() {
    return caches.match(request, {ignoreSearch: true}).then(function(stored) {
      if (stored || request.mode !== 'navigate')
        return stored || Response.error();
      return caches.match('index.html');
    });
  }));
});
