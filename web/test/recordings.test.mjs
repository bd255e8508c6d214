// The web build's recordings: a session played in the browser and replayed by the native headless
// runner gives the same trace and store; a crash keeps its recording and the next start names it;
// the developer menu downloads them; the browser keeps three and never at the cost of progress.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { gameShown, launch, openPhone, phoneProfile, root, serve, sleep, waitForLine, winFirstLevel } from "./phone.mjs";

const native = process.env.TB_NATIVE_HEADLESS || path.join(root, "build", "debug", "tetherblade_headless");

let server, browser, scratch;
before(async () => {
  server = await serve();
  browser = await launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tetherblade-web-replay-"));
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

const page = (query = "") => server.url + "tetherblade.html" + query;

async function withPhone(query, body, options = {}) {
  const phone = await openPhone(browser, page(query), options);
  try {
    await waitForLine(phone, gameShown);
    await body(phone);
  } finally {
    await phone.context.close();
  }
}

// A few seconds of play: the run started, a short aim and a throw, released at once (held, the
// runner may reach level 1's first enemy before the blade leaves the hand, the sooner the busier
// the machine).
async function play(phone) {
  await phone.touch("touchStart", 195, 600);
  for (let i = 1; i <= 3; i++) await phone.touch("touchMove", 195 + 5 * i, 600 - 5 * i);
  await phone.touch("touchEnd");
  await waitForLine(phone, /^Player entered RunState$/);
  // On a slow machine the whole drag can end before the run has started, and then nothing throws:
  // a tap throws, so tap until the blade is away (the replay repeats whatever was played).
  for (let tries = 0; ; tries++) {
    try {
      await waitForLine(phone, /^Projectile entered ThrowedState$/, 4000);
      break;
    } catch (e) {
      if (tries >= 8) throw e;
      await phone.touch("touchStart", 195, 600);
      await sleep(120);
      await phone.touch("touchEnd");
    }
  }
  await sleep(500);
}

// This session's recording and trace, and the store's items, all read between the same two frames.
const snapshot = (phone) => phone.page.evaluate(() => ({
  recording: Module.ccall("tb_recording_text", "string", [], []),
  trace: Module.ccall("tb_trace_text", "string", [], []),
  store: Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith("tetherblade."))
    .map((k) => [k.slice("tetherblade.".length), localStorage.getItem(k)])),
}));

// The native replay of a recording: its trace, its final store as the web store writes items, and
// its own recording (which ends on the last frame it played).
function replayNatively(name, recording) {
  const file = path.join(scratch, name + ".replay"), trace = path.join(scratch, name + ".trace");
  const again = path.join(scratch, name + "-again.replay");
  const data = fs.mkdtempSync(path.join(scratch, name + "-data-"));
  fs.writeFileSync(file, recording);
  execFileSync(native, ["--headless", "--replay", file, "--trace", trace, "--data-dir", data, "--record", again], { stdio: ["ignore", "ignore", "pipe"] });
  const listed = execFileSync(native, ["store", "list", "--data-dir", data], { encoding: "utf8" });
  const store = {};
  for (const line of listed.split("\n").filter(Boolean)) {
    const [key, kind, ...value] = line.split("\t");
    store[key] = kind[0] + ":" + value.join("\t");
  }
  return { trace: fs.readFileSync(trace, "utf8"), store, recording: fs.readFileSync(again, "utf8") };
}

// Floats as the 32-bit numbers they are: the two stores print them each in their own way (the
// native list the shortest text that reads back as the same float, "1.56201"; the page nine
// digits, "1.56201005"), which differ as doubles.
const asFloat = (v) => (v.startsWith("f:") ? Math.fround(Number(v.slice(2))) : v);
const sameStore = (a, b) => assert.deepEqual(
  Object.fromEntries(Object.entries(a).map(([k, v]) => [k, asFloat(v)])),
  Object.fromEntries(Object.entries(b).map(([k, v]) => [k, asFloat(v)])));

// The replay's trace is the page's up to the recording's last frame (the page's frames may have
// gone on), byte for byte: the page is never torn down, and neither is a replay of its recording
// traced after its last frame.
function sameTrace(replayed, web, end) {
  const expected = web.split("\n").filter(Boolean).filter((l) => JSON.parse(l).frame <= end).map((l) => l + "\n").join("");
  assert.equal(replayed, expected);
}
const endFrame = (recording) => Number(/^(\d+) end$/m.exec(recording)[1]);

