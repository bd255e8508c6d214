#!/usr/bin/env python3
"""Draws the balancing curves from `tetherblade balance` results into PNGs.

    python3 tools/plot_balance.py --campaign DIR [--sweep DIR] [--out docs/balance]

win_rate.png  first-try win rate per level and policy over the campaigns (solid) and, with a
              sweep, the win rate from the upgrades each layout assumes (dashed)
attempts.png  median attempts per level and policy over the campaigns, with each policy's limit
economy.png   diamonds a campaign has earned by each level against the price of the next upgrade
              and the cost of the upgrades the level's layout assumes
"""
import argparse
import csv
import json
import os
import statistics
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

POLICIES = ["novice", "casual", "expert"]
COLOURS = {"novice": "#d95f02", "casual": "#1b9e77", "expert": "#7570b3"}
LIMITS = {"novice": 6, "casual": 3, "expert": 2}


def load_summary(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        return json.load(f)


def load_rows(folder):
    with open(os.path.join(folder, "results.csv")) as f:
        return list(csv.DictReader(f))


def by_policy(entries, key):
    series = defaultdict(list)
    for e in sorted(entries, key=lambda e: e["level"]):
        series[e["policy"]].append((e["level"], e[key]))
    return series


def plot_win_rate(campaign, sweep, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for policy, points in by_policy(campaign["campaign"], "first_try_win_rate").items():
        xs, ys = zip(*points)
        ax.plot(xs, [100 * y for y in ys], "o-", color=COLOURS.get(policy), label=f"{policy}, first try")
    if sweep:
        assumed = [e for e in sweep["sweep"] if e["upgrades"] == "assumed"]
        for policy, points in by_policy(assumed, "win_rate").items():
            xs, ys = zip(*points)
            ax.plot(xs, [100 * y for y in ys], "--", color=COLOURS.get(policy), alpha=0.6,
                    label=f"{policy}, assumed upgrades")
    ax.set(xlabel="level", ylabel="win rate (%)", ylim=(-5, 105), title="Win rate per level")
    ax.set_xticks(range(1, 16))
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=2)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "win_rate.png"), dpi=110)


def plot_attempts(campaign, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for policy, points in by_policy(campaign["campaign"], "median_attempts").items():
        xs, ys = zip(*points)
        ax.plot(xs, ys, "o-", color=COLOURS.get(policy), label=policy)
        ax.axhline(LIMITS.get(policy, 0), color=COLOURS.get(policy), lw=0.8, ls=":")
    ax.set(xlabel="level", ylabel="median attempts", title="Attempts per level over a campaign (dotted: limits)")
    ax.set_xticks(range(1, 16))
    ax.set_ylim(bottom=0)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "attempts.png"), dpi=110)


def plot_economy(campaign, rows, out):
    # Per campaign, the diamonds earned before each level and the cheapest price on reaching it.
    earned = defaultdict(lambda: defaultdict(list))
    price = defaultdict(lambda: defaultdict(list))
    campaigns = defaultdict(list)
    for r in rows:
        if r["mode"] == "campaign":
            campaigns[(r["policy"], r["seed"])].append(r)
    for (policy, _), games in campaigns.items():
        total, last_price, seen = 0, 10, set()
        for g in games:
            level = int(g["level"])
            if level not in seen:
                seen.add(level)
                earned[policy][level].append(total)
                price[policy][level].append(last_price)
            total += int(g["diamonds_earned"])
            last_price = int(g["next_price"])
    fig, ax = plt.subplots(figsize=(8, 4.5))
    for policy in POLICIES:
        if policy not in earned:
            continue
        levels = sorted(earned[policy])
        ax.plot(levels, [statistics.median(earned[policy][l]) for l in levels], "o-", color=COLOURS[policy],
                label=f"{policy}: diamonds earned by then")
        ax.plot(levels, [statistics.median(price[policy][l]) for l in levels], "x:", color=COLOURS[policy],
                label=f"{policy}: price of the next upgrade")
    cost = sorted({(e["level"], e["assumed_upgrades_cost"]) for e in campaign["campaign"]})
    if cost:
        xs, ys = zip(*cost)
        ax.step(xs, ys, where="mid", color="black", lw=1.2, label="upgrades the layout assumes")
    ax.set(xlabel="level", ylabel="diamonds", title="Diamond economy over a campaign (medians)")
    ax.set_xticks(range(1, 16))
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "economy.png"), dpi=110)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--campaign", required=True, help="output folder of `tetherblade balance campaign`")
    parser.add_argument("--sweep", help="output folder of `tetherblade balance sweep`")
    parser.add_argument("--out", default="docs/balance", help="where the PNGs go")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    campaign = load_summary(args.campaign)
    sweep = load_summary(args.sweep) if args.sweep else None
    plot_win_rate(campaign, sweep, args.out)
    plot_attempts(campaign, args.out)
    plot_economy(campaign, load_rows(args.campaign), args.out)
    print(f"plot_balance: win_rate.png, attempts.png and economy.png in {args.out}")


if __name__ == "__main__":
    main()
