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

shot() { # NAME FRAMES SCRIPT [ARGS...]; SEED=N and SIZE=WxH (window pixels) may be set per picture
    local name=$1 frames=$2 script=$3 size=${SIZE:-540x960}
    shift 3
    printf '%b' "$script" >"$tmp/$name.script"
    xvfb-run -a -s "-screen 0 ${size}x24" env LIBGL_ALWAYS_SOFTWARE=1 \
        "$bin" --screenshot "$out/$name.png" --size "$size" --frames "$frames" --script "$tmp/$name.script" \
        --seed "${SEED:-3}" "$@" >/dev/null 2>&1
    echo "wrote $out/$name.png"
}

fresh() { rm -rf "$tmp/data"; mkdir -p "$tmp/data"; }

fresh
shot launch 40 "1 store\n" --scene game --data-dir "$tmp/data"

# An aim with a pair of gates ahead on level 4, once in each theme (the seed draws it).
for theme in desert:0 dusk:1 meadow:2 glacier:3; do
    fresh
    "$bin" store set Stats_MaxFinishedLevel int 3 --data-dir "$tmp/data" >/dev/null
    SEED=${theme#*:} shot "theme-${theme%:*}" 95 "20 down 0.5 0.75\n" --scene game --data-dir "$tmp/data"
done

# A kill on level 1: the first throw's cut with its damage number and the burst.
fresh
SEED=7 shot hit 60 "20 down 0.5 0.6\n40 up\n" --scene game --data-dir "$tmp/data"

# The HUD on a 360 x 640 phone (at two device pixels per CSS pixel) during a run.
fresh
"$bin" store set Stats_MaxFinishedLevel int 1 --data-dir "$tmp/data" >/dev/null
"$bin" store set diamond int 12345 --data-dir "$tmp/data" >/dev/null
SIZE=720x1280 shot phone-360 200 "20 down 0.5 0.75\n21 up\n" --scene game --data-dir "$tmp/data"

# The first level's coach: the finger has held the aim at full power with the first enemy in reach,
# time slows and it says RELEASE; and the lose panel's line on what stopped the runner (a player the
# coach no longer helps, who never lets go).
fresh
SEED=7 shot coach 90 "20 down 0.5 0.6\n" --scene game --data-dir "$tmp/data"
fresh
"$bin" store set Stats_TutorialPlayed int 1 --data-dir "$tmp/data" >/dev/null
SEED=7 shot lose 210 "20 down 0.5 0.6\n" --scene game --data-dir "$tmp/data"

# Three languages: the main view (after the run's exit button) and an aim with the gates ahead on
# level 4, in Japanese, German and Russian (the stored language setting, as the settings panel keeps it).
for lang in ja de ru; do
    fresh
    "$bin" store set Language string "$lang" --data-dir "$tmp/data" >/dev/null
    shot "main-$lang" 90 "30 press ViewPlayController.OnButtonExitClick\n" --scene game --data-dir "$tmp/data"
    fresh
    "$bin" store set Language string "$lang" --data-dir "$tmp/data" >/dev/null
    "$bin" store set Stats_MaxFinishedLevel int 3 --data-dir "$tmp/data" >/dev/null
    SEED=2 shot "run-$lang" 95 "20 down 0.5 0.75\n" --scene game --data-dir "$tmp/data"
done
# The settings panel in Japanese with large text.
fresh
"$bin" store set Language string ja --data-dir "$tmp/data" >/dev/null
"$bin" store set TextSize int 1 --data-dir "$tmp/data" >/dev/null
shot settings-ja 40 "30 press SettingsMenuController.ActivateSettingsMenu\n" --scene game --data-dir "$tmp/data"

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
