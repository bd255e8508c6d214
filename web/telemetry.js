// The web page's telemetry client, the page's half (the game's half is app/web/WebTelemetry.cpp,
// which fetches this script only when the page has a collector). What the game hands over in
// Module.tbTel (the collector's address, the build, the consent, the events as the game stamped
// them, each made here into the line the analytics log writes, with its time), with the funnel
// steps read here off the game's log lines and its store, goes into a queue kept in localStorage
// and from there to the collector, POST URL/v1/events, in batches of the desktop's form: every
// 30 s, at once when the page is hidden or left, with backoff after a failure (1 s doubling to
// 5 min, each wait drawn between half and the whole of it; a Retry-After is waited out in full).
// Nothing here runs inside a frame but the look at each log line and the game appending to an
// array; the queue is written to storage at most every 5 s when the browser is idle, and at once
// when the page is hidden or left. Batches go gzipped where the browser has CompressionStream,
// plain otherwise and when the page is being left (a keepalive request, sent without waiting).
//
// Storage: "tbtelemetry.install" holds the install id; "tbtelemetry.q.SESSION" one session's queue
// (a header line, then one line an event: "SEQ<tab>LOCALE<tab>JSON"); "tbtelemetry.crashes" the
// crash recordings already sent or declined. The queue is bounded (2,000 events; the oldest are
// dropped and counted in the next batch's "dropped"), and it never stands in the way of the game's
// own items: when it does not fit it drops its own oldest events rather than anything else, and when
// the store needs room it gives up its own first (Module.tbFreeStorage). A batch, once handed out,
// keeps its id and its events until the collector answers for it, so that a resend (after a page
// that was closed before the answer came) is stored once. The queue of a page that is gone (one
// that holds no lock on it, navigator.locks) is taken over and sent by the next page.
"use strict";
(function () {
  var T = Module.tbTel, S = null;
  // A collector the page's address names (anyone can make a link) must be on this machine or on
  // the page's own host; the build's own may be anywhere.
  var asked = new URLSearchParams(location.search), named = asked.get("telemetry") || asked.get("telemetry-ask");
  if (named === T.url) {
    var host = "";
    try { if (/^https?:$/.test(new URL(named).protocol)) host = new URL(named).hostname; } catch (e) {}
    if (!(host === location.hostname || host === "localhost" || host === "[::1]" || /^127\./.test(host))) {
      console.warn("tetherblade: no play data goes to " + named + ": a collector in the page's address must be on this machine or on " + location.hostname);
      T.take = function () { T.q = []; };
      return;
    }
  }
  try { S = window.localStorage; } catch (e) {}
  var P = "tbtelemetry.", CAP = 2000, BATCH = 500, BATCH_BYTES = 48000, EVERY = 30000, SAVE = 5000;
  var LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  var id = function (n) {
    var b = new Uint8Array(n), s = "";
    crypto.getRandomValues(b);
    for (var i = 0; i < n; i++) s += LETTERS[b[i] % 62];
    return s;
  };
  var get = function (k) { try { return S.getItem(k); } catch (e) { return null; } };
  var set = function (k, v) { try { S.setItem(k, v); return true; } catch (e) { return false; } };
  var remove = function (k) { try { S.removeItem(k); } catch (e) {} };
  var keys = function (prefix) {
    var n = [];
    try { for (var i = 0; i < S.length; i++) { var k = S.key(i); if (k && k.startsWith(prefix)) n.push(k); } } catch (e) {}
    return n;
  };
  var warned = {};
  var warn = function (what, text) { if (!warned[what]++) console.warn("telemetry: " + text); };

  var install = get(P + "install");
  if (!install || !/^[A-Za-z0-9_-]{1,64}$/.test(install)) {
    install = id(24);
    set(P + "install", install);
  }
  var session = id(16);

  // A queue: { key, session, build, next, dropped, pend: {id, n, d, sent} | null, ev: [lines] }.
  var fresh = function (s) { return { key: P + "q." + s, session: s, build: T.build, next: 1, dropped: 0, pend: null, ev: [] }; };
  var own = fresh(session), queues = [own], total = 0, held = [];
  var load = function (key) {
    var text = get(key);
    if (text === null) return null;
    var lines = text.split("\n"), q;
    try {
      var h = JSON.parse(lines[0]);
      q = { key: key, session: key.slice(P.length + 2), build: String(h.build), next: +h.next || 1, dropped: +h.dropped || 0, pend: h.pend || null, ev: lines.slice(1).filter(Boolean) };
    } catch (e) {
      remove(key);
      return null;
    }
    if (q.pend && !(q.pend.n > 0 && q.pend.n <= q.ev.length)) q.pend = null;
    return q;
  };
  // Writes q whole; when it does not fit, its own oldest events (not a batch handed out) go first.
  // Storage that refuses for another reason keeps the queue in memory as it is.
  var save = function (q) {
    if (!S) return;
    for (;;) {
      if (!q.ev.length) { remove(q.key); return; }
      var head = JSON.stringify({ build: q.build, next: q.next, dropped: q.dropped, pend: q.pend });
      try {
        S.setItem(q.key, head + "\n" + q.ev.join("\n"));
        return;
      } catch (e) {
        var from = q.pend ? q.pend.n : 0;
        if (!(e && (e.name === "QuotaExceededError" || e.code === 22)) || q.ev.length <= from) {
          warn("save", "the queue cannot be written to the browser's storage (" + e + "); it is kept in memory");
          return;
        }
        drop(q, from, Math.max(1, Math.floor((q.ev.length - from) / 4)));
      }
    }
  };
  var drop = function (q, from, n) {
    q.ev.splice(from, n);
    own.dropped += n;
    total -= n;
  };
  var timer = 0;
  var saveAll = function () {
    clearTimeout(timer);
    timer = 0;
    queues.forEach(save);
  };
  var later = function () {
    if (timer) return;
    timer = setTimeout(function () {
      if (window.requestIdleCallback) window.requestIdleCallback(saveAll, { timeout: SAVE }); else saveAll();
    }, SAVE);
  };
  var push = function (line, locale) {
    own.ev.push(own.next++ + "\t" + locale + "\t" + line);
    // Past the bound the oldest go, the oldest queue's first, never a batch handed out.
    if (++total > CAP) {
      for (var i = 0; i < queues.length; i++) {
        var q = queues[i], from = q.pend ? q.pend.n : 0;
        if (q.ev.length > from) { drop(q, from, 1); break; }
      }
    }
    later();
  };
  // The funnel steps the page reads itself (the game's module tells its hits): the log lines of the
  // runner's first run and first throw, as the console gets them, and the first rise of the stored
  // upgrade levels. Each once a page, stamped on the game's clock (the last event's time, moved on).
  var clock = [0, performance.now()], language = "en", reached = {};
  var step = function (name) {
    if (reached[name]) return;
    reached[name] = 1;
    T.q.push(["telemetry", "funnel", '["' + name + '"]', clock[0] + (performance.now() - clock[1]) / 1000, language]);
    T.take();
  };
  var log = console.log;
  console.log = function (text) {
    if (text === "Player entered RunState") step("run_started");
    if (text === "Projectile entered ThrowedState") step("first_throw");
    return log.apply(console, arguments);
  };
  var levels = function () {
    var sum = 0;
    ["DamageLevel", "MaxThrowLevel", "IncomeLevel"].forEach(function (k) {
      var v = get("tetherblade." + k);
      sum += v && /^i:/.test(v) ? parseInt(v.slice(2), 10) || 0 : 1;
    });
    return sum;
  };
  var firstLevels = levels(), looking = setInterval(function () {
    if (levels() > firstLevels) { step("first_upgrade"); clearInterval(looking); }
  }, 1000);

  var mode = -1;
  // An event as the game handed it over ([service, name, arguments' JSON, t, language]): its line
  // as the analytics log writes it, with t.
  var line = function (e) {
    return ['{"args":' + e[2] + ',"event":' + JSON.stringify(e[1]) + ',"service":' + JSON.stringify(e[0]) + ',"t":' + e[3] + "}", e[4]];
  };
  // What the game handed over since the last call, and its answers.
  T.take = function () {
    if (T.q.length) {
      var last = T.q[T.q.length - 1];
      if (last[0] !== "telemetry") clock = [last[3], performance.now()];
      language = last[4];
    }
    var q = T.q.map(line);
    T.q = [];
    if (T.mode === 1) {
      held.forEach(function (e) { push(e[0], e[1]); });
      held = [];
      q.forEach(function (e) { push(e[0], e[1]); });
      if (mode !== 1 && mode !== -1 && !sending) schedule(0); // the player just agreed: send now
    } else if (T.mode === 0) {
      held = held.concat(q).slice(-CAP);
    } else if (mode !== 2) {
      // No: nothing waits any more, on this page or left by another.
      held = [];
      queues.forEach(function (q) { q.ev = []; q.pend = null; remove(q.key); });
      queues = [own];
      total = 0;
    }
    mode = T.mode;
    if (T.crash === 2 || T.crash === 3) crashes(T.crash === 2);
  };

  // The store needs room for the game's own items: the biggest queue in storage gives up its older
  // half (Module.tbFreeStorage is asked before the recordings give way).
  var free = Module.tbFreeStorage;
  Module.tbFreeStorage = function () {
    var big = null;
    queues.forEach(function (q) {
      var n = q.ev.length - (q.pend ? q.pend.n : 0);
      if (n > 0 && get(q.key) !== null && (!big || n > big.ev.length)) big = q;
    });
    if (big) {
      var from = big.pend ? big.pend.n : 0;
      drop(big, from, Math.max(1, Math.ceil((big.ev.length - from) / 2)));
      save(big);
      return true;
    }
    return free ? free() : false;
  };

  // The next batch: the one handed out and not answered, else the oldest events of one queue with
  // one locale, at most BATCH events and BATCH_BYTES (so that a keepalive request can carry it).
  var next = function () {
    for (var i = 0; i < queues.length; i++) {
      var q = queues[i];
      if (!q.pend) {
        if (!q.ev.length) continue;
        var locale = q.ev[0].split("\t")[1], n = 0, bytes = 0;
        while (n < q.ev.length && n < BATCH && q.ev[n].split("\t")[1] === locale) {
          bytes += q.ev[n].length;
          if (n && bytes > BATCH_BYTES) break;
          n++;
        }
        q.pend = { id: q.session + "-" + q.ev[0].split("\t")[0], n: n, d: q.dropped, sent: performance.now() / 1000 };
        q.dropped = 0;
        save(q);
      }
      var lines = q.ev.slice(0, q.pend.n).map(function (l) { return l.slice(l.indexOf("\t", l.indexOf("\t") + 1) + 1); });
      var envelope = { schema: 1, batch: q.pend.id, install: install, session: q.session, build: q.build, platform: "web",
                       locale: q.ev[0].split("\t")[1], sent: q.pend.sent, dropped: q.pend.d };
      return { q: q, body: JSON.stringify(envelope) + "\n" + lines.join("\n") + "\n" };
    }
    return null;
  };
  var answered = function (b) {
    b.q.ev.splice(0, b.q.pend.n);
    total -= b.q.pend.n;
    b.q.pend = null;
    save(b.q);
    if (b.q !== own && !b.q.ev.length) queues.splice(queues.indexOf(b.q), 1);
  };
  // The body gzipped where the browser can (a promise of [body, encoding]).
  var pack = function (text, plain) {
    if (plain || !window.CompressionStream) return Promise.resolve([text, null]);
    return new Response(new Blob([text]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer()
      .then(function (b) { return [b, "gzip"]; }, function () { return [text, null]; });
  };
  var post = function (path, type, body, extra, leaving) {
    return pack(body, leaving).then(function (p) {
      var headers = { "Content-Type": type };
      if (p[1]) headers["Content-Encoding"] = p[1];
      for (var k in extra) headers[k] = extra[k];
      return fetch(T.url.replace(/\/+$/, "") + path, { method: "POST", body: p[0], headers: headers, keepalive: !!leaving, mode: "cors" });
    });
  };

  var sending = false, due = 0, wait = 1, hold = 0, clock = 0;
  var schedule = function (ms) {
    clearTimeout(clock);
    due = Date.now() + ms;
    clock = setTimeout(send, ms);
  };
  // Sends batch after batch until the queue is empty (then again in 30 s) or one fails (then after
  // the backoff). leaving: the page is being hidden or closed.
  var send = function (leaving) {
    if (sending || T.mode !== 1) return;
    var b = next();
    if (!b) { wait = 1; hold = 0; schedule(EVERY); return; }
    sending = true;
    post("/v1/events", "application/x-ndjson", b.body, {}, leaving === true).then(function (r) {
      sending = false;
      if (r.status >= 400 && r.status < 500 && r.status !== 429)
        warn("refused", "the collector refused a batch of " + b.q.pend.n + " events (" + r.status + ")");
      if (r.ok || (r.status >= 400 && r.status < 500 && r.status !== 429)) {
        answered(b);
        wait = 1;
        hold = 0;
        return send(leaving);
      }
      var after = parseFloat(r.headers.get("Retry-After"));
      failed(after >= 0 ? after : undefined);
    }, function () {
      sending = false;
      failed();
    });
  };
  var failed = function (after) {
    var ms = after !== undefined ? Math.min(after, 300) * 1000 : wait * (0.5 + 0.5 * Math.random()) * 1000;
    wait = Math.min(wait * 2, 300);
    hold = Date.now() + ms;
    schedule(ms);
  };
  // The page pauses or goes: what there is goes now (unless a backoff runs, when only a page that
  // is being left tries once more), and the queue is written.
  var away = function (leaving) {
    saveAll();
    if (T.mode === 1 && !sending && (leaving || Date.now() >= hold)) send(true);
  };
  document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") away(false); });
  window.addEventListener("pagehide", function () { away(true); });
  window.addEventListener("online", function () { if (!sending) schedule(0); });
  T.send = function () { if (!sending) send(); }; // from the console (and the tests): send now

  // Crash recordings of earlier sessions: sent (or declined) once, then listed as settled.
  var crashing = false;
  var settled = function () { return get(P + "crashes") || ""; };
  var settle = function (k) {
    var kept = settled().split("\n").filter(function (n) { return n && get(n) !== null; });
    kept.push(k);
    set(P + "crashes", kept.join("\n") + "\n");
  };
  var crashes = function (go) {
    if (crashing) return;
    crashing = true;
    var done = settled(), todo = keys("tbreplay.crash-").filter(function (k) { return done.indexOf(k + "\n") < 0; }).sort();
    if (!go) { todo.forEach(settle); return; }
    var one = function () {
      var k = todo.shift();
      if (!k) return;
      var body = get(k);
      if (body === null) return one();
      var stem = k.slice("tbreplay.crash-".length).replace(/\.replay$/, "").replace(/[^A-Za-z0-9_-]/g, "_");
      post("/v1/crash", "application/x-tetherblade-crash", body + "--- log tail\n",
           { "X-Install": install, "X-Crash-Id": (install + "-" + stem).slice(0, 64), "X-Build": T.build, "X-Platform": "web" })
        .then(function (r) {
          if (r.ok || (r.status >= 400 && r.status < 500 && r.status !== 429)) {
            if (!r.ok) warn("crash", "the collector refused the crash recording " + k + " (" + r.status + ")");
            settle(k);
          }
          one();
        }, function () {}); // no answer: offered again at the next start
    };
    one();
  };

  // Queues of pages that are gone, each taken over by one page only.
  var adopt = function (key) {
    if (T.mode === 2) return remove(key);
    var q = load(key);
    if (!q) return;
    queues.splice(queues.length - 1, 0, q);
    total += q.ev.length;
    if (q.dropped) { own.dropped += q.dropped; q.dropped = 0; }
    if (!sending) schedule(1000);
  };
  var left = keys(P + "q.");
  if (navigator.locks) {
    navigator.locks.request(own.key, function () { return new Promise(function () {}); });
    left.forEach(function (key) {
      navigator.locks.request(key, { ifAvailable: true }, function (lock) {
        if (!lock) return;
        adopt(key);
        return new Promise(function () {});
      });
    });
  } else {
    left.forEach(adopt);
  }
  schedule(EVERY);
  T.take();
})();
