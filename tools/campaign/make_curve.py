#!/usr/bin/python3
"""Writes the campaign's target curve (curve.csv beside this script) for levels 1-200.

Per level: its kind (a harder level every fifth, a relief level after it), the expert's and the
casual's first-try win rates and the novice's median attempts it is tuned to, and the upgrade
levels a player is assumed to own there, from a model of the campaign's earnings: every level pays
its diamonds (a dozen at first, a few more as levels grow) times the income level, and the player
buys the cheapest upgrade it can afford after each level (range up to level 4, as the bot does).
The prices are the game's (5 x level^1.67 + 5 for damage and range, 5 x level^2 + 5 for income).
"""
import csv
import os
import sys

LEVELS = 200


def power_price(level):
    return int(5.0 * level ** 1.67 + 5.0)


def income_price(level):
    return int(5.0 * level * level + 5.0)


def kind(level):
    if level <= 15:
        return "authored"
    if level % 5 == 0:
        return "hard"
    if level % 5 == 1:
        return "relief"
    return "normal"


def targets(level):
    """(expert win, casual win, novice median attempts): a slow rise with the saw-tooth on top."""
    rise = min(max((level - 1) / (LEVELS - 1), 0.0), 1.0)
    k = kind(level)
    if k == "hard":
        return 0.85 - 0.10 * rise, 0.70 - 0.15 * rise, 3.0 + 1.0 * rise
    if k == "relief":
        return 0.99, 0.93 - 0.05 * rise, 1.0
    return 0.95 - 0.10 * rise, 0.85 - 0.15 * rise, 2.0 + 1.0 * rise


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "curve.csv")
    damage, rng, income, bank = 1, 1, 1, 0
    rows = []
    for level in range(1, LEVELS + 1):
        e, c, n = targets(level)
        rows.append([level, kind(level), f"{e:.3f}", f"{c:.3f}", f"{n:.1f}", damage, rng, income])
        # What winning this level pays, then the purchases before the next one.
        bank += (12 + level // 6) * income + 3
        while True:
            offers = [("damage", power_price(damage)), ("income", income_price(income))]
            if rng < 4:
                offers.append(("range", power_price(rng)))
            name, price = min(offers, key=lambda o: o[1])
            if price > bank:
                break
            bank -= price
            if name == "damage":
                damage += 1
            elif name == "income":
                income += 1
            else:
                rng += 1
    with open(out, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["level", "kind", "expert_win", "casual_win", "novice_attempts", "damage", "range", "income"])
        w.writerows(rows)


if __name__ == "__main__":
    main()
