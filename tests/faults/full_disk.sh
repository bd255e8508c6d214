#!/usr/bin/env bash
# The game and the store command against a store on a real full disk: a small tmpfs filled to the
# last block, then freed. Needs a mount of its own: run inside a new mount namespace (unshare), or as
# root where mounting works; skipped with a note where neither does. Nothing stored before the disk
# filled may be lost, and the store is read while the disk is full.
# usage: tests/faults/full_disk.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: full_disk.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${TB_FAULTS_MOUNTED:-}" != 1 ]; then
    for wrap in "unshare -rm" "unshare -m"; do
        # shellcheck disable=SC2086
        if $wrap true 2>/dev/null && $wrap sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=1m tmpfs "$d" && umount "$d"' 2>/dev/null; then
            # shellcheck disable=SC2086
            exec env TB_FAULTS_MOUNTED=1 $wrap bash "$0" "$build"
        fi
    done
    echo "faults: full disk: skipped (no tmpfs can be mounted here)"
    exit 0
fi

game="$build/tetherblade_headless"
store="$build/tetherblade"
mnt=$(mktemp -d)
work=$(mktemp -d)
mount -t tmpfs -o size=2m tmpfs "$mnt"
trap 'umount "$mnt" 2>/dev/null; rmdir "$mnt"; rm -rf "$work"' EXIT
data="$mnt/data"
fail() { echo "faults: full disk: $*" >&2; exit 1; }
expect_stored() { # KEY VALUE
    local got
    got=$("$store" store get "$1" --data-dir "$data" 2>/dev/null) || fail "store get $1 failed"
    [ "$got" = "$2" ] || fail "$1 is $got, expected $2"
}

"$store" store set diamond int 5000 --data-dir "$data" >/dev/null
"$store" store set Stats_MaxFinishedLevel int 11 --data-dir "$data" >/dev/null
"$store" store set Stats_PlayedGamesCount int 40 --data-dir "$data" >/dev/null

dd if=/dev/zero of="$mnt/filler" bs=4k 2>/dev/null || true
cd "$here"
script="$work/play.script"
printf '2 dump /UI/Play/TopBar/LevelFrom\n20 down 0.5 0.6\n40 up\n400 store\n400 quit\n' >"$script"
"$game" --headless --scene game --seed 7 --dev --data-dir "$data" --log "$work/run.log" \
    --trace "$work/run.trace" --script "$script" >/dev/null 2>"$work/run.err" \
    || fail "the game on a full disk exited $?: $(cat "$work/run.err")"
grep -q '"CHAPTER 12"' "$work/run.trace" || fail "the game on a full disk did not read the stored level"
grep -q 'cannot be written now' "$work/run.log" || fail "the game on a full disk did not say it cannot save"
[ "$(grep -c 'store: ' "$work/run.log")" = 1 ] || fail "the game on a full disk warned more than once"
[ -e "$data/store.db-shm" ] || fail "no shared-memory stub was left (the disk was not full?)"
"$store" store list --data-dir "$data" >/dev/null 2>&1 || fail "store list on the full disk failed"
expect_stored diamond 5000
expect_stored Stats_PlayedGamesCount 40

rm "$mnt/filler"
"$game" --headless --scene game --seed 7 --dev --data-dir "$data" --script "$script" >/dev/null 2>&1 \
    || fail "the game after the disk freed exited $?"
expect_stored diamond 5000
expect_stored Stats_MaxFinishedLevel 11
expect_stored Stats_PlayedGamesCount 41
echo "faults: full disk: passed"
