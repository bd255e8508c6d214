// What the browser tests share: the build served by web/serve.py, Debian's Chromium driven by
// Playwright with a phone's screen (390 x 844 CSS pixels, 3 device pixels each, touch), real touch
// events sent through the DevTools protocol, the page's console kept per page, and a look at the
// pixels of a screenshot.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import net from "node:net";
import { inflateSync } from "node:zlib";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
export const buildDir = process.env.TB_WEB_BUILD || path.join(root, "build", "web");

// Serves dir (page: the file served for /) on a free loopback port; resolves to { url, stop }.
export function serve(dir = buildDir, page = "tetherblade.html") {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "web", "serve.py"), "--dir", dir, "--port", "0", "--quiet", "--page", page],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    server.on("exit", (code) => reject(new Error("serve.py exited with " + code)));
    server.stdout.on("data", (d) => {
      out += d;
      const m = /on (http:\/\/\S+)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
  });
}

// A loopback relay in front of a server that counts every byte the server sends back (headers and
// bodies of every answer, to the page and to its service worker alike): what a first visit costs on
// the wire. Resolves to { url, received(), stop }.
export function countingRelay(target) {
  const { hostname, port } = new URL(target);
  let received = 0;
  const sockets = new Set();
  const relay = net.createServer((client) => {
    const upstream = net.connect(Number(port), hostname);
    for (const s of [client, upstream]) {
      sockets.add(s);
      s.on("close", () => sockets.delete(s));
      s.on("error", () => { client.destroy(); upstream.destroy(); });
    }
    upstream.on("data", (d) => { received += d.length; });
    client.pipe(upstream);
    upstream.pipe(client);
  });
  return new Promise((resolve) => relay.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${relay.address().port}/`,
    received: () => received,
    stop: () => { for (const s of sockets) s.destroy(); relay.close(); },
  })));
}

// Chromium with a phone's autoplay policy: no sound until the document has had a user activation
// (the policy named user-gesture-required holds back media elements only and lets a Web Audio
// context run at once, so a test of the audio unlock could not fail under it).
export async function launch() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=document-user-activation-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // Chromium's sandbox refuses root
  return chromium.launch({ executablePath: process.env.TB_CHROMIUM || "/usr/bin/chromium", args });
}

export const phoneProfile = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
};

// Counts the animation frames the page asks for, so a test can see the frame loop stop and go, and
// the time spent inside them.
const countFrames = () => {
  window.tbFrames = 0;
  window.tbFrameMs = 0;
  window.tbFrameTimes = []; // each frame's time inside the callback, ms
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    callback(t);
    const spent = performance.now() - start;
    window.tbFrameMs += spent;
    window.tbFrames++;
    if (window.tbFrameTimes.length < 100000) window.tbFrameTimes.push(spent);
  });
};

// A page of the game in a fresh phone context. `before` is a script run in the page before its
// own (to break its storage, say). Returns { context, page, lines, problems, touch }.
export async function openPhone(browser, url, { before, context } = {}) {
  context = context || await browser.newContext(phoneProfile);
  const page = await context.newPage();
  const lines = [], problems = [];
  page.on("console", (m) => {
    lines.push(m.text());
    if (m.type() === "error" || /Ignored attempt to cancel/.test(m.text())) problems.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.addInitScript(countFrames);
  if (before) await page.addInitScript(before);
  const cdp = await context.newCDPSession(page);
  const touch = async (type, x, y) => {
    const touchPoints = type === "touchEnd" || type === "touchCancel" ? [] : [{ x, y, id: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  };
  if (url) await page.goto(url);
  return { context, page, lines, problems, touch };
}

// Waits until a console line matches; returns it.
export async function waitForLine(phone, pattern, timeout = 40000) {
  const start = Date.now();
  for (;;) {
    const hit = phone.lines.find((l) => pattern.test(l));
    if (hit) return hit;
    if (Date.now() - start > timeout) throw new Error("no console line matching " + pattern + " in " + timeout + " ms");
    await new Promise((r) => setTimeout(r, 50));
  }
}

export const gameShown = /ViewPlayController OnShow/;

// The named object as the game holds it ({position, active, components}), through tb_probe.
export async function probe(phone, name) {
  const marker = "probe " + name + " ";
  const before = phone.lines.length;
  await phone.page.evaluate((n) => Module.ccall("tb_probe", null, ["string"], [n]), name);
  const start = Date.now();
  for (;;) {
    const line = phone.lines.slice(before).find((l) => l.includes(marker));
    if (line) return JSON.parse(line.slice(line.indexOf(marker) + marker.length));
    if (Date.now() - start > 5000) throw new Error("no probe answer for " + name);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// How many distinct colours a screenshot of the page has (a blank page has one or two).
export async function colours(page) {
  const png = await page.screenshot();
  const rows = decodePng(png);
  const seen = new Set();
  for (const row of rows) for (let i = 0; i + 2 < row.length; i += 4 * 7) seen.add((row[i] << 16) | (row[i + 1] << 8) | row[i + 2]);
  return seen.size;
}

// RGBA rows of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") { width = body.readUInt32BE(0); height = body.readUInt32BE(4); channels = body[9] === 6 ? 4 : 3; }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, rows = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[i] = (line[i] + predictor) & 255;
    }
    const rgba = new Uint8Array(width * 4);
    for (let x = 0; x < width; x++) for (let k = 0; k < 4; k++) rgba[x * 4 + k] = k < channels ? out[x * channels + k] : 255;
    rows.push(rgba);
    previous = out;
  }
  return rows;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Level 1 started with a short press and won with the developer key ("w", a page opened with
// ?dev), and the win stored in full: the progress item written, no storage notice shown.
export async function winFirstLevel(phone) {
  await phone.touch("touchStart", 195, 600);
  await sleep(300);
  await phone.touch("touchEnd");
  await waitForLine(phone, /^Player entered RunState$/);
  await phone.page.keyboard.press("w"); // a win writes progress
  await waitForLine(phone, /GameMotor.FinishGame/);
  await sleep(300);
  assert.equal(await phone.page.evaluate(() => localStorage.getItem("tetherblade.Stats_MaxFinishedLevel")), "i:1");
  assert.equal(await phone.page.isVisible("#storeNotice"), false);
}
