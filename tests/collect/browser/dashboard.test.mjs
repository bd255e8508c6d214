// The collector's dashboard in Debian's Chromium: a database seeded with a made-up history
// (tb_collect_seed), the collector started on it with the bot's funnel beside, and the page opened
// with its token: every chart drawn with its series, the tables filled, a crash recording
// downloadable from its link, and nothing asked of any other address.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../../..");
const build = process.env.TB_BUILD || path.join(root, "build/debug");
const token = "dashboard-test-token";

let dir, collector, port, browser;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "tb-dashboard-"));
  const db = path.join(dir, "seed.db");
  execFileSync(path.join(build, "tb_collect_seed"), [db]);
  collector = spawn(path.join(build, "tetherblade-collect"), ["--listen", "127.0.0.1:0", "--db", db, "--token", token,
    "--bot-funnel", path.join(here, "bot-funnel.json")], { stdio: ["ignore", "pipe", "inherit"] });
  port = await new Promise((resolve, reject) => {
    let text = "";
    collector.stdout.on("data", (d) => {
      text += d;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    });
    collector.on("exit", (code) => reject(new Error("the collector exited with " + code)));
  });
  browser = await chromium.launch({ executablePath: process.env.TB_CHROMIUM || "/usr/bin/chromium" });
});

after(async () => {
  await browser?.close();
  collector?.kill("SIGTERM");
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// Pixels of a chart's canvas in a series' colour (#2266cc, the first series of every chart).
const inkOf = (name) => {
  const canvas = window.dashboardCharts[name].ctx.canvas;
  const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
  let n = 0;
  for (let i = 0; i < data.length; i += 4)
    if (Math.abs(data[i] - 0x22) < 24 && Math.abs(data[i + 1] - 0x66) < 24 && Math.abs(data[i + 2] - 0xcc) < 24 && data[i + 3] > 128) n++;
  return n;
};

test("the page without its token is refused", async () => {
  const page = await browser.newPage();
  const res = await page.goto(`http://127.0.0.1:${port}/`);
  assert.equal(res.status(), 401);
  await page.close();
});

test("the dashboard draws every chart from the seeded database", async () => {
  const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
  const problems = [];
  const elsewhere = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text()); });
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("request", (r) => { if (!r.url().startsWith(`http://127.0.0.1:${port}/`)) elsewhere.push(r.url()); });
  await page.goto(`http://127.0.0.1:${port}/?token=${token}`);
  await page.waitForFunction(() => document.body.dataset.ready, null, { timeout: 20000 });
  assert.equal(await page.evaluate(() => document.body.dataset.ready), "1", await page.textContent("#totals"));

  await page.screenshot({ path: path.join(build, "dashboard.png"), fullPage: true });
  const charts = await page.evaluate((ink) => {
    const inkOf = new Function("name", "return (" + ink + ")(name)");
    return Object.fromEntries(Object.entries(window.dashboardCharts).map(([name, u]) => [name, {
      series: u.series.map((s) => s.label),
      points: u.data[0].length,
      firstSeries: u.data[1].filter((v) => v !== null && v !== undefined).length,
      ink: inkOf(name),
    }]));
  }, inkOf.toString());
  assert.deepEqual(Object.keys(charts).sort(), ["funnel", "levels", "retention", "sessions"]);
  // The players' funnel on every step (their analytics events and the clients' own funnel
  // events), beside the bot's policy.
  assert.deepEqual(charts.funnel.series, ["step", "players (40)", "bot tapper"]);
  assert.equal(charts.funnel.points, 10);
  assert.equal(charts.funnel.firstSeries, 10);
  assert.equal(await page.locator("#funnel-table td", { hasText: "bot only" }).count(), 0);
  assert.equal(charts.retention.points, 10, "ten install days");
  assert.equal(charts.levels.points, 5, "levels 1 to 5");
  assert.ok(charts.sessions.points >= 10);
  for (const [name, c] of Object.entries(charts)) assert.ok(c.ink > 50, `${name}: its first series is drawn (${c.ink} pixels)`);

  // The tables beside them, and the crash list with its downloads.
  assert.match(await page.textContent("#totals"), /^40 installs · \d+ batches · \d+ events · 2 crashes$/);
  assert.equal(await page.locator("#levels-table tr").count(), 6);
  const links = await page.locator("#crashes-table a").evaluateAll((as) => as.map((a) => a.href));
  assert.equal(links.length, 4);
  const recording = await page.evaluate(async (href) => (await fetch(href)).text(), links.find((l) => /seed-crash-0\?/.test(l)));
  assert.equal(recording, "tetherblade recording\nseed 0\n");

  assert.deepEqual(problems, []);
  assert.deepEqual(elsewhere, []);
  await page.close();
});
