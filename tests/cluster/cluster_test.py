#!/usr/bin/python3
"""The balancing batch on a real Dask cluster: a scheduler and two workers on 127.0.0.1, one worker
killed while the batch runs; the joined CSV must equal a single-process run byte for byte.

    cluster_test.py --binary PATH [--timeout SECONDS]

Bounded: everything it started is stopped when it ends, and it gives up after --timeout seconds.
"""
import argparse
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TOOL = os.path.join(ROOT, "tools", "balance_cluster.py")
PYTHON = "/usr/bin/python3"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--binary", required=True)
    p.add_argument("--timeout", type=float, default=240.0)
    a = p.parse_args()
    deadline = time.monotonic() + a.timeout
    started = []

    def start(cmd, **kw):
        proc = subprocess.Popen(cmd, cwd=ROOT, start_new_session=True, **kw)
        started.append(proc)
        return proc

    def left():
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError(f"the cluster test took more than {a.timeout} s")
        return remaining

    with tempfile.TemporaryDirectory(prefix="tetherblade-cluster-") as tmp:
        try:
            jobs = os.path.join(tmp, "jobs.jsonl")
            subprocess.run([a.binary, "balance", "sweep", "--levels", "1-3", "--seeds", "2", "--jobs-out", jobs],
                           cwd=ROOT, check=True, stdout=subprocess.DEVNULL, timeout=left())
            single = os.path.join(tmp, "single")
            subprocess.run([a.binary, "balance", "--run-jobs", jobs, "-j", "1", "--out", single], cwd=ROOT,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=left())

            port = free_port()
            address = f"tcp://127.0.0.1:{port}"
            quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
            start([PYTHON, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", str(port),
                   "--no-dashboard", "--no-show"], **quiet)
            workers = [start([PYTHON, "-m", "distributed.cli.dask_worker", address, "--nthreads", "1", "--no-nanny",
                              "--host", "127.0.0.1", "--no-dashboard", "--name", f"worker-{n}"], **quiet)
                       for n in range(2)]
            from distributed import Client
            with Client(address, timeout="30s") as client:
                client.wait_for_workers(2, timeout=left())

            out = os.path.join(tmp, "cluster")
            tool = start([PYTHON, TOOL, "--scheduler", address, "--binary", a.binary, "--chunk", "2", jobs,
                          "--out", out], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            killed_at = None
            # Progress lines come every tenth of the batch: the first worker dies after the first one
            # past zero, while chunks are still out on both.
            for line in tool.stderr:
                if killed_at is None and "/" in line and not line.startswith("balance_cluster: 0/"):
                    workers[0].send_signal(signal.SIGKILL)
                    killed_at = line.strip()
                left()
            tool.wait(timeout=left())
            if tool.returncode != 0:
                print(f"cluster_test: the tool failed with {tool.returncode}", file=sys.stderr)
                return 1
            if killed_at is None or workers[0].wait(timeout=left()) is None:
                print("cluster_test: no worker was killed during the batch", file=sys.stderr)
                return 1
            if killed_at.split()[1].split("/")[0] == killed_at.split()[1].split("/")[1]:
                print(f"cluster_test: the batch was over when the worker died ({killed_at})", file=sys.stderr)
                return 1
            with open(os.path.join(single, "results.csv"), "rb") as f1, \
                    open(os.path.join(out, "results.csv"), "rb") as f2:
                one, joined = f1.read(), f2.read()
            if one != joined:
                print("cluster_test: the joined CSV differs from the single-process run", file=sys.stderr)
                return 1
            rows = one.count(b"\n") - 1
            print(f"cluster_test: worker killed at '{killed_at}'; {rows} rows byte-identical")
            return 0
        finally:
            for proc in reversed(started):
                if proc.poll() is None:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()


if __name__ == "__main__":
    sys.exit(main())
