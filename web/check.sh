#!/usr/bin/env bash
# Loads the web build (build/web, made by ./dev web) in headless Chromium with a software GPU: the
# first screen, a touch drag and the localStorage store. Prints the pages' console lines and writes
# build/web/check/*.png. Needs the chromium package; not part of ./dev test or CI.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/tetherblade.html ] || { echo "check: build/web/tetherblade.html is missing; run ./dev web" >&2; exit 2; }
command -v chromium >/dev/null || { echo "check: needs chromium (apt-get install -y chromium)" >&2; exit 2; }
mkdir -p build/web/check
cp web/check/*.html build/web/check/
port=${PORT:-8765}
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 1

shot() { # name page budget-ms
    local profile
    profile=$(mktemp -d)
    local flags=(--headless --use-angle=swiftshader --enable-unsafe-swiftshader
        --disable-background-networking --disable-component-update --disable-sync --no-first-run
        --user-data-dir="$profile" --window-size=540,960 --enable-logging=stderr --v=0)
    if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi # Chromium's sandbox refuses root
    timeout 120 chromium "${flags[@]}" --screenshot="build/web/check/$1.png" --virtual-time-budget="$3" \
        "http://127.0.0.1:$port/$2" 2>&1 | grep -F 'CONSOLE' | sed -e 's/^.*CONSOLE[^"]*"//' -e 's/", source: .*$//' |
        grep -v -e 'AudioContext was not allowed' -e '^CURRENT LEVEL' || true
    rm -rf "$profile"
    echo "check: build/web/check/$1.png"
}

echo "== first screen"; shot launch "tetherblade.html?fps=60" 12000
echo "== touch drag"; shot touch "check/touch.html" 6800
echo "== store"; shot store "check/store.html" 9500
