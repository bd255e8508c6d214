#!/usr/bin/env python3
"""Draws the first-time funnel from `tetherblade balance funnel` results into a PNG.

    python3 tools/plot_funnel.py --funnel DIR [--before DIR] [--out docs/balance]

funnel.png  left: the share of each policy's players reaching each step of the funnel (solid;
            dashed: the --before results, e.g. the same batch on an older build); right: each
            policy's first-try win rate on each level, with the targets (90 % on level 1, 80 % on
            levels 2 and 3)
"""
import argparse
import json
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {
    "tapper": "#1b9e77",
    "spammer": "#d95f02",
    "holder": "#7570b3",
    "late": "#e7298a",
    "rhythm": "#66a61e",
    "wild": "#e6ab02",
    "novice": "#a6761d",
    "casual": "#666666",
    "expert": "#1f78b4",
}


def load(folder):
    with open(os.path.join(folder, "funnel.json")) as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--funnel", required=True, help="folder with funnel.json")
    parser.add_argument("--before", help="folder with an earlier funnel.json to draw dashed")
    parser.add_argument("--out", default="docs/balance")
    args = parser.parse_args()

    after = load(args.funnel)
    before = load(args.before) if args.before else None
    fig, (steps_ax, levels_ax) = plt.subplots(1, 2, figsize=(12, 4.8), gridspec_kw={"width_ratios": [3, 2]})

    names = [s["step"] for s in after["policies"][0]["steps"]] if after["policies"] else []
    for summary, style, tag in ((before, "--", " (before)"), (after, "-", "")):
        if not summary:
            continue
        for p in summary["policies"]:
            colour = COLOURS.get(p["policy"], "black")
            shares = [100 * s["share"] for s in p["steps"]]
            steps_ax.plot(range(len(shares)), shares, style, color=colour, marker="o", markersize=3,
                          label=p["policy"] + tag, alpha=0.45 if tag else 1.0)
            levels = p["levels"]
            levels_ax.plot([l["level"] for l in levels], [100 * l["first_try_win_rate"] for l in levels], style,
                           color=colour, marker="o", markersize=3, alpha=0.45 if tag else 1.0)
    steps_ax.set_xticks(range(len(names)))
    steps_ax.set_xticklabels([n.replace("_", " ") for n in names], rotation=35, ha="right", fontsize=8)
    steps_ax.set_ylabel("players reaching the step (%)")
    steps_ax.set_ylim(0, 105)
    steps_ax.set_title("First-time funnel from a fresh install")
    steps_ax.grid(alpha=0.3)
    steps_ax.legend(fontsize=7, ncol=2, loc="lower left")

    last = max((l["level"] for p in after["policies"] for l in p["levels"]), default=1)
    levels_ax.set_xticks(range(1, last + 1))
    levels_ax.axhline(90, color="grey", linewidth=0.8, linestyle=":")
    levels_ax.axhline(80, color="grey", linewidth=0.8, linestyle=":")
    levels_ax.set_xlabel("level")
    levels_ax.set_ylabel("first-try win rate (%)")
    levels_ax.set_ylim(0, 105)
    levels_ax.set_title("First try per level")
    levels_ax.grid(alpha=0.3)

    fig.tight_layout()
    os.makedirs(args.out, exist_ok=True)
    fig.savefig(os.path.join(args.out, "funnel.png"), dpi=110)
    print("wrote", os.path.join(args.out, "funnel.png"))


if __name__ == "__main__":
    main()
