#!/usr/bin/env bash
# Renders the README's screenshots under a virtual X server with Mesa's software renderer:
#   tools/screenshots.sh [BUILD_DIR]   (default build/release; needs a desktop build)
# Each picture is a fixed seed, a fixed frame time and a short script, so it is repeatable.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release}/tetherblade
picture=${1:-build/release}/test_picture
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

shot() { # NAME FRAMES SCRIPT [ARGS...]
    local name=$1 frames=$2 script=$3
    shift 3
    printf '%b' "$script" >"$tmp/$name.script"
    xvfb-run -a -s "-screen 0 540x960x24" env LIBGL_ALWAYS_SOFTWARE=1 \
        "$bin" --screenshot "$out/$name.png" --frames "$frames" --script "$tmp/$name.script" --seed 3 "$@" >/dev/null 2>&1
    echo "wrote $out/$name.png"
}

fresh() { rm -rf "$tmp/data"; mkdir -p "$tmp/data"; }

fresh
shot launch 40 "1 store\n" --scene game --data-dir "$tmp/data"

fresh
"$bin" store set Stats_MaxFinishedLevel int 3 --data-dir "$tmp/data" >/dev/null
shot throw 150 "20 down 0.5 0.75\n21 up\n30 down 0.5 0.75\n110 up\n" --scene game --data-dir "$tmp/data"

fresh
shot win 150 "20 down 0.5 0.75\n21 up\n40 key w\n" --scene game --data-dir "$tmp/data" --dev

fresh
"$bin" store set Stats_MaxFinishedLevel int 2 --data-dir "$tmp/data" >/dev/null
"$bin" store set diamond int 120 --data-dir "$tmp/data" >/dev/null
shot upgrades 40 "1 store\n" --scene game --data-dir "$tmp/data"

# The renderer on its own, without the game's content (tools/test_picture).
xvfb-run -a -s "-screen 0 540x960x24" env LIBGL_ALWAYS_SOFTWARE=1 \
    "$picture" "$out/renderer-test-picture.png" --time 0.5 >/dev/null 2>&1
echo "wrote $out/renderer-test-picture.png"
