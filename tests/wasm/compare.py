#!/usr/bin/env python3
"""The same games through the native headless runner and the WebAssembly one (run by node), their
traces compared byte for byte: the bot plays a campaign of levels 1..15 from a fresh install
(`tetherblade balance campaign ... --touches DIR`), and its touches alone are played again by both
runners with the same seed. Exit 1, naming the first line that differs, when the traces differ.

    compare.py --native build/debug/tetherblade_headless --node build/web/tetherblade_node.js
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, **kwargs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--native", required=True, help="the native headless program")
    parser.add_argument("--node", required=True, help="tetherblade_node.js of the web build")
    parser.add_argument("--levels", default="1-15")
    parser.add_argument("--policy", default="expert")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="keep the scripts and traces in this directory")
    args = parser.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix="tb-wasm-compare-")
    os.makedirs(work, exist_ok=True)
    try:
        touches = os.path.join(work, "touches")
        made = run([args.native, "balance", "campaign", "--levels", args.levels, "--seeds", "1", "--first-seed",
                    str(args.seed), "--policy", args.policy, "--touches", touches, "--out",
                    os.path.join(work, "campaign")])
        if made.returncode != 0:
            print(f"compare: the bot's campaign failed:\n{made.stderr}", file=sys.stderr)
            return 1
        scripts = sorted(os.listdir(touches))
        if not scripts:
            print("compare: the campaign wrote no touches", file=sys.stderr)
            return 1
        for name in scripts:
            with open(os.path.join(touches, name)) as f:
                lines = [l for l in f if not l.rstrip().endswith(" quit")]
            frames = [int(l.split()[0]) for l in lines if l.strip() and not l.startswith("#")]
            last = max(frames) + 600  # ten seconds past the last touch: the last game's end
            script = os.path.join(work, name + ".script")
            with open(script, "w") as f:
                f.writelines(lines)
            common = ["--headless", "--scene", "game", "--seed", str(args.seed), "--script", script, "--frames",
                      str(last)]
            native_trace = os.path.join(work, name + ".native.jsonl")
            wasm_trace = os.path.join(work, name + ".wasm.jsonl")
            data = os.path.join(work, "data-" + name)
            started = time.monotonic()
            native = run([args.native] + common + ["--trace", native_trace, "--data-dir", data])
            native_seconds = time.monotonic() - started
            started = time.monotonic()
            wasm = run(["node", args.node] + common + ["--trace", wasm_trace], cwd=os.getcwd())
            wasm_seconds = time.monotonic() - started
            if native.returncode != 0 or wasm.returncode != 0:
                print(f"compare: {name}: native exit {native.returncode}, wasm exit {wasm.returncode}\n"
                      f"{native.stderr}{wasm.stderr}", file=sys.stderr)
                return 1
            with open(native_trace, "rb") as f:
                a = f.read().splitlines()
            with open(wasm_trace, "rb") as f:
                b = f.read().splitlines()
            completed = sorted({int(m) for m in re.findall(rb'"args":\["complete","(\d+)"\]', b"\n".join(a))})
            if a != b:
                for i, (x, y) in enumerate(zip(a, b)):
                    if x != y:
                        print(f"compare: {name}: line {i + 1} differs\n  native: {x.decode()}\n  wasm:   {y.decode()}",
                              file=sys.stderr)
                        return 1
                print(f"compare: {name}: native has {len(a)} lines, wasm {len(b)}", file=sys.stderr)
                return 1
            print(f"compare: {name}: {last} frames, {len(a)} trace lines identical natively and in WebAssembly "
                  f"({len(completed)} levels completed; native {native_seconds:.1f} s, node {wasm_seconds:.1f} s)")
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
