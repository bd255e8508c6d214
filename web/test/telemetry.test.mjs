// The web page's telemetry client against the real collector on loopback: a page without a
// collector fetches none of the client; the page's events (and the funnel steps it reads off the
// game) reach the collector exactly once, gzipped, through a time offline and a reload that hands
// the queue to the next page; the player's answer to the game's question counts (nothing before a
// yes, then the events from the start; nothing after a no); a crash recording left in the browser
// goes up once; and a full storage takes the queue's room for the game's progress.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { gameShown, launch, openPhone, phoneProfile, root, serve, sleep, waitForLine, winFirstLevel } from "./phone.mjs";

const debug = process.env.TB_NATIVE_BUILD || path.join(root, "build", "debug");
const token = "web-telemetry-test";

let server, browser, dir, collector, collectorUrl;
before(async () => {
  server = await serve();
  browser = await launch();
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "tetherblade-web-telemetry-"));
  collector = spawn(path.join(debug, "tetherblade-collect"), ["--listen", "127.0.0.1:0", "--db", path.join(dir, "collected.db"),
    "--token", token], { stdio: ["ignore", "pipe", "inherit"] });
  collectorUrl = await new Promise((resolve, reject) => {
    let text = "";
    collector.stdout.on("data", (d) => {
      text += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) resolve(m[1]);
    });
    collector.on("exit", (code) => reject(new Error("the collector exited with " + code)));
  });
});
after(async () => {
  await browser?.close();
  server?.stop();
  collector?.kill("SIGTERM");
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

const page = (query = "") => server.url + "tetherblade.html" + query;

// What the collector stored, oldest first: events of one install (each with its session) and the
// crash ids.
const stored = (install) => JSON.parse(execFileSync("python3", ["-c", `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps({
  "events": [{"session": s, "service": v, "event": e, "args": json.loads(a), "t": t} for s, v, e, a, t in db.execute(
    "SELECT session, service, event, args, t FROM events WHERE install = ? ORDER BY rowid", (sys.argv[2],))],
  "crashes": [i for (i,) in db.execute("SELECT id FROM crashes WHERE install = ?", (sys.argv[2],))]}))
`, path.join(dir, "collected.db"), install], { encoding: "utf8" }));

// Polls check (the collector's database is read synchronously, so each look first lets the
// browser's messages in).
async function until(what, check, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    await sleep(200);
    const value = await check();
    if (value) return value;
    if (Date.now() - start > timeout) throw new Error("waited in vain for " + what);
  }
}

const installOf = (phone) => phone.page.evaluate(() => localStorage.getItem("tbtelemetry.install"));
const sendNow = (phone) => phone.page.evaluate(() => Module.tbTel.send());
const clientLoaded = (phone) => phone.page.waitForFunction(() => window.Module && Module.tbTel && Module.tbTel.send);

// The run started and an aim dragged (a throw too, unless a busy machine's frames miss the drag).
async function play(phone) {
  await phone.touch("touchStart", 195, 600);
  for (let i = 0; i <= 10; i++) {
    await phone.touch("touchMove", 150 + 9 * i, 600 - 12 * i);
    await sleep(40);
  }
  await phone.touch("touchEnd");
  await waitForLine(phone, /^Player entered RunState$/);
  await sleep(500);
}

const traceLines = (trace) => trace.split("\n").filter(Boolean).map((l) => JSON.parse(l));
// The analytics events of a trace as the collector keeps them.
const analyticsOf = (trace) => traceLines(trace).filter((l) => l.kind === "analytics")
  .map((l) => ({ service: l.service, event: l.event, args: l.args }));
// The funnel steps a trace's log lines show, in order.
const logStepsOf = (trace) => {
  const steps = [];
  for (const l of traceLines(trace)) {
    const step = l.kind === "log" && { "Player entered RunState": "run_started", "Projectile entered ThrowedState": "first_throw" }[l.line];
    if (step && !steps.includes(step)) steps.push(step);
  }
  return steps;
};

// The collector's requests a context's pages made: their path, method and Content-Encoding. A page
// the service worker controls has its requests seen as the worker's, so these contexts have none.
const unwatched = { ...phoneProfile, serviceWorkers: "block" };
function watchRequests(context) {
  const seen = [];
  context.on("request", (r) => {
    if (r.url().startsWith(collectorUrl)) seen.push({ path: new URL(r.url()).pathname, method: r.method(), encoding: r.headers()["content-encoding"] });
  });
  return seen;
}

describe("telemetry", () => {
  test("a page without a collector fetches none of the telemetry client", async () => {
    const phone = await openPhone(browser, null);
    const asked = [];
    phone.page.on("request", (r) => asked.push(new URL(r.url()).pathname));
    try {
      await phone.page.goto(page());
      await waitForLine(phone, gameShown);
      await sleep(500);
      assert.ok(!asked.some((p) => p.endsWith("/telemetry.js")), asked.join(" "));
      assert.equal(await phone.page.evaluate(() => typeof Module.tbTel), "undefined");
      // Nor does a link send play data elsewhere.
      await phone.page.goto(page("?telemetry=http://collector.example.org:9"));
      await waitForLine(phone, /no play data goes to http:\/\/collector\.example\.org:9/);
      await sleep(500);
      assert.equal(await phone.page.evaluate(() => typeof Module.tbTel.send), "undefined");
      assert.ok(!asked.some((p) => p === "/v1/events"), asked.join(" "));
    } finally {
      await phone.context.close();
    }
  });

  test("events reach the collector once and gzipped, through a time offline and a reload that hands the queue over", async () => {
    const context = await browser.newContext(unwatched);
    const requests = watchRequests(context);
    try {
      const first = await openPhone(browser, page(`?telemetry=${collectorUrl}&trace&dev`), { context });
      await waitForLine(first, gameShown);
      await clientLoaded(first);
      const install = await installOf(first);
      await play(first);
      await sendNow(first);
      const session = await until("the first events", () => stored(install).events[0]?.session);
      assert.ok(requests.some((r) => r.path === "/v1/events" && r.encoding === "gzip"), JSON.stringify(requests));

      // Offline: a win and the page's own sends (now, and as it is closed) get nowhere.
      await context.setOffline(true);
      await first.page.keyboard.press("w");
      await waitForLine(first, /GameMotor.FinishGame/);
      await sleep(300);
      await sendNow(first);
      await sleep(500);
      const trace = await first.page.evaluate(() => Module.ccall("tb_trace_text", "string", [], []));
      const sentOnline = stored(install).events.length;
      await first.page.close({ runBeforeUnload: true });
      await sleep(500);
      assert.equal(stored(install).events.length, sentOnline, "something went up while offline");

      // Online again, the next page sends what the first one kept, and its own as it is left.
      await context.setOffline(false);
      const second = await openPhone(browser, page(`?telemetry=${collectorUrl}`), { context });
      await waitForLine(second, gameShown);
      const expected = analyticsOf(trace);
      const ofFirst = () => stored(install).events.filter((e) => e.session === session);
      await until("the first page's events", () => ofFirst().filter((e) => e.service !== "telemetry").length >= expected.length);
      await sleep(500);
      const events = ofFirst();
      assert.deepEqual(events.filter((e) => e.service !== "telemetry").map(({ service, event, args }) => ({ service, event, args })), expected);
      const steps = events.filter((e) => e.service === "telemetry").map((e) => e.args[0]);
      assert.deepEqual(steps.filter((n) => n === "run_started" || n === "first_throw"), logStepsOf(trace));
      assert.ok(steps.includes("run_started"));
      assert.equal(new Set(steps).size, steps.length, "a step twice: " + steps.join(" "));
      assert.ok(events.every((e, i) => i === 0 || e.t >= events[i - 1].t), "in order");
      await second.page.close({ runBeforeUnload: true });
      await until("the second page's events, sent as it was left",
        () => stored(install).events.some((e) => e.session !== session && e.event === "initialize"));
      assert.ok(requests.some((r) => r.path === "/v1/events" && r.encoding === undefined), "the leaving page sends plain");
    } finally {
      await context.close();
    }
  });

  // The question's buttons, where the game lays them out on this phone's screen.
  const answer = async (phone, yes) => {
    const box = await phone.page.evaluate(() => {
      const r = document.querySelector("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const scale = box.w / 1080; // the canvas is laid out 1080 units wide
    const x = box.x + box.w / 2 + (yes ? -210 : 210) * scale, y = box.y + box.h / 2 + 260 * scale;
    await phone.touch("touchStart", x, y);
    await sleep(100);
    await phone.touch("touchEnd");
  };

  test("the player's answer counts: nothing before a yes, then the session from its start; nothing after a no", async () => {
    for (const yes of [true, false]) {
      const context = await browser.newContext(unwatched);
      const requests = watchRequests(context);
      try {
        const phone = await openPhone(browser, page(`?telemetry-ask=${collectorUrl}`), { context });
        await waitForLine(phone, gameShown);
        await clientLoaded(phone);
        const install = await installOf(phone);
        await sendNow(phone);
        await sleep(500);
        assert.deepEqual(requests, [], "sent before the player answered");
        await answer(phone, yes);
        await until("the answer stored", () => phone.page.evaluate(() => localStorage.getItem("tetherblade.Settings_TelemetryConsent")));
        assert.equal(await phone.page.evaluate(() => localStorage.getItem("tetherblade.Settings_TelemetryConsent")), yes ? "i:1" : "i:0");
        await sendNow(phone);
        if (yes) {
          const events = await until("the events", () => stored(install).events.length && stored(install).events);
          assert.equal(events[0].event, "initialize", "the events before the answer went too");
        } else {
          await sleep(1000);
          assert.deepEqual(requests, []);
          assert.deepEqual(await phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tbtelemetry.q."))), []);
        }
      } finally {
        await context.close();
      }
    }
  });

  test("a crash recording left in the browser goes up once", async () => {
    const context = await browser.newContext(unwatched);
    const requests = watchRequests(context);
    const recording = "tetherblade-replay 1 build test seed 1 scene boot platform web\n1 dt 0.016\n";
    await context.addInitScript((text) => {
      if (!sessionStorage.getItem("crashed")) {
        sessionStorage.setItem("crashed", "1");
        localStorage.setItem("tbreplay.crash-20270101-120000.replay", text);
      }
    }, recording);
    try {
      const phone = await openPhone(browser, page(`?telemetry=${collectorUrl}`), { context });
      await waitForLine(phone, gameShown);
      await clientLoaded(phone);
      const install = await installOf(phone);
      const id = install + "-20270101-120000";
      await until("the crash", () => stored(install).crashes.includes(id));
      const down = await fetch(`${collectorUrl}/api/crash/${id}?token=${token}`);
      assert.equal(await down.text(), recording);
      await phone.page.reload();
      await waitForLine(phone, gameShown);
      await clientLoaded(phone);
      await sleep(1000);
      assert.equal(requests.filter((r) => r.path === "/v1/crash" && r.method === "POST").length, 1);
      assert.match(await phone.page.evaluate(() => localStorage.getItem("tbtelemetry.crashes")), /tbreplay\.crash-20270101-120000\.replay\n/);
    } finally {
      await context.close();
    }
  });

  // A queue left by an earlier page for a collector that is away, and the storage filled to the
  // brim around it.
  const fullStorage = () => {
    if (sessionStorage.getItem("filled")) return;
    sessionStorage.setItem("filled", "1");
    const events = [];
    for (let i = 1; i <= 2000; i++) events.push(i + "\ten\t" + JSON.stringify({ args: ["x".repeat(200)], event: "e" + i, service: "standard", t: i }));
    localStorage.setItem("tbtelemetry.q.LeftOverSession0", JSON.stringify({ build: "b", next: 2001, dropped: 0, pend: null }) + "\n" + events.join("\n"));
    // Down to the last few characters: no new item of the game's fits.
    let i = 0;
    for (const size of [1 << 20, 1 << 14, 1000, 100, 10, 0]) {
      try {
        for (;; i++) localStorage.setItem("other-" + i, "x".repeat(size));
      } catch (e) {}
    }
  };

  test("a full storage takes the queue's room for the game's progress, never the other way round", async () => {
    const phone = await openPhone(browser, page("?dev&telemetry=http://127.0.0.1:9"), { before: fullStorage });
    try {
      await waitForLine(phone, gameShown);
      await clientLoaded(phone);
      const queued = () => phone.page.evaluate(() => (localStorage.getItem("tbtelemetry.q.LeftOverSession0") || "").split("\n").length - 1);
      await until("the left queue taken over", () => phone.page.evaluate(() => navigator.locks.query()
        .then((s) => s.held.some((l) => l.name === "tbtelemetry.q.LeftOverSession0"))));
      assert.ok(await queued() > 0);
      await winFirstLevel(phone);
      const left = await queued();
      assert.ok(left < 2000, `the queue kept its ${left} events`);
      // The page's own events, written when it is hidden, make room for themselves from the queue
      // alone: the other site's items stay.
      const others = await phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("other-")).length);
      await phone.page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      assert.equal(await phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("other-")).length), others);
      assert.equal(await phone.page.evaluate(() => localStorage.getItem("tetherblade.Stats_MaxFinishedLevel")), "i:1");
    } finally {
      await phone.context.close();
    }
  });
});
