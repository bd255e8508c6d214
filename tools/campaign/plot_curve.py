#!/usr/bin/python3
"""Draws the campaign's target curve against the measured one, levels 1-200, into a PNG.

    /usr/bin/python3 tools/campaign/plot_curve.py [--curve tools/campaign/curve.csv]
        [--measured docs/balance/campaign_measured.csv] [--out docs/balance/campaign_curve.png]

The measured figures are those of `tetherblade balance tune` (measured.csv: the fresh sweep on new
seeds); the file may hold several such runs' rows (levels 1-15 measured with --check-only).
Top: the expert's and the casual's first-try win rates, target (line) and measured (dots), with
the band of 10 points around each target, and the first-timers' mean win rate where the file has
it (no target). Bottom: the novice's median attempts against its target
and the limit of 6.
"""
import argparse
import csv
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def read(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--curve", default=os.path.join(HERE, "curve.csv"))
    p.add_argument("--measured", default=os.path.join(ROOT, "docs", "balance", "campaign_measured.csv"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "balance", "campaign_curve.png"))
    a = p.parse_args()
    curve = read(a.curve)
    measured = {int(r["level"]): r for r in read(a.measured)}

    levels = [int(r["level"]) for r in curve]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(14, 8), sharex=True, gridspec_kw={"height_ratios": [3, 2]})
    for policy, colour in (("expert", "#7570b3"), ("casual", "#1b9e77")):
        target = [float(r[policy + "_win"]) for r in curve]
        top.plot(levels, target, color=colour, lw=1.2, label=f"{policy}: target")
        top.fill_between(levels, [t - 0.1 for t in target], [t + 0.1 for t in target], color=colour, alpha=0.12)
        xs = sorted(measured)
        top.plot(xs, [float(measured[x][policy]) for x in xs], "o", ms=2.5, color=colour,
                 label=f"{policy}: measured (fresh seeds)")
    # The first-timers (six blind touch patterns) have no target: their mean win rate, where measured.
    first_timers = ("tapper", "spammer", "holder", "late", "rhythm", "wild")
    xs = [x for x in sorted(measured) if all(measured[x].get(k) for k in first_timers)]
    if xs:
        top.plot(xs, [sum(float(measured[x][k]) for k in first_timers) / len(first_timers) for x in xs], "x",
                 ms=2.5, color="#888888", label="first-timers: mean of six (no target)")
    top.set_ylabel("first-try win rate")
    top.set_ylim(-0.02, 1.05)
    top.axvspan(0.5, 15.5, color="#999999", alpha=0.1)
    top.text(8, 0.02, "authored", ha="center", fontsize=8, color="#555555")
    top.legend(loc="lower left", fontsize=8, ncol=2)
    top.set_title("Campaign: target curve against the bot's measured figures")

    bottom.plot(levels, [float(r["novice_attempts"]) for r in curve], color="#d95f02", lw=1.2,
                label="novice: target median attempts")
    xs = sorted(measured)
    bottom.plot(xs, [min(float(measured[x]["novice_attempts"]), 21) for x in xs], "o", ms=2.5, color="#d95f02",
                label="novice: measured median attempts")
    bottom.axhline(6, color="#444444", lw=0.8, ls="--", label="limit 6")
    bottom.axvspan(0.5, 15.5, color="#999999", alpha=0.1)
    bottom.set_ylabel("median attempts")
    bottom.set_xlabel("level")
    bottom.set_xlim(0, 201)
    bottom.legend(loc="upper left", fontsize=8, ncol=3)
    fig.tight_layout()
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    fig.savefig(a.out, dpi=90)
    print(f"plot_curve: {a.out}")


if __name__ == "__main__":
    main()
