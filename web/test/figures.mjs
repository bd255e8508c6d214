// Figures of the web build in headless Chromium with its software GPU, on the phone profile, side
// by side in one run with the baseline page (build/web/baseline: the least WebGL2 page with the
// same compiler, flags, canvas and about as many draw calls and triangles):
// - the first visit's bytes on the wire (every answer the server sent, the service worker's too);
// - the first frame after navigation and the longest task of the start (median of the runs);
// - the frame interval while a level is played by a scripted finger (hold, steer, release, again);
// - the game's code per frame (the page's animation frame callback) at 1x, 4x and 6x CPU
//   throttling, p50 / p95 / p99.
//     node web/test/figures.mjs [--seconds N] [--runs N] [BUILD_DIR ...]   (default build/web)
import path from "node:path";
import { buildDir, countingRelay, gameShown, launch, openPhone, serve, sleep, waitForLine } from "./phone.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(args[at + 1]);
  args.splice(at, 2);
  return value;
};
const seconds = option("--seconds", 10);
const runs = option("--runs", 3);
const builds = args.length ? args : [buildDir];
const baseline = process.env.TB_BASELINE || path.join(buildDir, "baseline");

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
// Where a long run is, on stderr (the figures go to stdout).
const progress = (text) => process.stderr.write(`figures: ${text}\n`);
const longTasks = () => {
  window.tbLongTasks = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) window.tbLongTasks.push(e.duration); })
    .observe({ type: "longtask", buffered: true });
};

// One first visit: bytes on the wire once the page is drawing and its worker (if any) holds the
// build, the first frame, and the longest task until then.
async function firstVisit(browser, server, file, ready) {
  const relay = await countingRelay(server.url);
  const phone = await openPhone(browser, null, { before: longTasks });
  try {
    await phone.page.goto(relay.url + file);
    await ready(phone);
    const hasWorker = await phone.page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      if (!r) return false;
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((t) => setTimeout(t, 50));
      return true;
    });
    await sleep(hasWorker ? 500 : 200);
    const [first, longest] = await phone.page.evaluate(() => [window.tbFirstFrameMs, Math.max(0, ...window.tbLongTasks)]);
    return { bytes: relay.received(), first, longest };
  } finally {
    await phone.context.close();
    relay.stop();
  }
}

// Frames under a scripted finger: interval and the per-frame code at each CPU throttling rate.
async function play(browser, server, file, ready) {
  const phone = await openPhone(browser, null);
  const cdp = await phone.context.newCDPSession(phone.page);
  const out = {};
  try {
    await phone.page.goto(server.url + file);
    await ready(phone);
    for (const rate of [1, 4, 6]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await sleep(500);
      const begin = await phone.page.evaluate(() => [window.tbFrames, performance.now(), window.tbFrameTimes.length]);
      const end = Date.now() + seconds * 1000;
      for (let x = 150, step = 12; Date.now() < end; ) {
        await phone.touch("touchStart", x, 600);
        for (let i = 0; i < 10; i++, x += step) {
          if (x > 260 || x < 130) step = -step;
          await phone.touch("touchMove", x, 600);
          await sleep(60);
        }
        await phone.touch("touchEnd");
        await sleep(300);
      }
      const [frames, now, times] = await phone.page.evaluate((from) =>
        [window.tbFrames, performance.now(), window.tbFrameTimes.slice(from)], begin[2]);
      out[rate] = { interval: (now - begin[1]) / (frames - begin[0]), p50: percentile(times, 0.5),
                    p95: percentile(times, 0.95), p99: percentile(times, 0.99) };
    }
    return out;
  } finally {
    await phone.context.close();
  }
}

const pages = [
  ...builds.map((dir) => ({ name: dir, dir, file: "tetherblade.html?seed=1", ready: (p) => waitForLine(p, gameShown) })),
  { name: "baseline", dir: baseline, file: "baseline.html", ready: (p) => waitForLine(p, /baseline: first frame/) },
];
const browser = await launch();
const servers = await Promise.all(pages.map((p) => serve(p.dir, p.file.split("?")[0])));
try {
  const visits = pages.map(() => []);
  for (let run = 0; run < runs; run++) // alternating, so that the machine's load falls on all alike
    for (let i = 0; i < pages.length; i++) {
      progress(`first visit ${run + 1}/${runs} of ${pages[i].name}`);
      visits[i].push(await firstVisit(browser, servers[i], pages[i].file, pages[i].ready));
    }
  const played = [];
  for (let i = 0; i < pages.length; i++) {
    progress(`playing ${pages[i].name} at 1x, 4x and 6x CPU`);
    played.push(await play(browser, servers[i], pages[i].file, pages[i].ready));
  }
  for (let i = 0; i < pages.length; i++) {
    const v = visits[i], p = played[i];
    console.log(`${pages[i].name}:`);
    console.log(`  first visit on the wire: ${median(v.map((x) => x.bytes))} bytes`);
    console.log(`  first frame: ${median(v.map((x) => x.first)).toFixed(0)} ms after navigation ` +
      `(runs ${v.map((x) => x.first.toFixed(0)).join(", ")}); longest start task ${median(v.map((x) => x.longest)).toFixed(0)} ms`);
    for (const rate of [1, 4, 6])
      console.log(`  ${rate}x CPU: a frame every ${p[rate].interval.toFixed(1)} ms; code per frame ` +
        `p50 ${p[rate].p50.toFixed(2)} / p95 ${p[rate].p95.toFixed(2)} / p99 ${p[rate].p99.toFixed(2)} ms`);
  }
  const game = played[0][1].interval, base = played[pages.length - 1][1].interval;
  console.log(`frame interval, ${pages[0].name} against the baseline: ${(game / base).toFixed(2)}x`);
} finally {
  await browser.close();
  for (const s of servers) s.stop();
}
