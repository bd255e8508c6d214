#!/usr/bin/python3
"""Runs a balancing batch on a Dask cluster (Debian's python3-distributed).

    tools/balance_cluster.py [--scheduler tcp://HOST:8786] JOBS.jsonl --out DIR
        [--workers N] [--chunk N] [--binary PATH] [--root DIR]

JOBS.jsonl holds one balancing job a line (`tetherblade balance ... --jobs-out FILE` writes them,
and so does `balance tune`). The jobs are cut into chunks of --chunk lines; each chunk is one task,
which a worker runs as `tetherblade balance --run-jobs CHUNK -j 1`. The rows come back joined in job
order into DIR/results.csv, byte for byte what a single `tetherblade balance --run-jobs JOBS.jsonl`
writes there. A worker that dies has its chunks run again on the others (Dask's own rescheduling).
Progress goes to standard error.

Without --scheduler a local cluster of --workers processes (default: this machine's cores) is
started on 127.0.0.1 and stopped at the end. With --scheduler every worker must have the same build
at the same path (--binary, default build/release/tetherblade below --root) and the assets beside it.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run_chunk(binary, root, lines):
    """One task: the chunk's jobs through the program; its CSV rows (header first) as text."""
    with tempfile.TemporaryDirectory(prefix="tetherblade-chunk-") as tmp:
        jobs = os.path.join(tmp, "jobs.jsonl")
        with open(jobs, "w") as f:
            f.write("".join(line + "\n" for line in lines))
        out = os.path.join(tmp, "out")
        done = subprocess.run([binary, "balance", "--run-jobs", jobs, "-j", "1", "--out", out], cwd=root,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{binary} balance --run-jobs exited with {done.returncode}: {done.stderr[-2000:]}")
        with open(os.path.join(out, "results.csv"), newline="") as f:
            return f.read()


class Progress:
    """A line on standard error, redrawn on a terminal, every tenth of the way otherwise."""

    def __init__(self, total):
        self.total = total
        self.start = time.monotonic()
        self.terminal = sys.stderr.isatty()
        self.shown = -1

    def __call__(self, done, note=""):
        seconds = time.monotonic() - self.start
        text = f"{done}/{self.total} chunks  {seconds:.1f} s{note}"
        if self.terminal:
            width = 40
            filled = width * done // max(self.total, 1)
            sys.stderr.write(f"\r[{'#' * filled}{' ' * (width - filled)}] {text}" + ("\n" if done == self.total else ""))
        else:
            step = 10 * done // max(self.total, 1)
            if step == self.shown and done != self.total and not note:
                return
            self.shown = step
            sys.stderr.write(f"balance_cluster: {text}\n")
        sys.stderr.flush()


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[1].strip(),
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("jobs", help="the batch, one JSON job a line")
    p.add_argument("--out", required=True, help="folder for results.csv")
    p.add_argument("--scheduler", help="tcp://HOST:PORT of a running scheduler; none: a local cluster")
    p.add_argument("--workers", type=int, default=os.cpu_count() or 2, help="local cluster's worker processes")
    p.add_argument("--chunk", type=int, default=1, help="jobs a task (default 1)")
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "tetherblade"))
    p.add_argument("--root", default=ROOT, help="the folder holding assets/ on the workers")
    a = p.parse_args(argv)
    if a.chunk < 1 or a.workers < 1:
        p.error("--chunk and --workers need a positive number")
    try:
        with open(a.jobs) as f:
            lines = [line.rstrip("\n") for line in f if line.strip()]
    except OSError as e:
        p.error(f"cannot read {a.jobs}: {e.strerror}")
    binary = os.path.abspath(a.binary)
    if not a.scheduler and not os.access(binary, os.X_OK):
        p.error(f"no program at {binary} (build it, or say --binary)")
    chunks = [lines[i:i + a.chunk] for i in range(0, len(lines), a.chunk)]
    if not chunks:  # nothing to send: the program's own empty results
        os.makedirs(a.out, exist_ok=True)
        with open(os.path.join(a.out, "results.csv"), "w", newline="") as f:
            f.write(run_chunk(binary, os.path.abspath(a.root), []))
        return 0

    from distributed import Client, LocalCluster, as_completed

    cluster = None
    if a.scheduler:
        client = Client(a.scheduler, timeout="30s")
    else:
        cluster = LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                               dashboard_address=None)
        client = Client(cluster)
    try:
        progress = Progress(len(chunks))
        # Keys name the chunk, so that a re-run after a lost worker is the same task.
        futures = [client.submit(run_chunk, binary, os.path.abspath(a.root), chunk, key=f"balance-chunk-{i}",
                                 retries=2, pure=False) for i, chunk in enumerate(chunks)]
        index = {f.key: i for i, f in enumerate(futures)}
        texts = [None] * len(chunks)
        done = 0
        progress(0)
        for future in as_completed(futures):
            texts[index[future.key]] = future.result()
            done += 1
            progress(done)
    finally:
        client.close()
        if cluster:
            cluster.close()

    header = None
    rows = []
    for text in texts:
        first, _, rest = text.partition("\n")
        if header is None:
            header = first
        rows.append(rest)
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, "results.csv"), "w", newline="") as f:
        f.write((header + "\n" if header is not None else "") + "".join(rows))
    print(f"balance_cluster: {len(lines)} jobs in {len(chunks)} chunks; results in {os.path.join(a.out, 'results.csv')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
