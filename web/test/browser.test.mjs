// The web build in a phone-sized headless Chromium with touch: what a player does with a finger,
// what the page does when it is hidden, offline, short of storage or of its GPU context, and that
// the browser's own gestures stay out of the game.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { buildDir, colours, countingRelay, gameShown, launch, openPhone, phoneProfile, probe, root, serve, sleep, waitForLine } from "./phone.mjs";

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const page = (query = "") => server.url + "tetherblade.html" + query;

// A test with a phone page: opened (and, unless it only loads, played up to the running game),
// handed to body, and closed whatever happens.
function phoneTest(name, body, { load = false, ...options } = {}) {
  test(name, async () => {
    const phone = await openPhone(browser, page(options.query), options);
    try {
      if (!load) await waitForLine(phone, gameShown);
      await body(phone);
    } finally {
      await phone.context.close();
    }
  });
}

async function holdAndRelease(phone, x = 195, y = 600) {
  await phone.touch("touchStart", x, y);
  await sleep(400);
  await phone.touch("touchEnd");
}

// The page's pretend visibility: headless Chromium never hides a page, so the test overrides what
// the page reads and sends the event a real switch sends.
async function setHidden(phone, hidden) {
  await phone.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

const frames = (phone) => phone.page.evaluate(() => window.tbFrames);

// Frames keep coming: a few more within ten seconds (a software GPU draws a phone's screen at a few
// frames a second).
async function framesGoOn(phone) {
  const now = await frames(phone);
  await phone.page.waitForFunction((n) => window.tbFrames >= n + 3, now, { timeout: 10000 });
}

describe("the phone", () => {
  phoneTest("the first frame is drawn, not blank, with nothing on the console but the game", async (phone) => {
    await phone.page.waitForFunction(() => document.getElementById("status").style.display === "none");
    await waitForLine(phone, gameShown);
    assert.ok((await colours(phone.page)) > 20, "the screen shows more than a fill");
    assert.deepEqual(phone.problems, []);
  }, { load: true });

  phoneTest("a touch held and released starts the run and throws, and starts the sound", async (phone) => {
    // The browser runs with the autoplay policy of a phone (a gesture first): before the first
    // touch the game's audio is made but held suspended.
    await phone.page.waitForFunction(() => window.audioContexts && audioContexts.length > 0);
    assert.equal(await phone.page.evaluate(() => audioContexts[0].state), "suspended", "audio ran before any gesture");
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await waitForLine(phone, /^Projectile entered ThrowedState$/);
    await phone.page.waitForFunction(() => audioContexts[0].state === "running");
    assert.deepEqual(phone.problems, []);
  });

  // The back gesture comes to the page as the way back from its own history entry.
  const ownEntry = (phone) => phone.page.evaluate(() => !!(history.state && history.state.tetherblade === "back"));
  const goBack = (phone) => phone.page.evaluate(() => history.back());

  phoneTest("the back gesture pauses a run and resumes it, and the page stays", async (phone) => {
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.waitForFunction(() => history.state && history.state.tetherblade === "back");
    await goBack(phone);
    await waitForLine(phone, /GameMotor.PauseGame/);
    await framesGoOn(phone);
    assert.equal((await probe(phone, "PauseOverlay")).active, true);
    // Paused, back still has a use (resume): the page's entry is put back on top.
    await phone.page.waitForFunction(() => history.state && history.state.tetherblade === "back");
    await goBack(phone);
    await waitForLine(phone, /GameMotor.ResumeGame/);
    await framesGoOn(phone);
    const states = phone.lines.filter((l) => /GameMotor.SetState/.test(l));
    assert.match(states[states.length - 1], /PLAYING$/);
    assert.match(phone.page.url(), /tetherblade\.html/);
    assert.deepEqual(phone.problems, []);
  });

  phoneTest("Escape on the keyboard pauses a run", async (phone) => {
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.keyboard.press("Escape");
    await waitForLine(phone, /GameMotor.PauseGame/);
  });

  phoneTest("on the finish view the back gesture does nothing and the page keeps no entry of its own", async (phone) => {
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.waitForFunction(() => history.state && history.state.tetherblade === "back");
    await phone.page.keyboard.press("w"); // the developer key that wins the level
    await waitForLine(phone, /GameMotor.FinishGame/);
    await goBack(phone); // the entry left from the run: the game does nothing with this back
    await framesGoOn(phone);
    assert.equal(await ownEntry(phone), false, "the page put its entry back with nothing for back to do");
    assert.ok(!phone.lines.some((l) => /GameMotor.(PauseGame|ResumeGame|ExitGame)/.test(l)), "back changed the game");
    assert.match(phone.page.url(), /tetherblade\.html/);
  }, { query: "?dev" });

  phoneTest("in a browser tab the start screen offers fullscreen; a tap goes fullscreen and the button goes", async (phone) => {
    const button = phone.page.locator("#fullscreen");
    await button.waitFor({ state: "visible" });
    assert.equal(await button.getAttribute("aria-label"), "Play fullscreen");
    await button.tap();
    await phone.page.waitForFunction(() => !!document.fullscreenElement);
    await button.waitFor({ state: "hidden" });
    assert.deepEqual(phone.problems, []);
  });

  phoneTest("a run under way shows no fullscreen button", async (phone) => {
    await phone.page.locator("#fullscreen").waitFor({ state: "visible" });
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.locator("#fullscreen").waitFor({ state: "hidden" });
  });

  phoneTest("held sideways the page asks to turn the phone and the run pauses; upright, the game goes on paused", async (phone) => {
    const turn = phone.page.locator("#turn");
    assert.equal(await turn.isVisible(), false);
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await waitForLine(phone, /GameMotor.PauseGame/);
    assert.equal(await turn.isVisible(), true);
    assert.match(await turn.innerText(), /Turn your phone upright/);
    const stopped = await frames(phone);
    await sleep(1000);
    assert.ok((await frames(phone)) - stopped <= 1, "the game went on drawing behind the turn screen");
    await phone.page.setViewportSize({ width: 390, height: 844 });
    await framesGoOn(phone);
    assert.equal(await turn.isVisible(), false);
    assert.equal((await probe(phone, "PauseOverlay")).active, true);
    assert.deepEqual(phone.problems, []);
  });

  test("the system's reduced-motion preference reaches the game", async () => {
    for (const reducedMotion of ["reduce", "no-preference"]) {
      const context = await browser.newContext({ ...phoneProfile, reducedMotion });
      try {
        const phone = await openPhone(browser, page(), { context });
        await waitForLine(phone, gameShown);
        const said = phone.lines.some((l) => /the system asks for reduced motion/.test(l));
        assert.equal(said, reducedMotion === "reduce", reducedMotion);
      } finally {
        await context.close();
      }
    }
  });

  phoneTest("an interrupted touch cancels the aim without a throw or a warning", async (phone) => {
    await phone.touch("touchStart", 195, 600);
    await waitForLine(phone, /^Projectile entered ThrowState$/);
    await phone.touch("touchCancel");
    await sleep(500);
    assert.ok(!phone.lines.includes("Projectile entered ThrowedState"), "a cancelled touch threw");
    assert.deepEqual(phone.problems, []);
  });

  // A player past the first level's coach: its slow moments (time at a fraction while it asks for
  // the release) would hold the runner back during the drag.
  phoneTest("a sideways drag steers the runner", async (phone) => {
    await phone.touch("touchStart", 150, 600);
    await waitForLine(phone, /^Player entered RunState$/);
    const start = (await probe(phone, "Player")).position[0];
    for (let x = 150; x <= 300; x += 10) {
      await phone.touch("touchMove", x, 600);
      await sleep(30);
    }
    await sleep(300);
    const end = (await probe(phone, "Player")).position[0];
    await phone.touch("touchEnd");
    assert.ok(Math.abs(end - start) > 0.1, `the runner stayed at x ${start} -> ${end}`);
  }, { before: () => localStorage.setItem("tetherblade.Stats_TutorialPlayed", "i:1") });

  phoneTest("progress survives a reload", async (phone) => {
    await waitForLine(phone, /Current Level<\/color>: 1$/);
    await phone.page.keyboard.press("w"); // the developer key that wins the level
    await waitForLine(phone, /LevelEventsManager OnLevelCompleted|GameMotor.FinishGame/);
    await sleep(300);
    phone.lines.length = 0;
    await phone.page.reload();
    await waitForLine(phone, /Current Level<\/color>: 2$/);
  }, { query: "?dev" });

  phoneTest("a hidden page pauses, lets the screen sleep and stops drawing; shown again, it shows the pause overlay", async (phone) => {
    await holdAndRelease(phone); // a run in progress
    await waitForLine(phone, /^Player entered RunState$/);
    assert.equal(await phone.page.evaluate(() => Module.tbAwakeWanted), true, "the screen may sleep while playing");
    await setHidden(phone, true);
    await waitForLine(phone, /GameMotor.PauseGame/);
    assert.equal(await phone.page.evaluate(() => Module.tbAwakeWanted), false, "the paused game keeps the screen on");
    const stopped = await frames(phone);
    await sleep(1500);
    assert.ok((await frames(phone)) - stopped <= 1, "the frame loop went on while hidden");
    await setHidden(phone, false);
    await framesGoOn(phone);
    assert.equal((await probe(phone, "PauseOverlay")).active, true);
    assert.deepEqual(phone.problems, []);
  });

  phoneTest("offline, a reload starts the game from the service worker's copy", async (phone) => {
    await phone.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    await phone.context.setOffline(true);
    phone.lines.length = 0;
    await phone.page.reload();
    await waitForLine(phone, gameShown);
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
  });

  // A phone set to a language, with every glyph pack and string table request it makes.
  async function phoneIn(locale) {
    const context = await browser.newContext({ ...phoneProfile, locale });
    const phone = await openPhone(browser, null, { context });
    phone.packs = [];
    phone.tables = [];
    context.on("request", (r) => {
      if (/glyphs-[^/]*\.glyphs$/.test(r.url())) phone.packs.push(path.basename(r.url()));
      if (/strings-[^/]*\.json$/.test(r.url())) phone.tables.push(path.basename(r.url()));
    });
    await phone.page.goto(page());
    return phone;
  }

  // The service worker in charge of the page and holding file.
  async function workerHolds(phone, file) {
    await phone.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    });
    await phone.page.waitForFunction(async (f) => {
      for (const name of await caches.keys())
        if (await (await caches.open(name)).match(f)) return true;
      return false;
    }, file, { timeout: 10000 });
  }

  test("a German phone gets the game in German from its first frame, fetching only its table, and has it offline", async () => {
    const phone = await phoneIn("de-DE");
    try {
      await waitForLine(phone, gameShown);
      assert.equal((await probe(phone, "Tap")).components.Text.text, "TIPPEN, UM DIE KLINGE ZU WERFEN");
      // The table came before the first scene: no label ever showed English.
      assert.ok(!phone.lines.some((l) => /locale:/.test(l)), phone.lines.join("\n"));
      await sleep(500);
      assert.deepEqual(phone.packs, []);
      assert.deepEqual([...new Set(phone.tables)], ["strings-de.json"]); // the page's and the worker's
      assert.deepEqual(phone.problems, []);
      await workerHolds(phone, "strings-de.json");
      await phone.context.setOffline(true);
      phone.lines.length = 0;
      await phone.page.reload();
      await waitForLine(phone, gameShown);
      assert.equal((await probe(phone, "Tap")).components.Text.text, "TIPPEN, UM DIE KLINGE ZU WERFEN");
      assert.deepEqual(phone.problems, []);
    } finally {
      await phone.context.close();
    }
  });

  // English needs no table beyond the first load; a language chosen but never fetched cannot be had
  // offline: the game plays in English and says so.
  test("an English phone fetches no table, and offline a chosen language it never fetched leaves it in English", async () => {
    const phone = await phoneIn("en-US");
    try {
      await waitForLine(phone, gameShown);
      await workerHolds(phone, "tetherblade.data");
      assert.deepEqual(phone.tables, []);
      await phone.context.setOffline(true);
      await phone.page.evaluate(() => localStorage.setItem("tetherblade.Language", "s:fr"));
      phone.lines.length = 0;
      const crashes = [];
      phone.page.on("pageerror", (e) => crashes.push(String(e)));
      await phone.page.reload();
      await waitForLine(phone, gameShown);
      await waitForLine(phone, /locale: the table of fr could not be had \(offline\?\); the game stays in en/);
      assert.equal((await probe(phone, "Tap")).components.Text.text, "TAP TO THROW YOUR BLADE");
      await framesGoOn(phone);
      assert.deepEqual(crashes, []);
    } finally {
      await phone.context.close();
    }
  });

  test("a Japanese phone fetches only the Japanese glyph pack, after the first load, and has it offline", async () => {
    const phone = await phoneIn("ja-JP");
    try {
      await waitForLine(phone, gameShown);
      await waitForLine(phone, /glyphs: pack ja in \(\d+ letters\)/);
      assert.equal((await probe(phone, "Tap")).components.Text.text, "タップで刃を投げる");
      // A screen reader reads the page in the game's language; the canvas names the game.
      assert.equal(await phone.page.evaluate(() => document.documentElement.lang), "ja");
      assert.match(await phone.page.getAttribute("#canvas", "aria-label"), /Tetherblade/);
      assert.ok(phone.packs.length >= 1 && phone.packs.every((p) => p === "glyphs-ja.glyphs"), phone.packs.join(" "));
      assert.deepEqual([...new Set(phone.tables)], ["strings-ja.json"]);
      // Offline, the next visit still has the pack and the table (the service worker kept them).
      await workerHolds(phone, "glyphs-ja.glyphs");
      await workerHolds(phone, "strings-ja.json");
      await phone.context.setOffline(true);
      phone.lines.length = 0;
      await phone.page.reload();
      await waitForLine(phone, /glyphs: pack ja in/);
      assert.deepEqual(phone.problems, []);
    } finally {
      await phone.context.close();
    }
  });

  test("a first visit costs at most 450,000 bytes on the wire, the service worker's copy included", async (t) => {
    const relay = await countingRelay(server.url);
    const phone = await openPhone(browser, relay.url + "tetherblade.html");
    try {
      await waitForLine(phone, gameShown);
      // The worker installed, in charge and holding the whole build; then a moment for stragglers.
      await phone.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
      });
      const held = await phone.page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).length);
      assert.ok(held >= 6, `the worker holds ${held} files`);
      await sleep(500);
      t.diagnostic(`a first visit took ${relay.received()} bytes`);
      assert.ok(relay.received() <= 450000, `a first visit took ${relay.received()} bytes`);
    } finally {
      await phone.context.close();
      relay.stop();
    }
  });

  test("a browser without WebAssembly exceptions is told so and downloads no game", async () => {
    const phone = await openPhone(browser, null, { before: () => { WebAssembly.validate = () => false; } });
    const asked = [];
    phone.page.on("request", (r) => asked.push(new URL(r.url()).pathname));
    try {
      await phone.page.goto(page());
      await phone.page.waitForFunction(() => /cannot run Tetherblade/.test(document.getElementById("status").textContent));
      await sleep(300);
      assert.deepEqual(asked.filter((p) => /\.(js|wasm|data)$/.test(p)), []);
    } finally {
      await phone.context.close();
    }
  });

  // The campaign's later levels are no part of a first visit (the byte count above has none of
  // them): a player near the end of the authored levels asks for them after the first frame, the
  // service worker keeps them, and a reload offline has them again.
  phoneTest("the campaign's later levels come once the player nears them, and offline from the service worker", async (phone) => {
    await phone.page.waitForFunction(() => window.tbCampaignLevels !== undefined, null, { timeout: 30000 });
    assert.equal(await phone.page.evaluate(() => window.tbCampaignLevels), 185);
    assert.equal(await phone.page.evaluate(() => window.tbCampaignWanted), "progress");
    const asked = await phone.page.evaluate(() => {
      const entry = performance.getEntriesByType("resource").find((e) => e.name.endsWith("/campaign-levels.json"));
      return entry && { start: entry.startTime, first: window.tbFirstFrameMs };
    });
    assert.ok(asked && asked.start >= asked.first, `fetched after the first frame: ${JSON.stringify(asked)}`);
    // The worker keeps what it fetched once the answer has reached the page.
    await phone.page.evaluate(async () => {
      for (;;) {
        const names = await caches.keys();
        if (names.length && await (await caches.open(names[0])).match("campaign-levels.json")) return;
        await new Promise((r) => setTimeout(r, 50));
      }
    });
    await phone.context.setOffline(true);
    await phone.page.reload();
    await waitForLine(phone, gameShown);
    await phone.page.waitForFunction(() => window.tbCampaignLevels !== undefined, null, { timeout: 30000 });
    assert.equal(await phone.page.evaluate(() => window.tbCampaignLevels), 185);
  }, {
    before: () => localStorage.setItem("tetherblade.Stats_MaxFinishedLevel", "i:11"),
  });

  // A new player's page that sits idle asks for them too; a failed fetch leaves the game playing.
  phoneTest("an idle page asks for the campaign's later levels, and without them the game plays on", async (phone) => {
    await phone.page.waitForFunction(() => window.tbCampaignLevels !== undefined, null, { timeout: 30000 });
    assert.equal(await phone.page.evaluate(() => window.tbCampaignWanted), "idle");
    assert.equal(await phone.page.evaluate(() => window.tbCampaignLevels), -1);
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
  }, {
    query: "?campaignidle=0",
    before: () => {
      const fetchAll = window.fetch;
      window.fetch = (url, ...rest) =>
        String(url).endsWith("campaign-levels.json") ? Promise.reject(new TypeError("no network")) : fetchAll(url, ...rest);
    },
  });

  // Progress a player had before the page's storage broke; a break that still lets items be read
  // back (a test reads them with the browser's own methods) must leave these as they were.
  const progress = { "tetherblade.diamond": "i:5000", "tetherblade.Stats_MaxFinishedLevel": "i:11" };
  const brokenStorage = [
    ["no storage at all", () => {
      Object.defineProperty(window, "localStorage", { get: () => { throw new DOMException("denied", "SecurityError"); } });
    }, false],
    ["storage full", () => {
      Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
    }, false],
    ["storage whose getItem throws", () => {
      localStorage.setItem("tetherblade.diamond", "i:5000");
      localStorage.setItem("tetherblade.Stats_MaxFinishedLevel", "i:11");
      window.tbGetItem = Storage.prototype.getItem;
      Storage.prototype.getItem = () => { throw new DOMException("denied", "SecurityError"); };
    }, true],
    ["storage whose key() throws", () => {
      localStorage.setItem("tetherblade.diamond", "i:5000");
      localStorage.setItem("tetherblade.Stats_MaxFinishedLevel", "i:11");
      Storage.prototype.key = () => { throw new DOMException("denied", "SecurityError"); };
    }, true],
  ];
  for (const [name, breakStorage, readable] of brokenStorage) {
    phoneTest(`with ${name} the game still plays, keeps what was stored and says so once`, async (phone) => {
      await holdAndRelease(phone);
      await waitForLine(phone, /^Player entered RunState$/);
      await phone.page.keyboard.press("w"); // a win writes progress
      await waitForLine(phone, /GameMotor.FinishGame/);
      await sleep(300);
      const notes = phone.lines.filter((l) => /store: .*(localStorage|memory)/.test(l));
      assert.equal(notes.length, 1, notes.join("\n"));
      assert.deepEqual(phone.problems, []);
      if (readable) {
        const stored = await phone.page.evaluate((keys) => {
          const get = window.tbGetItem || Storage.prototype.getItem;
          return Object.fromEntries(keys.map((k) => [k, get.call(localStorage, k)]));
        }, Object.keys(progress));
        assert.deepEqual(stored, progress);
      }
      // The page says it on the main view, small, until the player closes it.
      assert.equal(await phone.page.isVisible("#storeNotice"), true);
      assert.match(await phone.page.textContent("#storeNotice"), /Progress can't be saved in this browser mode/);
      await phone.page.click("#storeNotice button");
      assert.equal(await phone.page.isVisible("#storeNotice"), false);
    }, { before: breakStorage, query: "?dev" });
  }

  phoneTest("with working storage no notice about saving shows", async (phone) => {
    await holdAndRelease(phone);
    await waitForLine(phone, /^Player entered RunState$/);
    await phone.page.keyboard.press("w");
    await waitForLine(phone, /GameMotor.FinishGame/);
    await sleep(300);
    assert.equal(await phone.page.isVisible("#storeNotice"), false);
    assert.equal(await phone.page.evaluate(() => localStorage.getItem("tetherblade.Stats_MaxFinishedLevel")), "i:1");
  }, { query: "?dev" });

  phoneTest("a lost WebGL context pauses the game; restored, the game draws again", async (phone) => {
    await phone.page.evaluate(() => {
      window.tbLoseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.tbLoseContext.loseContext();
    });
    await waitForLine(phone, /WebGL context lost/);
    await phone.page.evaluate(() => window.tbLoseContext.restoreContext());
    await waitForLine(phone, /WebGL context restored/);
    await framesGoOn(phone);
    assert.ok((await colours(phone.page)) > 20, "the restored screen is blank");
    assert.deepEqual(phone.problems, []);
  });

  test("a new build replaces the offline copy whole once the old one is closed", async () => {
    // A deployment of its own: a copy of the build, then the same copy with a changed page.
    const site = fs.mkdtempSync(path.join(os.tmpdir(), "tetherblade-site-"));
    for (const f of fs.readdirSync(buildDir)) {
      if (/^(tetherblade\.|sw\.js|manifest\.|icon-)/.test(f)) fs.copyFileSync(path.join(buildDir, f), path.join(site, f));
    }
    const deployment = await serve(site);
    const context = await browser.newContext(phoneProfile);
    try {
      const cacheNames = (p) => p.evaluate(() => caches.keys());
      const first = await openPhone(browser, deployment.url + "tetherblade.html", { context });
      await waitForLine(first, gameShown);
      await first.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
      });
      const [oldCache] = await cacheNames(first.page);

      const page = path.join(site, "tetherblade.html");
      fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("</html>", "<!-- build two -->\n</html>"));
      execFileSync("python3", [path.join(root, "web", "package.py"), site]);
      await first.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        while (!registration.waiting) await new Promise((r) => setTimeout(r, 50));
      });
      // The new build waits, its files fetched, while a page of the old one is open.
      assert.ok((await cacheNames(first.page)).includes(oldCache));
      assert.doesNotMatch(await first.page.content(), /build two/);
      await first.page.close();

      const second = await openPhone(browser, deployment.url + "tetherblade.html", { context });
      await waitForLine(second, gameShown);
      await second.page.waitForFunction(async () => (await caches.keys()).length === 1);
      const [newCache] = await cacheNames(second.page);
      assert.notEqual(newCache, oldCache);
      assert.match(await second.page.content(), /build two/);
      assert.deepEqual(second.problems, []);
    } finally {
      await context.close();
      deployment.stop();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });

  phoneTest("a vertical drag moves neither the page nor its zoom", async (phone) => {
    await phone.touch("touchStart", 195, 750);
    for (let y = 750; y >= 150; y -= 50) await phone.touch("touchMove", 195, y);
    await phone.touch("touchEnd");
    await sleep(200);
    const view = await phone.page.evaluate(() => [window.scrollY, document.scrollingElement.scrollTop,
      visualViewport.offsetTop, visualViewport.scale]);
    assert.deepEqual(view, [0, 0, 0, 1]);
  });
});
