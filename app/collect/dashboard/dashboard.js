// The dashboard: reads the collector's summary with the page's token and draws it with uPlot.
"use strict";
(function () {
  const token = new URLSearchParams(location.search).get("token") || "";
  const colours = ["#2266cc", "#d9480f", "#2b8a3e", "#862e9c", "#e67700", "#0b7285", "#5c940d"];
  const width = () => Math.min(900, document.querySelector("main").clientWidth || 900);
  const charts = {};
  window.dashboardCharts = charts;

  const percent = (v) => (v === null || v === undefined ? "—" : (100 * v).toFixed(1) + " %");
  const seconds = (v) => (v === null || v === undefined || v < 0 ? "—" : v.toFixed(1) + " s");
  const dayStart = (text) => Date.parse(text + "T00:00:00Z") / 1000;

  function table(id, head, rows) {
    const t = document.getElementById(id);
    t.replaceChildren();
    const tr = t.insertRow();
    for (const h of head) {
      const th = document.createElement("th");
      th.textContent = h;
      tr.appendChild(th);
    }
    for (const row of rows) {
      const r = t.insertRow();
      for (const cell of row) {
        const td = r.insertCell();
        if (cell instanceof Node) td.appendChild(cell);
        else td.textContent = cell;
      }
    }
  }

  function series(label, i, extra) {
    return Object.assign({ label, stroke: colours[i % colours.length], width: 2, points: { show: true, size: 7 } }, extra);
  }

  function chart(name, opts, data) {
    const el = document.getElementById(name + "-chart");
    el.replaceChildren();
    charts[name] = new uPlot(Object.assign({ width: width(), height: 260 }, opts), data, el);
  }

  function funnel(f) {
    const players = f.players;
    const names = players.steps.map((s) => s.step);
    const xs = names.map((_, i) => i);
    const data = [xs, players.steps.map((s) => (s.observed ? s.share : null))];
    const list = [{ label: "step", value: (u, v) => names[v] ?? "" }, series("players (" + players.installs + ")", 0, { spanGaps: true })];
    const bot = (f.bot && f.bot.policies) || [];
    bot.forEach((p, i) => {
      const byStep = Object.fromEntries(p.steps.map((s) => [s.step, s]));
      data.push(names.map((n) => (byStep[n] ? byStep[n].share : null)));
      list.push(series("bot " + p.policy, i + 1, { dash: [6, 4] }));
    });
    chart("funnel", {
      padding: [10, 70, 0, 0],
      scales: { x: { time: false }, y: { range: [0, 1] } },
      axes: [{ values: (u, vals) => vals.map((v) => names[v] ?? ""), rotate: -30, size: 70 },
             { values: (u, vals) => vals.map((v) => Math.round(v * 100) + "%") }],
      series: list,
    }, data);
    table("funnel-table", ["step", "players", "median", ...bot.map((p) => "bot " + p.policy)],
      players.steps.map((s) => [
        s.step,
        s.observed ? percent(s.share) + " (" + s.reached + ")" : "bot only",
        s.observed ? seconds(s.median_seconds) : "",
        ...bot.map((p) => {
          const b = p.steps.find((x) => x.step === s.step);
          return b ? percent(b.share) + " · " + seconds(b.median_seconds) : "—";
        }),
      ]));
  }

  function retention(rows) {
    chart("retention", {
      scales: { y: { range: [0, 1] } },
      axes: [{}, { values: (u, vals) => vals.map((v) => Math.round(v * 100) + "%") }],
      series: [{ label: "install day" }, series("day 1", 0), series("day 7", 1)],
    }, [rows.map((r) => dayStart(r.day)), rows.map((r) => r.day1), rows.map((r) => r.day7)]);
    table("retention-table", ["install day", "installs", "day 1", "day 7"],
      rows.map((r) => [r.day, r.installs, percent(r.day1), percent(r.day7)]));
  }

  function levels(rows) {
    chart("levels", {
      scales: { x: { time: false }, rate: { range: [0, 1] }, n: {} },
      axes: [{ label: "level", incrs: [1, 2, 5, 10, 20, 50, 100] },
             { scale: "rate", values: (u, vals) => vals.map((v) => Math.round(v * 100) + "%") },
             { scale: "n", side: 1, grid: { show: false } }],
      series: [{ label: "level" }, series("win rate", 0, { scale: "rate" }), series("attempts", 1, { scale: "n" })],
    }, [rows.map((r) => r.level), rows.map((r) => r.win_rate), rows.map((r) => r.attempts)]);
    table("levels-table", ["level", "attempts", "wins", "losses", "win rate"],
      rows.map((r) => [r.level, r.attempts, r.wins, r.fails, percent(r.win_rate)]));
  }

  function sessions(rows) {
    chart("sessions", {
      series: [{ label: "day" }, series("sessions", 0), series("installs active", 1)],
    }, [rows.map((r) => dayStart(r.day)), rows.map((r) => r.sessions), rows.map((r) => r.installs)]);
  }

  function crashes(rows) {
    const link = (href, text) => {
      const a = document.createElement("a");
      a.href = href;
      a.textContent = text;
      return a;
    };
    const q = "?token=" + encodeURIComponent(token);
    table("crashes-table", ["received (UTC)", "install", "build", "platform", "size", "recording", "log"],
      rows.map((c) => [
        new Date(c.received_ms).toISOString().replace("T", " ").slice(0, 19),
        c.install, c.build, c.platform, c.bytes + " B",
        link("/api/crash/" + encodeURIComponent(c.id) + q, "crash-" + c.id + ".replay"),
        link("/api/crash/" + encodeURIComponent(c.id) + "/log" + q, "log tail"),
      ]));
  }

  async function load() {
    const totals = document.getElementById("totals");
    try {
      const res = await fetch("/api/summary", { headers: { Authorization: "Bearer " + token } });
      if (!res.ok) throw new Error("the collector answered " + res.status);
      const s = await res.json();
      totals.textContent = s.totals.installs + " installs · " + s.totals.batches + " batches · " +
        s.totals.events + " events · " + s.crashes.length + " crashes";
      funnel(s.funnel);
      retention(s.retention);
      levels(s.levels);
      sessions(s.sessions);
      crashes(s.crashes);
      document.body.dataset.ready = "1";
    } catch (e) {
      totals.textContent = "Cannot load the figures: " + e.message;
      totals.className = "error";
      document.body.dataset.ready = "error";
    }
  }

  load();
})();