describe("recordings", () => {
  for (const query of ["?trace", "?trace&record"]) {
    test(`a session played in the browser (${query}) replays natively to the same trace and store`, async () => {
      await withPhone(query, async (phone) => {
        await play(phone);
        const web = await snapshot(phone);
        assert.match(web.recording, /^tetherblade-replay 1 build \S+ seed \d+ scene boot platform web /);
        assert.ok(/^\d+ [dm] /m.test(web.recording), "the touches are in the recording");
        const replayed = replayNatively("session" + query.length, web.recording);
        assert.equal(endFrame(replayed.recording), endFrame(web.recording));
        sameTrace(replayed.trace, web.trace, endFrame(web.recording));
        sameStore(replayed.store, web.store);
      });
    });
  }

  test("a phone in another language, its reduced motion asked for, dropped and asked for again, replays natively to the same trace", async () => {
    const context = await browser.newContext({ ...phoneProfile, locale: "de-DE", reducedMotion: "reduce" });
    const said = (phone, pattern) => phone.lines.filter((l) => pattern.test(l)).length;
    await withPhone("?trace", async (phone) => {
      await play(phone);
      await phone.page.emulateMedia({ reducedMotion: "no-preference" });
      await waitForLine(phone, /the system no longer asks for reduced motion/);
      await phone.page.emulateMedia({ reducedMotion: "reduce" });
      for (let i = 0; i < 200 && said(phone, /the system asks for reduced motion/) < 2; i++) await sleep(50);
      await sleep(200);
      const web = await snapshot(phone);
      assert.match(web.recording, /^tetherblade-replay 1 .* dev 0 languages de-DE\n/);
      assert.match(web.recording, /^1 motion reduced$/m);
      assert.match(web.recording, /^\d+ motion full$/m);
      assert.equal(web.recording.match(/^\d+ motion reduced$/gm).length, 2, web.recording);
      const replayed = replayNatively("phone-de", web.recording);
      assert.equal(endFrame(replayed.recording), endFrame(web.recording));
      sameTrace(replayed.trace, web.trace, endFrame(web.recording));
      assert.equal(replayed.trace.match(/the system (no longer asks|asks) for reduced motion/g).length, 3);
    }, { context });
  });

  const crashes = [
    ["an abort", () => setTimeout(() => abort("a failed check"))],
    ["an uncaught error in the game's code", () => setTimeout(() => Module._tb_probe(0x7ffffff0))],
  ];
  for (const [name, crash] of crashes) {
    test(`${name} keeps the recording, the next start names it and it replays to the crash`, async () => {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
      try {
        const phone = await openPhone(browser, page("?trace"), { context });
        await waitForLine(phone, gameShown);
        await play(phone);
        const before = await snapshot(phone);
        await phone.page.evaluate(crash);
        const said = await waitForLine(phone, /^tetherblade: crashed \(.*\); the run's recording is kept in this browser as crash-[0-9.-]+\.replay/);
        const file = /as (crash-[0-9.-]+\.replay)/.exec(said)[1];
        assert.ok(phone.problems.length > 0, "the crash reached the page");
        const kept = await phone.page.evaluate((f) => localStorage.getItem("tbreplay." + f), file);
        assert.ok(endFrame(kept) >= endFrame(before.recording));
        const web = await snapshot(phone); // the game's memory is still readable
        const replayed = replayNatively("crash" + name.length, kept);
        assert.equal(endFrame(replayed.recording), endFrame(kept));
        sameTrace(replayed.trace, web.trace, endFrame(kept));
        await phone.page.close();

        const next = await openPhone(browser, page(), { context });
        await waitForLine(next, gameShown);
        await waitForLine(next, new RegExp("^tetherblade: the last run crashed; its recording is " + file.replace(/\./g, "\\.")));
        await next.page.close();
        const again = await openPhone(browser, page(), { context });
        await waitForLine(again, gameShown);
        assert.ok(!again.lines.some((l) => /the last run crashed/.test(l)), "the crash was named twice");
      } finally {
        await context.close();
      }
    });
  }

  // Three stored recordings from earlier sessions, and the storage filled to the brim around them.
  const fullStorage = () => {
    if (sessionStorage.getItem("filled")) return;
    sessionStorage.setItem("filled", "1");
    const big = "x".repeat(1 << 20);
    for (const when of ["20260101-000000.000", "20260102-000000.000", "20260103-000000.000"])
      localStorage.setItem("tbreplay.session-" + when + ".replay", "tetherblade-replay 1 " + big);
    try {
      for (let i = 0; ; i++) localStorage.setItem("other-site-item-" + i, big);
    } catch (e) {}
    try {
      for (let i = 0; ; i++) localStorage.setItem("other-small-item-" + i, "x".repeat(1000));
    } catch (e) {}
  };

  test("a full storage gives the game's progress the recordings' room, and three recordings at most are kept", async () => {
    await withPhone("?dev", async (phone) => {
      await winFirstLevel(phone);
      await phone.page.evaluate(() => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const kept = await phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tbreplay.")));
      assert.ok(kept.length <= 3, kept.join(" "));
      assert.ok(!kept.includes("tbreplay.session-20260101-000000.000.replay"), "the oldest recording was kept");
      const others = await phone.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("other-")).length);
      assert.ok(others > 0, "another item was removed");
    }, { before: fullStorage });
  });

  test("the developer menu lists this session and the stored ones for download", async () => {
    const stored = () => localStorage.setItem("tbreplay.session-20260101-000000.000.replay", "tetherblade-replay 1 earlier");
    await withPhone("", async (phone) => {
      // The menu's hidden trigger along the top right corner of the start screen, pressed five times
      // (and again while the menu is not up: a press that comes before the start screen takes
      // touches does not count).
      const list = phone.page.locator("#tbRecordings");
      for (let i = 0; i < 25 && !(await list.isVisible()); i++) {
        await phone.touch("touchStart", 330, 5);
        await sleep(120);
        await phone.touch("touchEnd");
        await sleep(120);
      }
      await list.waitFor({ state: "visible" });
      const buttons = await list.locator("button").allTextContents();
      assert.deepEqual(buttons, ["this session", "session-20260101-000000.000.replay"]);
      for (const [label, start] of [["this session", /^tetherblade-replay 1 build \S+ seed \d+ scene boot platform web /],
        ["session-20260101-000000.000.replay", /^tetherblade-replay 1 earlier$/]]) {
        const [download] = await Promise.all([phone.page.waitForEvent("download"), list.locator("button", { hasText: label }).click()]);
        assert.match(download.suggestedFilename(), /^session-[0-9.-]+\.replay$/);
        assert.match(fs.readFileSync(await download.path(), "utf8"), start);
      }
    }, { before: stored });
  });
});
