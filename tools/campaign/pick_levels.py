#!/usr/bin/python3
"""Keeps, level by level, the closest of several tunes' files to the target curve.

    /usr/bin/python3 tools/campaign/pick_levels.py --levels 16-200 --out DIR \\
        LEVELS_DIR:MEASURED_CSV [LEVELS_DIR:MEASURED_CSV ...] [--curve tools/campaign/curve.csv]

Each source is a folder of level files and the measured.csv of a sweep of those files (a tune's
fresh sweep, or `balance tune --check-only`). The sweeps should share their seeds, so that no
source is favoured by its luck alone. A level keeps the file whose measure scores best by the tune's
own closeness (the farther of expert and casual from its target, plus a quarter of both; a penalty
past the novice's limit of 6 attempts), never the layout of the level before it. Writes the chosen
files into DIR/levels, their rows into DIR/measured.csv (with the source's number) and prints the
counts within the targets.

Choosing by a sweep spends that sweep's seeds: measure the chosen files again on new seeds
(`balance tune --check-only --levels-out DIR/levels --check-first-seed S`) before quoting figures.
"""
import argparse
import csv
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_NOVICE = 6.0


def score(row, target):
    e = abs(float(row["expert"]) - float(target["expert_win"]))
    c = abs(float(row["casual"]) - float(target["casual_win"]))
    s = max(e, c) + 0.25 * (e + c)
    attempts = float(row["novice_attempts"])
    if attempts > MAX_NOVICE:
        s += 1.0 + (attempts - MAX_NOVICE) / MAX_NOVICE
    return s + 0.05 * abs(attempts - float(target["novice_attempts"])) / MAX_NOVICE


def within(row, target):
    return (abs(float(row["expert"]) - float(target["expert_win"])) <= 0.1 + 1e-9
            and abs(float(row["casual"]) - float(target["casual_win"])) <= 0.1 + 1e-9
            and float(row["novice_attempts"]) <= MAX_NOVICE)


def body(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    at = text.find('"levelChunks"')
    return text[at:] if at >= 0 else text


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--levels", required=True, help="A-B")
    p.add_argument("--out", required=True)
    p.add_argument("--curve", default=os.path.join(HERE, "curve.csv"))
    p.add_argument("sources", nargs="+", help="LEVELS_DIR:MEASURED_CSV")
    a = p.parse_args()
    first, last = (int(x) for x in a.levels.split("-"))
    with open(a.curve, newline="") as f:
        curve = {int(r["level"]): r for r in csv.DictReader(f)}
    sources = []
    for s in a.sources:
        folder, measured = s.split(":", 1)
        with open(measured, newline="") as f:
            sources.append((folder, {int(r["level"]): r for r in csv.DictReader(f)}))

    out_levels = os.path.join(a.out, "levels")
    os.makedirs(out_levels, exist_ok=True)
    rows, before = [], None
    counts = [0] * len(sources)
    for level in range(first, last + 1):
        name = f"level{level:03d}.json"
        options = []
        for i, (folder, measured) in enumerate(sources):
            path = os.path.join(folder, name)
            if level in measured and os.path.isfile(path):
                options.append((score(measured[level], curve[level]), i, path, measured[level]))
        if not options:
            raise SystemExit(f"pick_levels: no source has level {level}")
        options.sort(key=lambda o: (o[0], o[1]))
        pick = next((o for o in options if body(o[2]) != before), options[0])
        shutil.copyfile(pick[2], os.path.join(out_levels, name))
        before = body(pick[2])
        counts[pick[1]] += 1
        row = {k: pick[3][k] for k in ("level", "kind", "expert_target", "casual_target", "novice_target",
                                       "expert", "casual", "novice", "novice_attempts")}
        row["within"] = 1 if within(pick[3], curve[level]) else 0
        row["source"] = pick[1]
        rows.append(row)
    with open(os.path.join(a.out, "measured.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()), lineterminator="\n")
        w.writeheader()
        w.writerows(rows)
    ok = [r for r in rows if r["within"]]
    print(f"pick_levels: {len(rows)} levels, {len(ok)} within the targets on their sweeps; "
          f"from each source: {counts}")
    print("pick_levels: off: " + ",".join(str(r["level"]) for r in rows if not r["within"]))


if __name__ == "__main__":
    main()
