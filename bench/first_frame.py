#!/usr/bin/env python3
"""The desktop's first frame beside the least SDL2 + OpenGL 3.3 program (tools/first_frame: one
clear, one swap), both under one Xvfb server: each is started several times, alternately, and
timed from its start until it reports its first presented frame ("first frame presented", which
the game logs with --stats). Prints the medians and their ratio, and each program's peak memory
(its largest resident set, from the kernel's account of the finished process) beside the other's;
exits 1 when the game takes more than 1.3 times as long.

With --play SECONDS it then also plays the game scene that long, a few times (the blades thrown
again and again, adaptive quality on, --stats): the peak memory of play beside the minimal
program's, the frame rate of each second and the drawing quality the window settled on.

    python3 bench/first_frame.py [--build build/release] [--runs 21] [--play 20]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT = 1.3


def start_xvfb():
    read, write = os.pipe()
    # -noreset: as a desktop's X server, it stays as it is when a program's connection closes. By
    # default Xvfb resets then, and the next program's first connection waits some 25 ms for it,
    # which would add the same wait to both programs' times.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            server.kill()
            sys.exit("first_frame: Xvfb did not start")
        display += chunk
    os.close(read)
    return server, ":" + display.decode().strip()


def time_first_frame(command, env):
    """Milliseconds from starting command until it prints its first-frame line, and its peak
    resident memory in MB."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    elapsed = None
    for line in process.stdout:
        if "first frame presented" in line and elapsed is None:
            elapsed = (time.perf_counter() - start) * 1000.0
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if elapsed is None or process.returncode != 0:
        sys.exit("first_frame: %s reported no first frame (exit %d)" % (command[0], process.returncode))
    return elapsed, usage.ru_maxrss / 1024.0


# The run starts on the first press and throws whenever the blades are back (about every 4 s).
def play_script(seconds):
    lines = ["20 down 0.5 0.6", "40 up"]
    frame = 300
    while frame < seconds * 60:
        lines += ["%d down 0.5 0.6" % frame, "%d up" % (frame + 20)]
        frame += 240
    return "\n".join(lines) + "\n"


def play(game, env, data, seconds, runs):
    """Plays the game scene for about `seconds` (by its own clock) `runs` times: each run's peak
    memory in MB, frames per second of each whole second, and the quality lines it logged."""
    script = os.path.join(data, "play.script")
    with open(script, "w") as f:
        f.write(play_script(seconds))
    result = []
    for _ in range(runs):
        command = [game, "--scene", "game", "--script", script, "--frames", str(seconds * 60), "--stats",
                   "--data-dir", data]
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        fps, quality = [], []
        for line in process.stdout:
            m = re.search(r"(\d+) fps,", line)
            if m:
                fps.append(int(m.group(1)))
            if "drawing with" in line:
                quality.append("%s (after %d s)" % (line.split("drawing with", 1)[1].strip(), len(fps)))
        _, status, usage = os.wait4(process.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("first_frame: the play run failed (exit %d)" % os.waitstatus_to_exitcode(status))
        result.append((usage.ru_maxrss / 1024.0, fps, quality))
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--play", type=int, default=0, metavar="SECONDS")
    args = parser.parse_args()
    game = os.path.join(args.build, "tetherblade")
    minimal = os.path.join(args.build, "tb_minimal_gl")
    for program in (game, minimal):
        if not os.access(program, os.X_OK):
            sys.exit("first_frame: %s is missing; build the release preset" % program)
    if shutil.which("Xvfb") is None:
        sys.exit("first_frame: needs Xvfb (Debian package xvfb)")

    server, display = start_xvfb()
    data = tempfile.mkdtemp(prefix="tetherblade-first-frame-")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    try:
        times = {"minimal": [], "game": []}
        memory = {"minimal": [], "game": []}
        commands = {"minimal": [minimal], "game": [game, "--frames", "1", "--stats", "--data-dir", data]}
        for _ in range(args.runs):
            for name in ("minimal", "game"):
                ms, mb = time_first_frame(commands[name], env)
                times[name].append(ms)
                memory[name].append(mb)
        played = play(game, env, data, args.play, 3) if args.play > 0 else []
    finally:
        server.terminate()
        shutil.rmtree(data, ignore_errors=True)

    median = {k: statistics.median(v) for k, v in times.items()}
    for name in ("minimal", "game"):
        print("%-8s median %6.1f ms  (%s)" % (name, median[name], " ".join("%.0f" % t for t in sorted(times[name]))))
    ratio = median["game"] / median["minimal"]
    print("first frame: the game takes %.2fx the minimal program's time (limit %.1fx)" % (ratio, LIMIT))
    peak = {k: statistics.median(v) for k, v in memory.items()}
    print("peak memory: the game %.1f MB, the minimal program %.1f MB (%.2fx)"
          % (peak["game"], peak["minimal"], peak["game"] / peak["minimal"]))
    for mb, fps, quality in played:
        print("play %d s: peak memory %.1f MB (%.2fx the minimal program's); fps each second: %s; %s"
              % (args.play, mb, mb / peak["minimal"], " ".join(map(str, fps)),
                 "quality: " + ", then ".join(quality) if quality else "quality never stepped (the ladder's top: 4 samples)"))
    return 0 if ratio <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
