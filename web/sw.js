// The service worker of the web build: it keeps every file of one build in a cache named after
// that build, answers the page's requests from it (so the game starts with no network at all) and
// fetches from the network only what it does not hold, keeping what it fetched. A new build comes
// with a new worker (its file list and name are stamped in when the build is packaged), which fills
// its own cache while the old build keeps playing, takes over once no page of the old build is
// open, and then deletes the old caches, so a page never mixes files of two builds.
//
// The page registers the worker once its first frame is drawn, so the install asks for files the
// page has just downloaded: each request revalidates the browser's HTTP copy (an unchanged file
// comes back as a 304 without its body), so a first visit costs the build's bytes once, and a new
// build's worker still gets the server's files, never a stale copy.
"use strict";

const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "tetherblade-" + BUILD;
const PAGE = "tetherblade.html";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tetherblade-") && n !== CACHE)
                                       .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The folder itself is the page; the page's own address parameters (?seed=, ?fps= ...) do not
  // make it another file.
  const atFolder = url.pathname === new URL(self.registration.scope).pathname;
  // What the page fetches later (a file not in the build's list) is kept once fetched.
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      (atFolder ? cache.match(PAGE) : cache.match(request, { ignoreSearch: true }))
        .then((hit) => hit || fetch(request).then((response) => {
          if (response.ok && response.type === "basic") cache.put(request, response.clone());
          return response;
        }))));
});
