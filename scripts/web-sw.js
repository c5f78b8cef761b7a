// The game's service worker: keeps the files the game starts from, so that after one visit it
// starts and plays with no network. The page itself is asked of the network first, so a new
// build reaches the player on the next visit; its files have names that change with their
// content, so a kept copy of one is never stale. The online services are left to the network.
"use strict";

const VERSION = "__ZUNO_VERSION__";
const FILES = ["__ZUNO_FILES__"];
const CACHE = "zuno-" + VERSION;
// Kept after the first use: the font for names in other scripts, fetched only when one needs it.
const LATER = /\/fallback\.[0-9a-f]+\.ttf$/;

self.addEventListener("install", (event) => {
  // Kept files come from the browser's own cache where the page has just loaded them.
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("zuno-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
  );
});

function isPage(request, url) {
  return request.mode === "navigate" || url.pathname.endsWith("/") || url.pathname.endsWith("/index.html");
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null) return;
  if (isPage(request, url)) {
    // The network's page when there is one, so a new version shows at once; the kept one offline.
    event.respondWith(
      fetch(request)
        .then((response) => {
          if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put("index.html", copy));
          }
          return response;
        })
        .catch(() => caches.match("index.html", { cacheName: CACHE }).then((kept) => kept || Response.error()))
    );
    return;
  }
  const kept = FILES.includes(path);
  if (!kept && !LATER.test(url.pathname)) return;
  event.respondWith(
    caches.match(request, { cacheName: CACHE }).then(
      (hit) =>
        hit ||
        fetch(request).then((response) => {
          if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put(request, copy));
          }
          return response;
        })
    )
  );
});
