// Lighthouse's audit of the web build on its mobile preset (a phone's screen, touch, a slowed CPU
// and network), in Debian's Chromium: serves the build with web/serve.py on loopback, runs the
// pinned lighthouse package's command line against the page and prints the four category scores.
//
//   node web/lighthouse/run.mjs [--build DIR] [--out FILE.json] [--min-accessibility S] [--min-seo S]
//
// The full report is written to --out (default build/lighthouse/report.json). A --min-* figure
// makes the run fail (exit 1) when that category scores below it.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");

function parseArgs(argv) {
  const options = { build: path.join(root, "build", "web"), out: path.join(root, "build", "lighthouse", "report.json"),
                    minimum: {} };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i], value = argv[i + 1];
    if (value === undefined) throw new Error(flag + " needs a value");
    if (flag === "--build") options.build = path.resolve(value);
    else if (flag === "--out") options.out = path.resolve(value);
    else if (flag.startsWith("--min-")) {
      const score = Number(value);
      if (!(score >= 0 && score <= 1)) throw new Error(flag + " takes a score from 0 to 1, got " + value);
      options.minimum[flag.slice("--min-".length)] = score;
    } else throw new Error("unknown option " + flag);
    i++;
  }
  return options;
}

// Serves dir on a free loopback port; resolves to { url, stop }.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "web", "serve.py"), "--dir", dir, "--port", "0", "--quiet"],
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

function chromiumPath() {
  if (process.env.TB_CHROMIUM) return process.env.TB_CHROMIUM;
  const found = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
  return found || "/usr/bin/chromium";
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(path.join(options.build, "tetherblade.html")))
    throw new Error("no web build in " + options.build + " (./dev web makes it)");
  fs.mkdirSync(path.dirname(options.out), { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tetherblade-lighthouse-"));
  // Chromium on a closed network: no background connections, no first-run work; its sandbox
  // refuses root, so it is turned off only there.
  const flags = ["--headless=new", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--user-data-dir=" + profile];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const server = await serve(options.build);
  let status;
  try {
    const cli = path.join(here, "node_modules", "lighthouse", "cli", "index.js");
    const run = spawnSync(process.execPath, [cli, server.url + "tetherblade.html", "--quiet", "--output=json",
      "--output-path=" + options.out, "--chrome-flags=" + flags.join(" "),
      "--only-categories=performance,accessibility,best-practices,seo"],
      { stdio: ["ignore", "inherit", "inherit"], env: { ...process.env, CHROME_PATH: chromiumPath() } });
    status = run.status;
  } finally {
    server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (status !== 0) throw new Error("lighthouse exited with " + status);

  const report = JSON.parse(fs.readFileSync(options.out, "utf8"));
  let failed = false;
  for (const [id, category] of Object.entries(report.categories)) {
    const score = category.score;
    const minimum = options.minimum[id];
    const low = minimum !== undefined && !(score >= minimum);
    failed ||= low;
    console.log(`${category.title.padEnd(16)} ${score === null ? "n/a" : score.toFixed(2)}` +
      (low ? `  below ${minimum}` : ""));
    if (low) {
      for (const ref of category.auditRefs) {
        const audit = report.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  ${audit.id}: ${audit.title}`);
      }
    }
  }
  console.log("report: " + path.relative(process.cwd(), options.out));
  if (failed) process.exit(1);
}

main().catch((e) => {
  console.error("lighthouse: " + e.message);
  process.exit(2);
});
